// The common widgets: the gradient caption strip, the flat buttons and their
// radio group, the backdrop, the animation control, and the report list's
// model with its two views.

#include "platform/gui/AnimationControl.h"
#include "platform/gui/Artwork.h"
#include "platform/gui/Backdrop.h"
#include "platform/gui/FlatButton.h"
#include "platform/gui/GradientCaption.h"
#include "platform/gui/ItemListView.h"
#include "platform/gui/ListModel.h"
#include "tests/support/Contrast.h"
#include "tests/support/TestHome.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QSet>
#include <QSignalSpy>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <utility>
#include <vector>

using platform::ListColumn;
using platform::ListRow;

namespace {

// Fills the three cells in the order of ResultColumns(): name, fixed location, size. The key is
// "/tmp/" plus the name, so two rows of the same name share a key. Row("a.tmp", "1", 3) gives the
// texts "a.tmp", "/tmp/", "1", image 3 and the key "/tmp/a.tmp". An image of -1 stands for none.
ListRow Row(const char* name, const char* size = "", int image = -1)
{
    const QString location = QStringLiteral("/tmp/");
    return ListRow{{QString::fromUtf8(name), location, QString::fromUtf8(size)}, image, std::string("/tmp/") + name};
}

// Builds the expected side of a comparison with Column() or visibleTexts(). QCOMPARE wants the
// same type on both sides, so the literals are turned into a QStringList here.
QStringList Texts(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* t : texts)
        list << QString::fromUtf8(t);
    return list;
}

// Reads the cells through index() and data(), the way a view does, so the result is the order now
// shown and not the order in which rows were added.
QStringList Column(const platform::ListModel& model, int column)
{
    QStringList texts;
    for (int r = 0; r < model.RowCount(); ++r)
        texts << model.index(r, column).data().toString();
    return texts;
}

// The widths and the right alignment of the third column are what
// columnsKeepTheirWidthsAndAlignments() checks, and Row() fills exactly these three columns. A
// change here has to be made in both.
std::vector<ListColumn> ResultColumns()
{
    return {{QStringLiteral("Name"), 140, Qt::AlignLeft},
            {QStringLiteral("Location"), 170, Qt::AlignLeft},
            {QStringLiteral("Size"), 80, Qt::AlignRight}};
}

// One clearly opaque pixel with unequal channels is enough to make the image coloured. An image
// with no such opaque pixel at all is not grey either, so an empty glyph cannot pass a check for
// grey.
bool IsGrey(const QImage& image)
{
    bool anyOpaque = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Pixels less than half opaque, such as soft glyph edges, are left out: their colour
            // hardly shows and may be rounded unevenly between the channels.
            if (c.alpha() < 128)
                continue;
            anyOpaque = true;
            if (c.red() != c.green() || c.green() != c.blue())
                return false;
        }
    return anyOpaque;
}

// Averages qGray() over the pixels that are more than half opaque, so the transparent surround
// does not shift the result. Two such pixels of 40 and 80 give 60. Without any the result is 0,
// the same as for solid black.
double MeanGrey(const QImage& image)
{
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128) {
                sum += qGray(image.pixel(x, y));
                ++count;
            }
    return count ? sum / count : 0;
}

// Renders the icon the button holds at this moment instead of grabbing the button, so background
// and frame stay out of the measurement. It follows hovering and palette changes because the
// button's icon() itself changes with them.
QImage ShownGlyph(const platform::FlatButton& button)
{
    return button.icon().pixmap(button.iconSize()).toImage();
}

// sendEvent() delivers the event before it returns, so a test can check the hover look on its very
// next line. The three points are the local, scene and global positions.
void SendEnter(QWidget* widget)
{
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(widget, &enter);
}

// Counterpart of SendEnter(), equally synchronous: the button has handled the leave when this
// returns.
void SendLeave(QWidget* widget)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
}

// Rows that the model does not store as ListRow: row n shows "row n" and
// n * 10, with image n.
class NumberedRows : public platform::ListModel {
public:
    // The order matters: BeginAppend() is called while StoredCount() still gives the old number,
    // count_ changes in between, and EndAppend() closes the insertion. This mirrors Qt's rule that
    // a model announces new rows before it has them. The columns come first, with a title only and
    // the other fields at their defaults.
    explicit NumberedRows(int count)
    {
        SetColumns({{QStringLiteral("Name")}, {QStringLiteral("Tens")}});
        BeginAppend(static_cast<std::size_t>(count));
        count_ = static_cast<std::size_t>(count);
        EndAppend();
    }

protected:
    std::size_t StoredCount() const override { return count_; }
    // The place is a position in storage, not the row shown. After a descending sort of three
    // rows, shown row 0 asks for place 2 and gets "row 2" and "20".
    QString StoredText(std::size_t place, int column) const override
    {
        return column == 0 ? QStringLiteral("row %1").arg(place) : QString::number(place * 10);
    }
    int StoredImageIndex(std::size_t place) const override { return static_cast<int>(place); }

private:
    // Stays 0 through SetColumns() and BeginAppend(), so the model counts as empty until the
    // constructor sets it.
    std::size_t count_ = 0;
};

} // namespace

// Qt Test runs each private slot as one test, and a slot whose name ends in _data fills the table
// for the test of the same name, which then runs once per table row. The tests create their own
// widgets and models, so they share no members and do not depend on their order. Many follow one
// pattern: build a widget, show it, wait until the window system has exposed or activated it, act
// on it, then compare what it reports or paints with expected values.
class TestWidgets : public QObject {
    Q_OBJECT

private slots:
    // --- Caption strip ----------------------------------------------------

    void captionDropsTheMakerThenTheApplicationName()
    {
        QWidget window;
        auto* caption = new platform::GradientCaption(&window);
        caption->setCaption(QStringLiteral("Results of the last sweep"));
        window.show();
        QStringList previous;
        QList<QStringList> states;
        // The strip shrinks one pixel at a time and a list of texts is recorded just when it
        // differs from the one before. That turns some 700 widths into a short sequence of stages,
        // without the test having to know at which width, and so with which font, a text drops
        // out.
        for (int width = 700; width >= 8; --width) {
            caption->resize(width, caption->sizeHint().height());
            const QStringList texts = caption->visibleTexts();
            if (texts != previous)
                states << texts;
            previous = texts;
        }
        // Three stages with the whole caption and at least one with a shortened caption. The check
        // also guards the fixed indexes below, since a failed QVERIFY leaves the test function.
        QVERIFY(states.size() >= 4);
        QCOMPARE(states[0], Texts({"Vorlane", "Dustrel -", "Results of the last sweep"}));
        QCOMPARE(states[1], Texts({"Dustrel -", "Results of the last sweep"}));
        QCOMPARE(states[2], Texts({"Results of the last sweep"}));
        // Narrower still, the caption is shortened, never dropped.
        for (qsizetype i = 3; i < states.size(); ++i)
            QCOMPARE(states[i].size(), 1);
        QVERIFY(states.last().first() != QStringLiteral("Results of the last sweep"));
        // A width of 0 lets a layout squeeze the strip as far as it likes, which is what makes the
        // narrow stages reachable in a real window.
        QCOMPARE(caption->minimumSizeHint().width(), 0);
    }

