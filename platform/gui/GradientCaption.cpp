#include "platform/gui/GradientCaption.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace platform {

namespace {

// Pixels kept free at each end when Layout works out the room for the texts.
constexpr int kMargin = 4;

// The strip keeps its own colours whatever the desktop's palette: Fusion and
// many themes give the inactive highlight the colour of the active one, and a
// palette's highlighted text need not read on a gradient that starts at
// black. The inactive grey stays dark enough for its text to read against
// the lightest band.
const QColor kActiveCaption(0, 0, 128);
const QColor kActiveCaptionText(255, 255, 255);
const QColor kInactiveCaption(90, 90, 90);
const QColor kInactiveCaptionText(216, 216, 216);

// Activation belongs to the top-level window, so that is asked and not the strip.
bool WindowActive(const QWidget* widget)
{
    const QWidget* w = widget->window();
    return w && w->isActiveWindow();
}

} // namespace

GradientCaption::GradientCaption(QWidget* parent) : QWidget(parent)
{
    // Ignored lets a layout give the strip any width, whatever sizeHint says; the height stays at
    // the hint.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GradientCaption::setMakerName(const QString& text)
{
    maker_ = text;
    updateGeometry();
    update();
}

void GradientCaption::setApplicationName(const QString& text)
{
    application_ = text;
    updateGeometry();
    update();
}

void GradientCaption::setCaption(const QString& text)
{
    caption_ = text;
    updateGeometry();
    update();
}

QFont GradientCaption::MakerFont() const
{
    QFont f = font();
    f.setPointSize(8);
    f.setBold(true);
    f.setItalic(true);
    return f;
}

QFont GradientCaption::ApplicationFont() const
{
    QFont f = font();
    f.setPointSize(8);
    f.setBold(true);
    return f;
}

// Measures each text in its own font and drops from the left until the row fits. With widths 50,
// 70 and 100, spaces of 4 and 200 pixels available, all three need 228; without the first, 174
// fits. Empty texts make no piece and so take no space.
QList<GradientCaption::Piece> GradientCaption::Layout() const
{
    const auto piece = [](const QString& text, const QFont& f) {
        return Piece{text, f, QFontMetrics(f).horizontalAdvance(text)};
    };
    QList<Piece> pieces;
    if (!maker_.isEmpty())
        pieces << piece(maker_, MakerFont());
    if (!application_.isEmpty())
        pieces << piece(application_, ApplicationFont());
    if (!caption_.isEmpty())
        pieces << piece(caption_, font());
    const int space = QFontMetrics(font()).horizontalAdvance(u' ');
    const int available = std::max(0, width() - 2 * kMargin);
    // Captures `pieces` by reference, so each call counts what is left after a removal.
    const auto total = [&] {
        int sum = 0;
        for (const Piece& p : pieces)
            sum += p.width;
        return sum + space * std::max<int>(0, int(pieces.size()) - 1);
    };
    // Leave out the maker, then the application name; the last text stays.
    while (pieces.size() > 1 && total() > available)
        pieces.removeFirst();
    if (!pieces.isEmpty() && total() > available) {
        Piece& last = pieces.last();
        last.text = QFontMetrics(last.font).elidedText(last.text, Qt::ElideRight, available);
        // Measured again because the elided text is shorter, and paintEvent centres the row by
        // these widths.
        last.width = QFontMetrics(last.font).horizontalAdvance(last.text);
    }
    return pieces;
}

QStringList GradientCaption::visibleTexts() const
{
    QStringList texts;
    for (const Piece& p : Layout())
        texts << p.text;
    return texts;
}

QColor GradientCaption::captionColor() const
{
    return WindowActive(this) ? kActiveCaption : kInactiveCaption;
}

QColor GradientCaption::textColor() const
{
    return WindowActive(this) ? kActiveCaptionText : kInactiveCaptionText;
}

QSize GradientCaption::sizeHint() const
{
    // The tallest of the three fonts sets the height even where its text is empty or left out, so
    // the strip keeps its height when the texts change.
    const int height = std::max({QFontMetrics(MakerFont()).height(), QFontMetrics(ApplicationFont()).height(),
                                 QFontMetrics(font()).height()})
                       + 4;
    int width = 2 * kMargin;
    for (const QString& t : {maker_, application_, caption_})
        width += QFontMetrics(font()).horizontalAdvance(t + u' ');
    return {width, height};
}

QSize GradientCaption::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void GradientCaption::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor end = captionColor();
    const int w = width();
    for (int band = 0; band < kBands; ++band) {
        // Neighbouring bands share an edge, and the last ends at 32 * w / 32 = w, so the whole
        // strip is covered, as WA_OpaquePaintEvent demands. At width 100 the first two bands are
        // columns 0 to 2 and 3 to 5.
        const int left = band * w / kBands;
        const int right = (band + 1) * w / kBands;
        // Dividing by 31 makes band 0 black and band 31 exactly the end colour; for navy, band 15
        // has blue 128 * 15 / 31 = 61.
        const QColor c(end.red() * band / (kBands - 1), end.green() * band / (kBands - 1),
                       end.blue() * band / (kBands - 1));
        p.fillRect(QRect(left, 0, right - left, height()), c);
    }
    const QList<Piece> pieces = Layout();
    const int space = QFontMetrics(font()).horizontalAdvance(u' ');
    int total = 0;
    for (const Piece& piece : pieces)
        total += piece.width;
    // Must count the gaps as Layout does, or the row would sit off centre.
    total += space * std::max<int>(0, int(pieces.size()) - 1);
    int x = (w - total) / 2;
    p.setPen(textColor());
    for (const Piece& piece : pieces) {
        p.setFont(piece.font);
        p.drawText(QRect(x, 0, piece.width + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, piece.text);
        x += piece.width + space;
    }
}

bool GradientCaption::event(QEvent* event)
{
    // The window's activation reaches its children as these two events, not
    // as an ActivationChange; they repaint a child only where the palette's
    // active and inactive colours differ, and the strip's colours differ
    // on every palette.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        update();
    return QWidget::event(event);
}

void GradientCaption::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ActivationChange:
    // The colours are looked up while painting, so a repaint is enough here; a new font also
    // alters the height, hence updateGeometry below.
    case QEvent::PaletteChange: update(); break;
    case QEvent::FontChange:
        updateGeometry();
        update();
        break;
    default: break;
    }
    QWidget::changeEvent(event);
}

} // namespace platform
