#include "main_program/windows/ProgressDialog.h"

#include "platform/gui/AnimationControl.h"
#include "platform/gui/DialogFont.h"
#include "platform/gui/ErrorDisplay.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace dustrel {

namespace {

constexpr QChar kEscape(27);

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

EntryStatusLabel::EntryStatusLabel(QLabel* label, QObject* parent) : QObject(parent), label_(label)
{
    timer_.setInterval(kPaintInterval);
    connect(&timer_, &QTimer::timeout, this, platform::Guarded([this] { Paint(); }));
}

void EntryStatusLabel::ShowEntry(std::string_view folder, std::string_view name)
{
    // assign() reuses the buffers: no allocation once they have grown.
    folder_.assign(folder);
    name_.assign(name);
    pending_ = true;
}

void EntryStatusLabel::SetText(std::string_view text)
{
    pending_ = false;
    label_->setText(FromUtf8(text));
    label_->adjustSize();
}

QString EntryStatusLabel::CurrentText() const
{
    if (!pending_)
        return label_->text();
    // Entry names are bytes as the file system gave them.
    return QFile::decodeName(QByteArray::fromStdString(InfoLabelText(folder_, name_)));
}

void EntryStatusLabel::Flush()
{
    if (!pending_)
        return;
    label_->setText(CurrentText());
    label_->adjustSize();
    pending_ = false;
}

void EntryStatusLabel::Paint()
{
    if (!pending_)
        return;
    Flush();
    label_->repaint();
}

TForm3::TForm3(QWidget* parent)
    : QDialog(parent),
      AnimatedSymbol1(new platform::AnimationControl(this)),
      Label1(new QLabel(QCoreApplication::translate("dustrel::TForm3", "Status:"), this)),
      Label3(new QLabel(this)),
      Label2(new QLabel(QCoreApplication::translate("dustrel::TForm3", "Found:"), this)),
      Status(new QLabel(this)),
      Button1(new QPushButton(QCoreApplication::translate("dustrel::TForm3", "&Stop"), this)),
      entry_(Status, this)
{
    frameTimer_.setSingleShot(true);
    connect(&frameTimer_, &QTimer::timeout, this, platform::Guarded(this, &TForm3::PaintFrame));
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QCoreApplication::translate("dustrel::TForm3", "Dustrel in Process!"));
    // A fixed dialog frame: a title and a close box, no resizing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(416, 80);
    setModal(false);
    setFont(platform::DialogFont());

    AnimatedSymbol1->setObjectName(QStringLiteral("AnimatedSymbol1"));
    AnimatedSymbol1->setGeometry(8, 8, 43, 48);
    AnimatedSymbol1->Open(kProgressAnimation);

    QFont bold = font();
    bold.setBold(true);
    for (QLabel* label : {Label1, Label2}) {
        label->setFont(bold);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    }
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(64, 16, 41, 13);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(64, 32, 41, 13);
    // A caption longer than its place (in another language) grows to the
    // left, towards the animation, and keeps its right edge by its line.
    for (QLabel* label : {Label1, Label2}) {
        const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 1;
        if (needed > label->width()) {
            const int right = label->geometry().right();
            const int left = std::max(AnimatedSymbol1->geometry().right() + 4, right + 1 - needed);
            label->setGeometry(left, label->y(), right + 1 - left, label->height());
        }
    }

    // Both size to their text.
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->move(112, 16);
    Label3->adjustSize();
    Status->setObjectName(QStringLiteral("Status"));
    Status->move(112, 32);
    Status->adjustSize();
    for (QLabel* label : {Label3, Status})
        label->setTextFormat(Qt::PlainText);
    // A screen reader reads each line with its caption; the label tells its
    // changes itself, as often as it is painted.
    Label1->setBuddy(Label3);
    Label2->setBuddy(Status);

    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(336, 48, 75, 25);
    connect(Button1, &QPushButton::clicked, this, platform::Guarded(this, &TForm3::Button1Click));
    Button1->installEventFilter(this);
    installEventFilter(this);
}

TForm3::~TForm3() = default;

void TForm3::FormShow()
{
    AnimatedSymbol1->Play();
    Button1->setFocus(Qt::OtherFocusReason);
}

void TForm3::Button1Click()
{
    // A hidden Stop is never pressed: its run has ended.
    if (!isVisible())
        return;
    emit stopCommand();
}

void TForm3::FormKeyPress(QChar key)
{
    if (key == kEscape)
        emit stopCommand();
}

bool TForm3::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose)
        ActivateIfMapped();
    if (event->type() == QEvent::KeyPress && (watched == this || watched == Button1)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            platform::RunGuarded([this] { FormKeyPress(kEscape); });
            // Taken here: a dialog would close on Escape, and the run hides
            // this one when it ends.
            return true;
        }
        const QString text = key->text();
        if (text.size() == 1)
            platform::RunGuarded([&] { FormKeyPress(text.front()); });
    }
    return QDialog::eventFilter(watched, event);
}