    void captionGradientRunsFromBlackToTheCaptionColour()
    {
        // A palette whose inactive highlight is its active one, as Fusion's
        // is: the strip must still tell an inactive window from an active one.
        QWidget window;
        QPalette palette = window.palette();
        palette.setColor(QPalette::Active, QPalette::Highlight, QColor(48, 140, 198));
        palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(48, 140, 198));
        window.setPalette(palette);
        auto* caption = new platform::GradientCaption(&window);
        // The names are emptied so that pixels of their text are not taken for further bands when
        // a row of the strip is sampled.
        caption->setMakerName(QString());
        caption->setApplicationName(QString());
        caption->resize(320, 18);
        window.show();

        // Walks one pixel row from left to right and notes a colour where it differs from its left
        // neighbour, so the list has one entry per run of equal pixels. Its first and last entries
        // are the two ends of the gradient.
        const auto bands = [&] {
            const QImage image = caption->grab().toImage();
            QList<QColor> colours;
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, 1);
                if (colours.isEmpty() || colours.last() != c)
                    colours << c;
            }
            return colours;
        };
        QApplication::setActiveWindow(&window);
        QTRY_VERIFY(window.isActiveWindow());
        QList<QColor> active = bands();
        // Equality holds only if neighbouring bands differ in colour and each is at least one
        // pixel wide: two equal neighbours would merge into one entry and make the count too
        // small.
        QCOMPARE(active.size(), platform::GradientCaption::kBands);
        QCOMPARE(active.first(), QColor(0, 0, 0));
        QCOMPARE(active.last(), QColor(0, 0, 128));
        const QColor activeText = caption->textColor();

        // A second window is needed to take the activation away from the first. The wait is needed
        // because the window system may report the change later than the call.
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QTRY_VERIFY(!window.isActiveWindow());
        const QList<QColor> inactive = bands();
        QCOMPARE(inactive.first(), QColor(0, 0, 0));
        QCOMPARE(inactive.last(), caption->captionColor());
        // Grey, not a shade of the active blue.
        const QColor end = inactive.last();
        QVERIFY(end.red() == end.green() && end.green() == end.blue());
        // The text colour has to change along with the strip, since the end colour behind it goes
        // from dark blue to a grey.
        QVERIFY(caption->textColor() != activeText);
    }

    void captionRepaintsAtEveryActivationChange()
    {
        // A palette the same in every colour group, as a dark desktop's is:
        // nothing but the activation itself tells the strip to repaint.
        QWidget window;
        QPalette palette = window.palette();
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Highlight})
            palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
        window.setPalette(palette);
        // Makes sure that the three roles copied above are the only ones in which the two groups
        // could differ. Otherwise a palette difference could cause the repaint, and the test would
        // prove nothing about activation.
        QVERIFY(window.palette().isEqual(QPalette::Active, QPalette::Inactive));
        auto* caption = new platform::GradientCaption(&window);
        caption->resize(320, 18);
        // Counts paint events and keeps the caption colour in force at the latest one. A filter
        // sees an event before the widget does, and returning false passes it on, so the strip
        // still paints normally.
        struct PaintCount : QObject {
            int paints = 0;
            QColor paintedWith;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::Paint) {
                    ++paints;
                    // The cast holds because the filter is installed on the caption strip alone.
                    paintedWith = static_cast<platform::GradientCaption*>(watched)->captionColor();
                }
                return false;
            }
        } count;
        caption->installEventFilter(&count);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        // Several rounds show that the strip follows repeated changes and not just the first. Each
        // round goes from active to inactive, so the next one starts with a colour other than the
        // active blue.
        for (int round = 0; round < 3; ++round) {
            QApplication::setActiveWindow(&window);
            QTRY_VERIFY(window.isActiveWindow());
            // Waits for the colour and not just for the activation: paints arrive through the
            // event loop, later than the change that asks for them. Since the last paint of the
            // previous round used the inactive colour, a match here means a new paint.
            QTRY_COMPARE(count.paintedWith, QColor(0, 0, 128));
            // Taken after the active paint was seen, so a higher count below can come only from a
            // paint after this point, around the loss of activation.
            const int before = count.paints;
            QApplication::setActiveWindow(&other);
            QTRY_VERIFY(!window.isActiveWindow());
            QTRY_VERIFY(count.paints > before);
            QCOMPARE(count.paintedWith, caption->captionColor());
            // Without this line a strip that repainted but kept its active colour would pass,
            // because paintedWith and captionColor() would still agree.
            QVERIFY(count.paintedWith != QColor(0, 0, 128));
        }
    }

    void captionTextsReadOnEveryBandInBothStates_data()
    {
        // The column name has to match the variable in QFETCH, which looks the value up by that
        // name.
        QTest::addColumn<bool>("active");
        QTest::newRow("active") << true;
        QTest::newRow("inactive") << false;
    }

    void captionTextsReadOnEveryBandInBothStates()
    {
        QFETCH(bool, active);
        QWidget window;
        auto* caption = new platform::GradientCaption(&window);
        caption->resize(320, 18);
        window.show();
        QWidget other;
        other.show();
        // Both windows are shown in either case and just one is activated, so the two runs differ
        // in nothing but the activation.
        QApplication::setActiveWindow(active ? &window : &other);
        QTRY_COMPARE(window.isActiveWindow(), active);
        // The texts may stand over any band once the strip is narrow, the
        // lightest one too.
        QVERIFY(testsupport::ContrastRatio(caption->textColor(), caption->captionColor()) >= 4.5);
    }

    // --- Flat buttons -----------------------------------------------------

    void flatButtonTakesNoFocus()
    {
        // The button stands between two line edits in the layout and in creation order, which is
        // also the tab order. It would therefore be the next stop for the Tab key if it accepted
        // focus.
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* edit = new QLineEdit(&window);
        auto* button = new platform::FlatButton(platform::OwnGlyph(platform::Glyph::Delete),
                                                platform::GlyphShading::Middle, &window);
        auto* second = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(button);
        layout->addWidget(second);
        window.show();
        QApplication::setActiveWindow(&window);
        // focusWidget() gives null while no window of the application is active, so the focus
        // checks need the activation to have arrived.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        // A click is the usual way for a button to take the focus; the edit field has to keep it
        // through the click.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), edit);
        // Tab passes it by.
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), second);
        QVERIFY(button->autoRaise());
    }

    void flatButtonGlyphIsGreyUntilHovered()
    {
        QWidget window;
        // The buttons stand on the stack although the window is their parent. They are declared
        // after it, so they are destroyed first and take themselves out of its list of children.
        // Declared before it, they would be deleted a second time by the window.
        platform::FlatButton middle(platform::OwnGlyph(platform::Glyph::Recycle), platform::GlyphShading::Middle,
                                    &window);
        platform::FlatButton darkest(platform::OwnGlyph(platform::Glyph::Recycle), platform::GlyphShading::Darkest,
                                     &window);
        window.show();
        QVERIFY(!middle.showsColour());
        QVERIFY(IsGrey(ShownGlyph(middle)));
        SendEnter(&middle);
        QVERIFY(middle.showsColour());
        QVERIFY(!IsGrey(ShownGlyph(middle)));
        SendLeave(&middle);
        QVERIFY(IsGrey(ShownGlyph(middle)));
        // Both glyphs are grey at this point: one was never hovered and the other has been left
        // again. A coloured glyph would make the comparison of brightness meaningless.
        QVERIFY(MeanGrey(ShownGlyph(darkest)) < MeanGrey(ShownGlyph(middle)));
    }

    void greyGlyphsStandOutOnADarkPalette()
    {
        // The darkest shading is the one that stands out most from the
        // toolbar; on a dark toolbar that takes light greys.
        QWidget window;
        window.setPalette(testsupport::DarkPalette());
        platform::FlatButton middle(platform::OwnGlyph(platform::Glyph::Recycle), platform::GlyphShading::Middle,
                                    &window);
        platform::FlatButton darkest(platform::OwnGlyph(platform::Glyph::Recycle), platform::GlyphShading::Darkest,
                                     &window);
        window.show();
        // The toolbar's own brightness on the same 0 to 255 scale as MeanGrey(). The checks below
        // amount to one order: background, then middle, then darkest, each lighter than the one
        // before.
        const double background = qGray(testsupport::DarkPalette().color(QPalette::Window).rgb());
        QVERIFY(IsGrey(ShownGlyph(darkest)));
        QVERIFY(MeanGrey(ShownGlyph(darkest)) > MeanGrey(ShownGlyph(middle)));
        QVERIFY(MeanGrey(ShownGlyph(middle)) > background);

        // Back on a light palette, the greys are the light palette's again.
        window.setPalette(testsupport::LightPalette());
        // The buttons are the same objects as before, so this passes only if a palette change
        // makes them shade their glyphs anew. The order is the reverse of that on the dark
        // palette.
        QVERIFY(MeanGrey(ShownGlyph(darkest)) < MeanGrey(ShownGlyph(middle)));
    }

    void disabledFlatButtonKeepsNoHoverLook_data()
    {
        // The test runs for a plain and for a checkable button, because a checkable one has a
        // further state that could affect how it is drawn.
        QTest::addColumn<bool>("checkable");
        QTest::newRow("push") << false;
        QTest::newRow("toggle") << true;
    }

    void disabledFlatButtonKeepsNoHoverLook()
    {
        // The start button is disabled for a whole sweep while the pointer
        // may rest on it: it must look like any disabled button, flat and grey.
        QFETCH(bool, checkable);
        // Two buttons with the same glyph and shading: one is hovered and then disabled, the other
        // is disabled without having been hovered. The second supplies the picture the first has
        // to match.
        QWidget window;
        window.resize(80, 40);
        auto* hovered = new platform::FlatButton(platform::OwnGlyph(platform::Glyph::Start),
                                                 platform::GlyphShading::Middle, &window);
        auto* resting = new platform::FlatButton(platform::OwnGlyph(platform::Glyph::Start),
                                                 platform::GlyphShading::Middle, &window);
        hovered->setCheckable(checkable);
        resting->setCheckable(checkable);
        hovered->move(0, 0);
        resting->move(40, 0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        resting->setEnabled(false);
        const QImage plain = resting->grab().toImage();

        // The pointer itself is moved here, instead of an enter event being sent, because the last
        // part of the test needs underMouse() to stay true while the button is disabled and
        // enabled again.
        QTest::mouseMove(hovered, QPoint(12, 12));
        QTRY_VERIFY(hovered->underMouse());
        QTRY_VERIFY(hovered->showsColour());
        const QImage raised = hovered->grab().toImage();
        hovered->setEnabled(false);
        // Checked without waiting: the colour has to go within setEnabled() itself, not with a
        // later leave event, which does not come while the pointer rests there.
        QVERIFY(!hovered->showsColour());
        // The whole picture is compared, pixel by pixel, so a raised frame left behind would fail
        // as surely as a coloured glyph. The next check makes sure that the hover look differed at
        // all.
        QCOMPARE(hovered->grab().toImage(), plain);
        QVERIFY(hovered->grab().toImage() != raised);

        // Enabled again with the pointer still on it, it is hovered again.
        hovered->setEnabled(true);
        QTRY_VERIFY(hovered->showsColour());
        QCOMPARE(hovered->grab().toImage(), raised);
    }

    void radioGroupRaiseRule()
    {
        QWidget window;
        platform::FlatButtonGroup group;
        platform::FlatButton* buttons[4];
        // The loop variable is a reference to the pointer, so the assignment fills the array. The
        // buttons belong to the window; the group only ties them together and goes first, being
        // declared later.
        for (auto*& b : buttons) {
            b = new platform::FlatButton(&window);
            group.addButton(b);
        }
        window.show();
        // The steps leave these buttons down: 0, then 3, then none after the second click on 3,
        // then 1, and finally 2 after the two calls to setChecked(). An exclusive QButtonGroup
        // would not let the click on button 3 raise it again.
        QTest::mouseClick(buttons[0], Qt::LeftButton);
        QCOMPARE(group.checkedButton(), buttons[0]);
        QTest::mouseClick(buttons[3], Qt::LeftButton);
        QCOMPARE(group.checkedButton(), buttons[3]);
        QVERIFY(!buttons[0]->isChecked());
        // Clicking the button that is down raises it: none is down.
        QTest::mouseClick(buttons[3], Qt::LeftButton);
        QCOMPARE(group.checkedButton(), nullptr);
        // Set from the program (settings), the rule holds as well.
        buttons[1]->setChecked(true);
        buttons[2]->setChecked(true);
        QCOMPARE(group.checkedButton(), buttons[2]);
        QVERIFY(!buttons[1]->isChecked());
    }

    // --- Backdrop ---------------------------------------------------------

    void backdropFillsItsParentBlueToBlack()
    {
        QWidget window;
        window.resize(200, 512);
        auto* backdrop = new platform::Backdrop(&window);
        auto* label = new QWidget(&window);
        label->setGeometry(8, 5, 50, 20);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // No layout is set and the test never places the backdrop, so the match shows that it fits
        // itself to its parent.
        QCOMPARE(backdrop->geometry(), window.rect());
        // The backdrop is the bottom-most child.
        QCOMPARE(window.children().indexOf(backdrop) < window.children().indexOf(label), true);

        QImage image = backdrop->grab().toImage();
        QCOMPARE(image.pixelColor(100, 0), QColor(0, 0, 255));
        QCOMPARE(image.pixelColor(100, 511), QColor(0, 0, 0));
        // Counts the different colours down the right edge of the picture. A set suffices, since
        // the order of the bands is checked by the single pixels at the top, middle and bottom.
        QSet<QRgb> distinct;
        for (int y = 0; y < image.height(); ++y)
            distinct.insert(image.pixel(199, y));
        QCOMPARE(distinct.size(), platform::Backdrop::kBands);
        QCOMPARE(image.pixelColor(0, 256), QColor(0, 0, 127));

        // The backdrop has to follow a later change of size too, here wider and much lower than
        // before.
        window.resize(300, 100);
        QCOMPARE(backdrop->geometry(), window.rect());
        image = backdrop->grab().toImage();
        QCOMPARE(image.pixelColor(299, 0), QColor(0, 0, 255));
        // With 100 lines there are fewer lines than blue values, so some are skipped and the last
        // line does not reach black: 255 - 99 * 256 / 100 = 255 - 253 = 2.
        QCOMPARE(image.pixelColor(299, 99), QColor(0, 0, 2));
    }

    // --- Animation --------------------------------------------------------

    void animationsHaveTheirSizes_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QSize>("size");
        QTest::newRow("150") << 150 << QSize(32, 32);
        QTest::newRow("151") << 151 << QSize(43, 48);
    }

    void animationsHaveTheirSizes()
    {
        QFETCH(int, number);
        QFETCH(QSize, size);
        // The control is neither shown nor played: Open() alone has to load the frames, set the
        // first picture and give the size hint that a layout would use.
        platform::AnimationControl control;
        control.Open(number);
        QVERIFY(control.FrameCount() > 1);
        QCOMPARE(control.CurrentPixmap().size(), size);
        QCOMPARE(control.sizeHint(), size);
    }

    void animationRepeatsWithoutEnd()
    {
        QWidget window;
        auto* control = new platform::AnimationControl(&window);
        control->setGeometry(10, 16, 32, 32);
        control->Open(150);
        window.show();
        // The spy is connected before Play(), otherwise the signal for frame 0 could be missed and
        // the check of the first entry would fail.
        QSignalSpy frames(control, &platform::AnimationControl::frameChanged);
        control->Play();
        // Through the last frame and round to the first again.
        QTRY_VERIFY_WITH_TIMEOUT(frames.size() > control->FrameCount() + 1, 20000);
        QList<int> seen;
        for (const auto& args : frames)
            seen << args.first().toInt();
        QCOMPARE(seen.first(), 0);
        // Finds the last frame in the recorded numbers; indexOf() gives -1 if it never came.
        // Reading one entry further is in range because the wait above asked for more signals than
        // frames plus one. With 4 frames that means at least 0, 1, 2, 3, 0, 1: wrap is 3 and entry
        // 4 is 0.
        const int wrap = int(seen.indexOf(control->FrameCount() - 1));
        QVERIFY(wrap > 0);
        QCOMPARE(seen.at(wrap + 1), 0);

        control->hide();
        // Cleared after hiding, so that frames from the visible time do not count. The wait of
        // three intervals is long enough for a timer that still ran to show itself.
        frames.clear();
        QTest::qWait(3 * platform::AnimationControl::kFrameInterval);
        QCOMPARE(frames.size(), 0);
        // Hiding pauses the frames but is not a stop: the control still counts as playing, and
        // showing it is enough to go on without another Play().
        QVERIFY(control->IsPlaying());
        control->show();
        QTRY_VERIFY(frames.size() > 0);
    }

    void missingAnimationIsAnError()
    {
        platform::AnimationControl control;
        // An animation is opened and played first, so that the failing Open() has something to
        // undo. Afterwards the control must be empty and stopped, not still running the old
        // frames.
        control.Open(151);
        control.Play();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, control.Open(152));
        QVERIFY(!control.IsPlaying());
        QCOMPARE(control.FrameCount(), 0);
        control.Play(); // nothing to play, nothing happens
        QVERIFY(!control.IsPlaying());
    }

    // --- List model and views ---------------------------------------------

    void compareCells_data()
    {
        // The sign is that of CompareCells(a, b): 1 if a sorts after b, -1 if before, 0 if equal.
        // The test also checks each pair the other way round, so no mirrored rows are needed.
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("sign");
        // As text "10" would come before "9", because '1' is less than '9'. The expected 1 can
        // thus come only from comparing the values.
        QTest::newRow("whole numbers compare as numbers") << "10"
                                                          << "9" << 1;
        QTest::newRow("numbers, text would say otherwise") << "20"
                                                           << "100" << -1;
        QTest::newRow("negative numbers") << "-3"
                                          << "2" << -1;
        QTest::newRow("equal numbers") << "42"
                                       << "42" << 0;
        QTest::newRow("a separator makes text") << "1,234"
                                                << "999" << -1;
        QTest::newRow("0 is no number here") << "0"
                                             << "-5" << 1;
        // Just one side reads as a whole number, so both are compared as text, and "9" comes after
        // the "1" that begins "10 KB".
        QTest::newRow("one number, one text") << "9"
                                              << "10 KB" << 1;
        QTest::newRow("letters, locale-aware") << "apple"
                                               << "Banana" << -1;
        QTest::newRow("case is no first difference") << "b.tmp"
                                                     << "A.TMP" << 1;
    }

    void compareCells()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sign);
        const int result = platform::CompareCells(a, b);
        // Reduces the result to -1, 0 or 1, since only its sign has a meaning: a result of 7 gives
        // 1 - 0 = 1, one of -7 gives 0 - 1 = -1.
        QCOMPARE((result > 0) - (result < 0), sign);
        // Swapping the arguments must turn the sign. A comparison without this property would
        // break the sorts built on it, which rely on a consistent order.
        const int reverse = platform::CompareCells(b, a);
        QCOMPARE((reverse > 0) - (reverse < 0), -sign);
    }

    void batchIsOneInsertion()
    {
        platform::ListModel model;
        model.SetColumns(ResultColumns());
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        std::vector<ListRow> batch;
        for (int i = 0; i < 500; ++i)
            batch.push_back(Row(QStringLiteral("file%1.tmp").arg(i).toUtf8().constData()));
        model.AppendRows(std::move(batch));
        QCOMPARE(inserted.size(), 1);
        // The arguments of rowsInserted are the parent, the first row and the last row, both
        // inclusive, so 500 rows added to an empty list are announced as 0 to 499.
        QCOMPARE(inserted.first().at(1).toInt(), 0);
        QCOMPARE(inserted.first().at(2).toInt(), 499);
        // An empty batch must stay silent: there is no valid first and last row to announce, so
        // the number of signals remains 1.
        model.AppendRows({});
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(model.rowCount(), 500);
        QCOMPARE(model.Row(17).key, std::string("/tmp/file17.tmp"));
    }

    void headerClicksSortAscendingThenDescending()
    {
        platform::ItemListView list;
        list.SetColumns(ResultColumns());
        list.SetSortOnHeaderClick(true);
        list.model()->AppendRows({Row("b.tmp", "999"), Row("a.tmp", "1,234"), Row("d.tmp", "10"), Row("c.tmp", "9")});
        list.resize(500, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QHeaderView* header = list.detailsView()->header();
        // Clicks a few pixels inside the left edge of the section, at half height. The position is
        // taken relative to the viewport, which is the widget that receives the mouse events of a
        // header.
        const auto click = [&](int section) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
        };
        // 9, 10 and 999 are ordered by value, while "1,234" does not read as a whole number, is
        // compared as text and comes first. Sorting all of them as text would put "10" before "9".
        const QStringList ascending = Texts({"1,234", "9", "10", "999"});
        click(2);
        QCOMPARE(Column(*list.model(), 2), ascending);
        click(2);
        // Simply reversing is right here because the four sizes differ. With equal sizes it would
        // be wrong, as a descending sort keeps equal rows in their order.
        QStringList descending = ascending;
        std::reverse(descending.begin(), descending.end());
        QCOMPARE(Column(*list.model(), 2), descending);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        // Another column: ascending first.
        click(0);
        QCOMPARE(Column(*list.model(), 0), Texts({"a.tmp", "b.tmp", "c.tmp", "d.tmp"}));
        // This column was left in descending order, so an ascending result shows that the
        // direction starts afresh after another column was sorted, and is not remembered per
        // column.
        click(2);
        QCOMPARE(Column(*list.model(), 2), ascending);
    }

    // Row() gives what a row shows whoever stores it, and an empty row
    // without an image outside the rows, as Text() and ImageIndex() do.
    void rowOfEitherStorage()
    {
        platform::ListModel own;
        own.SetColumns(ResultColumns());
        own.AppendRows({Row("a.tmp", "1", 3), Row("b.tmp", "2", 4)});
        // The second model computes its cells instead of holding rows, so Row() has to put a
        // ListRow together from StoredText() and StoredImageIndex().
        NumberedRows numbered(3);
        // The second column holds 0, 10 and 20. Descending, shown row 0 is place 2, so the checks
        // below fail if a shown row is used as a place without translation.
        numbered.SortByColumn(1, Qt::DescendingOrder);
        QCOMPARE(own.Row(1).texts.first(), QStringLiteral("b.tmp"));
        QCOMPARE(own.Row(1).imageIndex, 4);
        // The extra parentheses keep the comma between the braces from splitting the macro's
        // arguments.
        QCOMPARE(numbered.Row(0).texts, (QStringList{QStringLiteral("row 2"), QStringLiteral("20")}));
        QCOMPARE(numbered.Row(0).imageIndex, 2);
        // NumberedRows supplies no key, so the assembled row has an empty one.
        QCOMPARE(numbered.Row(0).key, std::string());
        // The hint function receives a whole ListRow even from a model that stores none. After the
        // descending sort the last row, 2, is place 0 and gives "row 0".
        numbered.SetRowHint([](const ListRow& row) { return row.texts.first(); });
        QCOMPARE(numbered.RowHint(2), QStringLiteral("row 0"));
        for (platform::ListModel* model :
             {static_cast<platform::ListModel*>(&own), static_cast<platform::ListModel*>(&numbered)}) {
            // One before the first row, one past the last, and one far beyond. The middle value is
            // the usual slip in a loop that runs to RowCount() inclusive.
            for (const int outside : {-1, model->RowCount(), 1000}) {
                QVERIFY(model->Row(outside).texts.isEmpty());
                QCOMPARE(model->Row(outside).imageIndex, -1);
                QCOMPARE(model->Text(outside, 0), QString());
                QCOMPARE(model->ImageIndex(outside), -1);
            }
        }
    }

    void keptSortedByCaptionAcrossBatches()
    {
        platform::ItemListView list;
        list.SetColumns(ResultColumns());
        platform::ListModel& model = *list.model();
        model.SetKeepSortedByCaption(true);
        // The first batch is sorted among itself to C, m, x: case does not separate capitals from
        // small letters. That puts m.tmp in row 1, the row selected next.
        model.AppendRows({Row("m.tmp"), Row("C.tmp"), Row("x.tmp")});
        // The selection stays on its row while rows sort in around it.
        list.selectionModel()->select(model.index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(model.Row(1).texts.first(), QStringLiteral("m.tmp"));
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        model.AppendRows({Row("b.tmp"), Row("z.tmp"), Row("a.tmp"), Row("n.tmp"), Row("m.tmp", "second")});
        // The five new rows end up at 0, 1, 4, 5 and 7, yet the batch is announced as one
        // insertion instead of one for each place.
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(Column(model, 0), Texts({"a.tmp", "b.tmp", "C.tmp", "m.tmp", "m.tmp", "n.tmp", "x.tmp", "z.tmp"}));
        // Equal names keep the order in which they came.
        QCOMPARE(model.Row(4).texts.at(2), QStringLiteral("second"));
        const QList<int> selected = list.SelectedRows();
        // The selected m.tmp moved from row 1 to row 3, because a.tmp and b.tmp came in before it.
        // Its empty size, checked next, tells it from the second m.tmp in row 4.
        QCOMPARE(selected, QList<int>{3});
        QCOMPARE(model.Row(3).texts.at(2), QString());
    }

    // A batch goes in by a binary search per row while it is small beside
    // the rows there, by one merge otherwise; either way the list ends in
    // caption order with equal captions in the order they came.
    void keptSortedAlikeForSmallAndLargeBatches()
    {
        platform::ListModel model;
        model.SetColumns(ResultColumns());
        model.SetKeepSortedByCaption(true);
        // The names include pairs that differ only in case and one exact repeat, so the order
        // among captions that compare equal is put to the test.
        const char* const names[] = {"delta", "Alpha", "echo", "alpha", "Bravo", "charlie", "echo", "bravo"};
        std::vector<std::pair<QString, int>> added; // caption, arrival
        // The arrival number n runs on across batches and is stored in the second column, where it
        // identifies a row even if its caption occurs several times. Since 5 and 8 have no common
        // factor, (n * 5) % 8 visits all eight names in a mixed order: n = 0 gives "delta0", n = 1
        // "charlie1", n = 2 "echo2", n = 3 "bravo0".
        const auto add = [&](int count) {
            std::vector<ListRow> batch;
            for (int i = 0; i < count; ++i) {
                const int n = static_cast<int>(added.size());
                const QString name = QString::fromUtf8(names[(n * 5) % 8]) + QString::number(n % 3);
                added.emplace_back(name, n);
                batch.push_back(ListRow{{name, QString::number(n)}, -1, {}});
            }
            model.AppendRows(std::move(batch));
        };
        add(64); // into an empty list
        add(1);  // one row beside 64: searched in
        add(40); // merged
        add(2);
        std::vector<std::pair<QString, int>> expected = added;
        // The expected order comes from one stable sort of all captions in order of arrival,
        // independent of how the model took in its batches. A plain sort would not do, since it
        // may exchange equal captions.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return platform::CompareText(a.first, b.first) < 0; });
        QStringList arrival;
        for (const auto& [name, n] : expected)
            arrival << QString::number(n);
        QCOMPARE(Column(model, 1), arrival);
    }

    // A batch larger than the merge's runs of keys, into an empty list and
    // beside rows already there: the same order as one stable sort of every
    // caption, equal captions in the order they came (also when the sort
    // by caption is turned round, which takes its ranks from the order).
    void keptSortedAcrossTheMergesRuns()
    {
        platform::ListModel model;
        model.SetColumns(ResultColumns());
        model.SetKeepSortedByCaption(true);
        const char* const names[] = {"delta", "Alpha", "echo", "alpha", "Bravo", "charlie", "echo", "bravo"};
        std::vector<std::pair<QString, int>> added; // caption, arrival
        // As names and remainders repeat together every 8 * 97 = 776 rows, each caption occurs
        // hundreds of times, spread over both batches. Equal captions therefore meet across
        // whatever parts the model works in, and the arrival number in the second column shows
        // whether their order was kept.
        const auto add = [&](int count) {
            std::vector<ListRow> batch;
            for (int i = 0; i < count; ++i) {
                const int n = static_cast<int>(added.size());
                const QString name = QString::fromUtf8(names[(n * 5) % 8]) + QString::number(n % 97);
                added.emplace_back(name, n);
                batch.push_back(ListRow{{name, QString::number(n)}, -1, {}});
            }
            model.AppendRows(std::move(batch));
        };
        // The first batch goes into an empty list, the second beside rows already in order, which
        // covers both ways in.
        add(150000);
        add(70000);
        std::vector<std::pair<QString, int>> expected = added;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return platform::CompareText(a.first, b.first) < 0; });
        QStringList arrival;
        for (const auto& [name, n] : expected)
            arrival << QString::number(n);
        QCOMPARE(Column(model, 1), arrival);
        // Sorts the ascending result again with the comparison turned round, still stable, so
        // equal captions stay in order of arrival. Reading the ascending list backwards would
        // reverse them and give a different expectation.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return platform::CompareText(a.first, b.first) > 0; });
        QStringList descending;
        for (const auto& [name, n] : expected)
            descending << QString::number(n);
        model.SortByColumn(0, Qt::DescendingOrder);
        QCOMPARE(Column(model, 1), descending);
    }

    // Each distinct text of a column is ranked once and the rows are sorted
    // by rank: equal texts keep the order they are shown in, as a stable
    // sort of the texts would, also after rows went or came.
    void sortRanksEqualTextsAsAStableSortWould()
    {
        platform::ListModel model;
        model.SetColumns(ResultColumns());
        model.SetKeepSortedByCaption(true);
        std::vector<ListRow> rows;
        // The sizes go through 0, 500, 1000, 250 and 750 and then repeat, so 30 rows hold five
        // distinct sizes with six rows each. That gives the sort many equal texts to keep in
        // order.
        for (int i = 0; i < 30; ++i)
            rows.push_back(Row(QByteArray("f").append(QByteArray::number(i)).constData(),
                               QByteArray::number((i * 7) % 5 * 250).constData()));
        model.AppendRows(std::move(rows));
        // Takes the captions and keys as shown now, sorts their positions with a stable sort, and
        // only then lets the model sort. The snapshot has to come first, because equal keys must
        // keep the order shown before the sort, which depends on the previous call.
        const auto expectSorted = [&](int column, Qt::SortOrder order) {
            QStringList before = Column(model, 0);
            QStringList keys = Column(model, column);
            std::vector<int> positions(static_cast<std::size_t>(before.size()));
            std::iota(positions.begin(), positions.end(), 0);
            std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
                const int c = platform::CompareCells(keys.at(a), keys.at(b));
                // Descending asks for c > 0 instead of reversing an ascending result, so equal
                // keys return false both ways and keep their order.
                return order == Qt::AscendingOrder ? c < 0 : c > 0;
            });
            QStringList expected;
            for (int p : positions)
                expected << before.at(p);
            model.SortByColumn(column, order);
            QCOMPARE(Column(model, 0), expected);
        };
        expectSorted(2, Qt::AscendingOrder);
        expectSorted(2, Qt::DescendingOrder);
        expectSorted(0, Qt::DescendingOrder);
        // The four numbers are positions in the order shown at this moment, the captions
        // descending. What is tested is the sort after it: ranks or positions kept from before the
        // removal would no longer fit.
        model.RemoveRows({0, 3, 4, 17});
        expectSorted(2, Qt::AscendingOrder);
        expectSorted(0, Qt::AscendingOrder);
        // One size already occurs and the other as well, so the new rows must join existing groups
        // of equal texts. The caption "a" sorts before those that begin with "f", hence its place
        // in row 0 at the end.
        model.AppendRows({Row("f3", "0"), Row("a", "500")});
        expectSorted(2, Qt::DescendingOrder);
        expectSorted(0, Qt::AscendingOrder);
        QCOMPARE(model.Text(0, 0), QStringLiteral("a"));
    }

    void removeRowsInAnyOrder()
    {
        platform::ListModel model;
        model.SetColumns(ResultColumns());
        for (const char* name : {"0", "1", "2", "3", "4", "5"})
            model.AppendRow(Row(name));
        // The numbers refer to the rows as they are before the call, whatever their order. The
        // repeated 2 counts once, and 99 and -1 match no row and are ignored. Rows 1, 2 and 4 go,
        // leaving "0", "3" and "5".
        model.RemoveRows({4, 1, 2, 2, 99, -1});
        QCOMPARE(Column(model, 0), Texts({"0", "3", "5"}));
        model.Clear();
        QCOMPARE(model.rowCount(), 0);
    }

    // Many scattered rows go in one layout change: the rows left keep their
    // selection, also a row selected by itself among removed ones, in
    // either view.
    void scatteredRemovalKeepsTheRestSelected_data()
    {
        QTest::addColumn<int>("style");
        QTest::newRow("details") << static_cast<int>(platform::ViewStyle::Details);
        QTest::newRow("large icons") << static_cast<int>(platform::ViewStyle::LargeIcons);
    }

    void scatteredRemovalKeepsTheRestSelected()
    {
        QFETCH(int, style);
        platform::ItemListView list;
        list.SetColumns(ResultColumns());
        std::vector<ListRow> rows;
        // Captions "100" to "159", so the caption minus 100 is the original row and shows after
        // the removal which rows stayed.
        const std::vector<std::string> names = [] {
            std::vector<std::string> made;
            for (int i = 0; i < 60; ++i)
                made.push_back(std::to_string(100 + i));
            return made;
        }();
        for (const std::string& name : names)
            rows.push_back(Row(name.c_str()));
        list.model()->AppendRows(std::move(rows));
        list.SetViewStyle(static_cast<platform::ViewStyle>(style));
        list.resize(500, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Every row but each fifth selected; the even rows go.
        for (int row = 0; row < 60; ++row)
            if (row % 5 != 0)
                list.selectionModel()->select(list.model()->index(row, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // All 30 even rows go, so no two removed rows are neighbours and each selected row that
        // stays had removed rows beside it.
        std::vector<int> gone;
        for (int row = 0; row < 60; row += 2)
            gone.push_back(row);
        QSignalSpy removed(list.model(), &QAbstractItemModel::rowsRemoved);
        list.model()->RemoveRows(gone);
        QCOMPARE(removed.count(), 0); // one layout change instead of 30 removals
        QCOMPARE(list.model()->RowCount(), 30);
        QList<int> expected;
        for (int row = 0; row < 30; ++row) {
            // The new row r was row 2 * r + 1 before. Row 2 was row 5, a multiple of five and so
            // not selected; row 3 was row 7 and still has to be. Of the 30 rows left, 24 are
            // selected.
            const int before = 2 * row + 1;
            QCOMPARE(list.model()->Row(row).texts.at(0), QString::number(100 + before));
            if (before % 5 != 0)
                expected << row;
        }
        QCOMPARE(list.SelectedRows(), expected);
        // selectedRows() of Qt lists only rows selected in all their columns, so an equal size
        // means that no row lost part of its selection.
        QCOMPARE(list.selectionModel()->selectedRows().size(), expected.size());
        QTest::qWait(1); // the views lay the rows out again
        QVERIFY(list.currentView()->visualRect(list.model()->index(29, 0)).isValid());
    }

    void sortedListSurvivesRemovalsAndEdits()
    {
        platform::ListModel model;
        model.SetColumns(ResultColumns());
        model.SetKeepSortedByCaption(true);
        model.AppendRows({Row("e"), Row("a"), Row("d")});
        model.AppendRows({Row("b"), Row("f"), Row("c")});
        QCOMPARE(Column(model, 0), Texts({"a", "b", "c", "d", "e", "f"}));
        // Rows 1 and 4 are "b" and "e" in sorted order, not in the order of adding. The key check
        // below shows that keys are removed and shifted together with the texts.
        model.RemoveRows({1, 4});
        QCOMPARE(Column(model, 0), Texts({"a", "c", "d", "f"}));
        QCOMPARE(model.Row(1).key, std::string("/tmp/c"));
        // An edited caption moves the row to its place.
        model.SetRow(0, Row("e"));
        QCOMPARE(Column(model, 0), Texts({"c", "d", "e", "f"}));
        // Another batch after removal and edit shows that the list was still properly ordered
        // inside, since finding the places of new rows relies on that.
        model.AppendRows({Row("a"), Row("g")});
        QCOMPARE(Column(model, 0), Texts({"a", "c", "d", "e", "f", "g"}));
        QCOMPARE(model.Row(5).key, std::string("/tmp/g"));
    }

    void unsortedListKeepsTheOrderOfAdding()
    {
        // Without SetKeepSortedByCaption() rows are appended at the end, and SetRow() replaces a
        // row where it stands: "z" becomes "y" and stays first.
        platform::ListModel model;
        model.SetColumns(ResultColumns());
        model.AppendRows({Row("z"), Row("a")});
        model.AppendRow(Row("m"));
        model.SetRow(0, Row("y"));
        QCOMPARE(Column(model, 0), Texts({"y", "a", "m"}));
    }

    // Equal captions stay equal across the rows that went from between
    // them, and captions that read as whole numbers sort as numbers.
    void captionSortAfterRemovalsAndWithNumbers()
    {
        platform::ListModel model;
        model.SetColumns(ResultColumns());
        model.SetKeepSortedByCaption(true);
        model.AppendRows({Row("b", "1"), Row("a", "2"), Row("b", "3"), Row("b", "4"), Row("c", "5")});
        model.AppendRows({Row("b", "6")});
        // The list reads a, b, b, b, b, c with sizes 2, 1, 3, 4, 6, 5. Removing rows 2 and 3 takes
        // the sizes 3 and 4 and brings the "b" of 1 and the "b" of 6 together, which must still
        // count as equal.
        model.RemoveRows({2, 3}); // two of the four "b"
        model.SortByColumn(0, Qt::DescendingOrder);
        // Equal captions keep the order they were shown in.
        QCOMPARE(Column(model, 2), Texts({"5", "1", "6", "2"}));
        // "9" has to come before "10", which a comparison as text would turn round.
        model.AppendRows({Row("10", "7"), Row("9", "8")});
        model.SortByColumn(0, Qt::AscendingOrder);
        QCOMPARE(Column(model, 0), Texts({"9", "10", "a", "b", "b", "c"}));
    }

    void selectedCountCountsEachRowOnce()
    {
        platform::ItemListView list;
        list.SetColumns(ResultColumns());
        for (int i = 0; i < 10; ++i)
            list.model()->AppendRow(Row(QByteArray::number(i).constData()));
        QItemSelectionModel& selection = *list.selectionModel();
        // The ranges span all three columns, so counting selected cells instead of rows would give
        // three times the number.
        const auto rows = [&](int top, int bottom) {
            return QItemSelection(list.model()->index(top, 0), list.model()->index(bottom, 2));
        };
        selection.select(rows(1, 4), QItemSelectionModel::Select);
        selection.select(rows(3, 6), QItemSelectionModel::Select);
        selection.select(rows(9, 9), QItemSelectionModel::Select);
        // Rows 1 to 4 and 3 to 6 overlap in 3 and 4 and cover six rows; row 9 makes seven. Adding
        // up the lengths of the ranges would give 4 + 4 + 1 = 9.
        QCOMPARE(list.SelectedCount(), 7);
        QCOMPARE(list.SelectedCount(), static_cast<int>(list.SelectedRows().size()));
        // Takes rows out of the middle and so cuts a range in two; 1, 2, 3, 6 and 9 remain. The
        // count has to agree with the list of rows in this case too.
        selection.select(rows(4, 5), QItemSelectionModel::Deselect);
        QCOMPARE(list.SelectedCount(), static_cast<int>(list.SelectedRows().size()));
        list.SelectAll();
        QCOMPARE(list.SelectedCount(), 10);
    }

    void bothViewsShareOneSelection()
    {
        platform::ItemListView list;
        list.SetColumns(ResultColumns());
        list.model()->AppendRows({Row("a.tmp"), Row("b.tmp"), Row("c.tmp")});
        list.resize(500, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // The view shown follows the list's selection; the hidden one
        // follows it again once it shows.
        QCOMPARE(list.detailsView()->selectionModel(), list.selectionModel());
        QVERIFY(list.iconView()->selectionModel() != list.selectionModel());
        QCOMPARE(list.findChild<QTreeView*>(QStringLiteral("details")), list.detailsView());
        QCOMPARE(list.findChild<QListView*>(QStringLiteral("icons")), list.iconView());

        QTreeView* details = list.detailsView();
        // The click goes to the viewport, because visualRect() is given in its coordinates and it
        // receives the mouse events of an item view.
        QTest::mouseClick(details->viewport(), Qt::LeftButton, {},
                          details->visualRect(list.model()->index(1, 0)).center());
        QCOMPARE(list.SelectedRows(), QList<int>{1});

        list.SetViewStyle(platform::ViewStyle::LargeIcons);
        QCOMPARE(list.currentView(), list.iconView());
        QVERIFY(list.iconView()->isVisible());
        QVERIFY(!details->isVisible());
        QCOMPARE(list.iconView()->viewMode(), QListView::IconMode);
        QCOMPARE(list.iconView()->iconSize(), QSize(32, 32));
        QCOMPARE(list.iconView()->selectionModel(), list.selectionModel());
        // The icon view was hidden during the click, so the row it reports can have come only
        // through the shared selection.
        QCOMPARE(list.iconView()->selectionModel()->selectedRows().size(), 1);
        QListView* icons = list.iconView();
        // With Control held, the click adds row 2 to the selection. Row 1, chosen in the other
        // view, must survive; a plain click would replace it.
        QTest::mouseClick(icons->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          icons->visualRect(list.model()->index(2, 0)).center());
        QCOMPARE(list.SelectedRows(), (QList<int>{1, 2}));
        list.SetViewStyle(platform::ViewStyle::Details);
        QCOMPARE(details->selectionModel()->selectedRows().size(), 2);
    }

    void viewStyles_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("details");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("flow");
        QTest::addColumn<int>("iconSize");
        QTest::newRow("large icons") << int(platform::ViewStyle::LargeIcons) << false << int(QListView::IconMode)
                                     << int(QListView::LeftToRight) << 32;
        QTest::newRow("small icons") << int(platform::ViewStyle::SmallIcons) << false << int(QListView::ListMode)
                                     << int(QListView::LeftToRight) << 16;
        QTest::newRow("list") << int(platform::ViewStyle::List) << false << int(QListView::ListMode)
                              << int(QListView::TopToBottom) << 16;
        // The -1 values are placeholders: the test leaves out mode and flow for this style, as a
        // tree view has neither.
        QTest::newRow("details") << int(platform::ViewStyle::Details) << true << -1 << -1 << 16;
    }

    void viewStyles()
    {
        QFETCH(int, style);
        QFETCH(bool, details);
        QFETCH(int, mode);
        QFETCH(int, flow);
        QFETCH(int, iconSize);
        platform::ItemListView list;
        list.SetColumns(ResultColumns());
        list.model()->AppendRows({Row("a.tmp", "1", 0), Row("b.tmp", "2", 1)});
        list.SetViewStyle(platform::ViewStyle(style));
        list.show();
        QCOMPARE(list.detailsView()->isVisible(), details);
        QCOMPARE(list.iconView()->isVisible(), !details);
        // Small icons and list share the mode and the icon size and differ in the flow alone, so
        // the check of the flow is what tells them apart.
        if (!details) {
            QCOMPARE(int(list.iconView()->viewMode()), mode);
            QCOMPARE(int(list.iconView()->flow()), flow);
            QVERIFY(list.iconView()->isWrapping());
        }
        QCOMPARE(list.currentView()->iconSize(), QSize(iconSize, iconSize));
    }

    void columnsKeepTheirWidthsAndAlignments()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* list = new platform::ItemListView(&window);
        layout->addWidget(list);
        list->SetColumns(ResultColumns());
        list->model()->AppendRow(Row("a.tmp", "1,234"));
        window.resize(900, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QHeaderView* header = list->detailsView()->header();
        // The three columns take 140 + 170 + 80 = 390 pixels of a window 900 wide. A stretching
        // last section would take up the rest, and the width of 80 would be lost.
        QVERIFY(!header->stretchLastSection());
        QCOMPARE(list->ColumnWidth(0), 140);
        QCOMPARE(list->ColumnWidth(2), 80);
        window.resize(1200, 300);
        QCOMPARE(list->ColumnWidth(2), 80);
        list->SetColumnWidth(1, 33);
        QCOMPARE(list->ColumnWidth(1), 33);
        const auto align = [&](int column) {
            return list->model()->index(0, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        };
        QVERIFY(align(2) & Qt::AlignRight);
        QVERIFY(list->model()->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>()
                & Qt::AlignRight);
        // No minimum size: stored bounds come back exactly.
        QCOMPARE(list->minimumSizeHint(), QSize(0, 0));
        // A layout does not let its window become smaller than the minimum of its widgets plus
        // margins, so this size is reached only because the list asks for nothing.
        window.resize(40, 30);
        QCOMPARE(window.size(), QSize(40, 30));
    }

    void rowsShowTheirIcons()
    {
        platform::ListModel model;
        model.SetColumns(ResultColumns());
        // The provider turns a row's image index into an icon. Red is given for index 3 alone, so
        // a red pixel proves that the row's own index was handed over.
        model.SetIconProvider([](int index) {
            QPixmap pixmap(16, 16);
            pixmap.fill(index == 3 ? Qt::red : Qt::green);
            return QIcon(pixmap);
        });
        model.AppendRows({Row("a.lnk", "", 3), Row("none", "", -1)});
        const QIcon icon = model.index(0, 0).data(Qt::DecorationRole).value<QIcon>();
        QCOMPARE(icon.pixmap(16).toImage().pixelColor(4, 4), QColor(Qt::red));
        // Two cells without an icon: the first column of a row whose image is -1, and a later
        // column of a row that does have an image. An invalid variant makes a view leave out the
        // decoration.
        QVERIFY(!model.index(1, 0).data(Qt::DecorationRole).isValid());
        QVERIFY(!model.index(0, 1).data(Qt::DecorationRole).isValid());
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
    }
};

int main(int argc, char** argv)
{
    // Declared before the application, so it is in place when QApplication starts and is taken
    // down only after the application is gone, as locals are destroyed in reverse order.
    testsupport::TestHome home;
    QApplication app(argc, argv);
    TestWidgets test;
    // qExec() returns the number of failed tests, or 0 if all passed, so the exit status tells a
    // test runner the outcome.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Widgets.moc"
