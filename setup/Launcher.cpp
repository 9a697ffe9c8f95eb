/*
 * Builds a full-screen backdrop with yellow titles and an optional picture, then hands over to the
 * wizard. The constructor makes the child widgets and ends with FormCreate, which fits the window
 * to the screen, loads the picture and starts the timer. When that fires, Timer1Timer runs the
 * wizard in Form2 modally, deletes it and closes the window. Form2 has to be set from outside
 * before then; while it is null the window just closes.
 */
#include "setup/Launcher.h"

#include "platform/gui/Backdrop.h"
#include "platform/gui/ErrorDisplay.h"
#include "setup/Wizard.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

namespace setup {

namespace {

// The context has to equal the one in the QT_TRANSLATE_NOOP marks, or the lookup finds no
// translation and gives back the source text.
QString Text(const char* text)
{
    return QCoreApplication::translate("setup::TForm1", text);
}

QLabel* MakeYellowLabel(QWidget* parent, const char* name, const QString& text, const QFont& font, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::yellow);
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->move(left, top);
    // Sized to its text, so that no letter is cut whatever font stands in.
    label->adjustSize();
    return label;
}

} // namespace

TForm1::TForm1(const QString& pictureFile, QWidget* parent) : QWidget(parent), pictureFile_(pictureFile)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral(" "));
    // The caption is one blank; a screen reader names the window by the
    // application's title instead.
    setAccessibleName(Text(QT_TRANSLATE_NOOP("setup::TForm1", "Dustrel Setup")));
    QFont designFont(QStringLiteral("MS Sans Serif"));
    designFont.setPointSize(8);
    setFont(designFont);
    setGeometry(9, 416, 429, 107);

    // Bottom-most, and sized with the window whenever it changes size.
    Backdrop1 = new platform::Backdrop(this);
    Backdrop1->setObjectName(QStringLiteral("Backdrop1"));

    QFont titleFont(QStringLiteral("MS Sans Serif"));
    // In pixels, unlike the 8 points of designFont, so this size does not follow the screen's DPI.
    titleFont.setPixelSize(32);
    Label1 = MakeYellowLabel(this, "Label1", Text(QT_TRANSLATE_NOOP("setup::TForm1", "Dustrel for Windows 95")),
                             titleFont, 8, 5);
    Label3 = MakeYellowLabel(this, "Label3", Text(QT_TRANSLATE_NOOP("setup::TForm1", "All rights reserved.")),
                             designFont, 8, 56);

    GIFImage1 = new QLabel(this);
    GIFImage1->setObjectName(QStringLiteral("GIFImage1"));
    GIFImage1->setGeometry(368, 8, 32, 32);
    GIFImage1->setAttribute(Qt::WA_TranslucentBackground);
    GIFImage1->setAccessibleName(Text(QT_TRANSLATE_NOOP("setup::TForm1", "Picture")));
    GIFImage1->setAccessibleDescription(
        Text(QT_TRANSLATE_NOOP("setup::TForm1", "The picture of the Dustrel installation")));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, platform::Guarded(this, &TForm1::Timer1Timer));

    // Last, because it uses GIFImage1 and Timer1.
    FormCreate();
}

void TForm1::FormCreate()
{
    RemoveTitleBar();
    // At 0, 0 and maximized, over the whole screen.
    platform::CoverScreen(this);

    // Read once, now, and only when the file is there.
    if (QFileInfo(pictureFile_).isFile()) {
        const QPixmap picture(pictureFile_);
        if (!picture.isNull()) {
            GIFImage1->setPixmap(picture);
            // The label was made 32 by 32 and would cut a larger picture; its top left corner
            // stays at 368, 8.
            GIFImage1->resize(picture.size());
        }
    }
    Timer1->start();
}

void TForm1::RemoveTitleBar()
{
    // setWindowFlags hides a window that is already shown, so a repeated call leaves early.
    if (windowFlags() & Qt::FramelessWindowHint)
        return;
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
}

void TForm1::Timer1Timer()
{
    // The timer repeats and exec runs an event loop of its own: left running, it would enter this
    // method again every 500 ms while the wizard is open.
    Timer1->stop();
    if (Form2) {
        Form2->exec();
        delete Form2;
        Form2 = nullptr;
    }
    close();
}

} // namespace setup