bool TForm3::event(QEvent* event)
{
    // The window manager's activation of the dialog may arrive after the
    // dialog has hidden (it was asked for at the show, and a sweep of
    // milliseconds is over by then): the keyboard goes straight back.
    if (event->type() == QEvent::WindowActivate && !isVisible()) {
        GiveBackKeyboard();
        // Where the window system holds the main window for active already
        // (the hidden dialog never really had the keyboard), no activation
        // comes back from it: the toolkit is told once the activation of the
        // dialog is over.
        QTimer::singleShot(0, this, [this] {
            if (isVisible() || QApplication::activeWindow() != this)
                return;
            if (QWidget* back = KeyboardReturn())
                QApplication::setActiveWindow(back);
        });
    }
    return QDialog::event(event);
}

QWidget* TForm3::KeyboardReturn() const
{
    QWidget* back = returnWindow_;
    if (!back && parentWidget())
        back = parentWidget()->window();
    if (!back || back == this || !back->isVisible() || back->isMinimized())
        return nullptr;
    return back;
}

void TForm3::GiveBackKeyboard()
{
    QWidget* back = KeyboardReturn();
    if (!back)
        return;
    // Asked of the window itself: to the toolkit a window whose dialog has
    // the activation counts as active already, and activateWindow() would
    // do nothing.
    if (QWindow* handle = back->windowHandle())
        handle->requestActivate();
    if (returnFocus_ && returnFocus_->window() == back && returnFocus_->isVisible())
        returnFocus_->setFocus(Qt::ActiveWindowFocusReason);
}

void TForm3::showEvent(QShowEvent* event)
{
    Button1->setEnabled(true);
    QDialog::showEvent(event);
    if (QWindow* handle = windowHandle())
        handle->installEventFilter(this);
    entry_.StartPainting();
    platform::RunGuarded([this] { FormShow(); });
}

void TForm3::hideEvent(QHideEvent* event)
{
    // Hidden, nothing of the dialog holds the focus or can be pressed.
    Button1->clearFocus();
    Button1->setEnabled(false);
    entry_.StopPainting();
    frameTimer_.stop();
    // What the run set last stays readable after it.
    ShowActivity();
    AnimatedSymbol1->Stop();
    QDialog::hideEvent(event);
}

void TForm3::closeEvent(QCloseEvent* event)
{
    event->ignore();
    platform::RunGuarded([this] { Button1Click(); });
}

void TForm3::ShowProgress()
{
    QWidget* active = QApplication::activeWindow();
    if (active != this) {
        returnWindow_ = active;
        returnFocus_ = active ? active->focusWidget() : nullptr;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
    show();
    raise();
    // Asked for only once the window system has mapped the dialog: a request
    // made before waits for the mapping, and a sweep of milliseconds has
    // hidden the dialog again by then, so the activation would go to a
    // hidden window.
    activateWhenMapped_ = true;
    ActivateIfMapped();
}

void TForm3::ActivateIfMapped()
{
    const QWindow* handle = windowHandle();
    if (!activateWhenMapped_ || !isVisible() || !handle || !handle->isExposed())
        return;
    activateWhenMapped_ = false;
    activateWindow();
}

void TForm3::HideProgress()
{
    // Hidden, the dialog would keep the activation, and every key would
    // reach its Stop button instead of the main window. Given back only
    // while the dialog has it (or nothing of ours has yet): a user who has
    // gone to another program meanwhile is left there.
    const QWidget* active = QApplication::activeWindow();
    const bool giveBack = active == this || active == nullptr;
    activateWhenMapped_ = false;
    hide();
    if (giveBack)
        GiveBackKeyboard();
}

void TForm3::SetActivity(std::string_view text)
{
    activity_.assign(text);
    activityPending_ = true;
    // Shown at once where no frame has been painted lately (or none can be);
    // else the next frame shows it, by RepaintProgress.
    if (!isVisible() || !lastFrame_.isValid() || lastFrame_.elapsed() >= kFrameInterval)
        ShowActivity();
}

QString TForm3::ActivityText() const
{
    return activityPending_ ? FromUtf8(activity_) : Label3->text();
}

void TForm3::ShowActivity()
{
    if (!activityPending_)
        return;
    Label3->setText(FromUtf8(activity_));
    Label3->adjustSize();
    activityPending_ = false;
}

void TForm3::SetStatus(std::string_view text)
{
    entry_.SetText(text);
}

void TForm3::RepaintProgress()
{
    entry_.Flush();
    if (!isVisible()) {
        ShowActivity();
        return;
    }
    // A frame painted less than a frame ago: these texts would be replaced
    // before a screen could show them, and the next frame shows the newest.
    if (!lastFrame_.isValid() || lastFrame_.elapsed() >= kFrameInterval)
        PaintFrame();
    else if (!frameTimer_.isActive())
        frameTimer_.start(static_cast<int>(kFrameInterval - lastFrame_.elapsed()));
}

void TForm3::PaintFrame()
{
    frameTimer_.stop();
    if (!isVisible())
        return;
    ShowActivity();
    // The dialog's paint takes in both labels.
    repaint();
    lastFrame_.start();
}

} // namespace dustrel
