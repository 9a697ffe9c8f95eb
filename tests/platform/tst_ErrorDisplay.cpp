// The general error display: a handler's exception becomes a message box
// with its text, and the program goes on.

#include "platform/gui/ErrorDisplay.h"
#include "tests/support/Modal.h"
#include "tests/support/TestHome.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScreen>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <memory>
#include <stdexcept>

namespace {

// What a message box showed, copied while it was open, since the box may be gone when the test
// looks. A box with empty texts still differs from no box at all, by the seen flag.
struct SeenBox {
    bool seen = false;
    QString title;
    QString text;
    QString informativeText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Waits for the next modal message box, notes what it shows and presses its
// first button; the wait ends with the caller's scope.
testsupport::ScopedModalWait AnswerNextBox(SeenBox& seen)
{
    // The callback writes to the caller's SeenBox by reference, so that object must outlive the
    // returned wait. The tests declare it first, and it is therefore destroyed last.
    return testsupport::ScopedModalWait(testsupport::WhenModalOpens<QMessageBox>([&seen](QMessageBox* box) {
        seen.seen = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.informativeText = box->informativeText();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        // The click closes the box, so it has to come after everything has been read.
        box->buttons().first()->click();
    }));
}

// Without std::exception as a base there is no what() to show, which forces the display to use its
// fallback text.
struct NotStd {};

class ThrowingWidget : public QWidget {
protected:
    // Qt hands events of type QEvent::User and above to customEvent, so a posted event runs into
    // this throw with no Guarded wrapper around it.
    void customEvent(QEvent*) override { throw std::runtime_error("Pressed where nothing may be pressed"); }
};

class Handlers : public QObject {
public:
    QString seenArgument;
    bool reachedEnd = false;
    void Named(const QString& text)
    {
        // Noted before the throw, so that the test can see the argument arrived although the
        // handler was cut short.
        seenArgument = text;
        throw std::runtime_error("Failed to create key Dustrel");
        reachedEnd = true;
    }
};

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for its
// namesake. Where an error is provoked, the wait is set up first: the box blocks in its own modal
// loop, and nobody would press its button otherwise.
class TestErrorDisplay : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row. Style and application name
    // outlast a test, so a row that chose setup's would otherwise change what the next one sees.
    void init()
    {
        platform::SetErrorDisplayStyle(platform::ErrorDisplayStyle::Program);
        QCoreApplication::setApplicationName(QStringLiteral("Dustrel"));
    }

    void showsTheTextInTheStyleOfTheProgram_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("appName");
        QTest::addColumn<bool>("standardException");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("icon");

        const int program = int(platform::ErrorDisplayStyle::Program);
        const int setup = int(platform::ErrorDisplayStyle::Setup);
        QTest::newRow("Dustrel: the text as it is, no icon")
            << program << "Dustrel" << true << "Dustrel"
            << "'12x' is not a valid integer value" << int(QMessageBox::NoIcon);
        QTest::newRow("setup: a full stop and the error icon")
            << setup << "Dustrel Setup" << true << "Dustrel Setup"
            << "Failed to set data for 'DisplayName'." << int(QMessageBox::Critical);
        // The text column is only the expected text here: NotStd carries no message that could be
        // thrown.
        QTest::newRow("an exception that is no std::exception still gets a box")
            << program << "Dustrel" << false << "Dustrel"
            << "An unexpected error occurred" << int(QMessageBox::NoIcon);
    }

    void showsTheTextInTheStyleOfTheProgram()
    {
        QFETCH(int, style);
        QFETCH(QString, appName);
        QFETCH(bool, standardException);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(int, icon);

        platform::SetErrorDisplayStyle(platform::ErrorDisplayStyle(style));
        QCoreApplication::setApplicationName(appName);
        // In the setup style the display adds the full stop, so the handler throws the expected
        // text without its last character: "Failed to set data for 'DisplayName'." loses only the
        // dot.
        const QString thrown = style == int(platform::ErrorDisplayStyle::Setup) ? text.chopped(1) : text;

        QWidget window;
        auto* button = new QPushButton(QStringLiteral("Go"), &window);
        bool afterThrow = false;
        // Qt does not support exceptions thrown through a signal's emission, so the error has to
        // be caught inside the slot, which is what the wrapper is for.
        QObject::connect(button, &QPushButton::clicked, &window, platform::Guarded([&] {
                             if (standardException)
                                 throw std::runtime_error(thrown.toStdString());
                             throw NotStd{};
                             afterThrow = true;
                         }));
        window.show();

        SeenBox seen;
        auto answer = AnswerNextBox(seen);
        // The slot runs directly within click(), and the box with it, so the result can be checked
        // at once without waiting.
        button->click();

        QVERIFY(seen.seen);
        QCOMPARE(seen.title, title);
        QCOMPARE(seen.text, text);
        QCOMPARE(int(seen.icon), icon);
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(!afterThrow);
        // The program goes on: the same control works again.
        SeenBox again;
        auto answerAgain = AnswerNextBox(again);
        button->click();
        QVERIFY(again.seen);
    }

    // setup's texts are the design's, one line each; a reason of our own
    // goes below, and the full stop stays with the design's line.
    void reasonGoesBelowTheTextInSetup()
    {
        platform::SetErrorDisplayStyle(platform::ErrorDisplayStyle::Setup);
        QCoreApplication::setApplicationName(QStringLiteral("Dustrel Setup"));
        SeenBox seen;
        const auto answer = AnswerNextBox(seen);
        // The line break divides the message: what stands before it becomes the text and gains the
        // full stop, what follows becomes the informative text and keeps only the one it came
        // with.
        platform::ShowErrorMessage(QStringLiteral("Failed to create key Dustrel\nNo space left on device."));
        QVERIFY(seen.seen);
        QCOMPARE(seen.text, QStringLiteral("Failed to create key Dustrel."));
        QCOMPARE(seen.informativeText, QStringLiteral("No space left on device."));
        QCOMPARE(seen.icon, QMessageBox::Critical);

        SeenBox single;
        const auto again = AnswerNextBox(single);
        // Without a line break nothing moves below: the reason after the colon stays in the text,
        // and the full stop goes to the very end.
        platform::ShowErrorMessage(QStringLiteral("Cannot copy 'a' to 'b': Permission denied"));
        QCOMPARE(single.text, QStringLiteral("Cannot copy 'a' to 'b': Permission denied."));
        QCOMPARE(single.informativeText, QString());
    }

    // The box is as wide as its longest line needs, up to two thirds of the
    // screen: a path is not broken over lines where it fits.
    void boxTakesTheWidthItsTextNeedsUpToTwoThirdsOfTheScreen_data()
    {
        // Length of the folder name in the path. With 15 the path has 28 characters and the whole
        // message 61; with 400 the message has 446.
        QTest::addColumn<int>("characters");
        QTest::newRow("fits") << 15;
        QTest::newRow("beyond two thirds") << 400;
    }

    void boxTakesTheWidthItsTextNeedsUpToTwoThirdsOfTheScreen()
    {
        QFETCH(int, characters);
        platform::SetErrorDisplayStyle(platform::ErrorDisplayStyle::Setup);
        const QString path = QStringLiteral("/") + QString(characters, u'a') + QStringLiteral("/Dustrel.exe");
        const QString text = QStringLiteral("Cannot copy '") + path + QStringLiteral("': Permission denied");
        // Measured in the callback while the box is open, but checked only after it has closed: a
        // failing QVERIFY inside the lambda would return from the lambda alone, with the box still
        // waiting for its button.
        int boxWidth = 0;
        int labelHeight = 0;
        int lineHeight = 0;
        int textWidth = 0;
        int limit = 0;
        const testsupport::ScopedModalWait answer(testsupport::WhenModalOpens<QMessageBox>([&](QMessageBox* box) {
            // Found by the object name Qt gives the label of the main text. If there is none, the
            // box's own font serves for measuring.
            const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            boxWidth = box->width();
            labelHeight = label ? label->height() : 0;
            lineHeight = QFontMetrics(label ? label->font() : box->font()).lineSpacing();
            textWidth = QFontMetrics(label ? label->font() : box->font()).horizontalAdvance(box->text());
            // Whole pixels, rounded down: an available width of 1024 gives 2048 / 3 = 682.
            limit = box->screen()->availableGeometry().width() * 2 / 3;
            box->buttons().first()->click();
        }));
        platform::ShowErrorMessage(text);
        QVERIFY(boxWidth > 0);
        QVERIFY2(boxWidth <= limit, qPrintable(QStringLiteral("%1 > %2").arg(boxWidth).arg(limit)));
        // The measured width picks the branch, not the data row, because fonts and screens differ.
        // With a limit of 682, a text of 500 must stay on one line, while one of 3000 must widen
        // the box to at least 680.
        if (textWidth + 100 < limit) {
            // One line, as wide as it needs.
            QVERIFY2(labelHeight < 2 * lineHeight, qPrintable(QStringLiteral("%1 px high, a line is %2").arg(labelHeight).arg(lineHeight)));
            QVERIFY(boxWidth > textWidth);
        } else {
            QVERIFY2(boxWidth >= limit - 2, qPrintable(QStringLiteral("%1 < %2").arg(boxWidth).arg(limit)));
        }
    }

    void memberHandlerTakesTheSignalArgument()
    {
        Handlers handlers;
        QWidget window;
        auto* sender = new QPushButton(&window);
        QObject::connect(sender, &QPushButton::objectNameChanged, &handlers,
                         platform::Guarded(&handlers, &Handlers::Named));
        SeenBox seen;
        auto answer = AnswerNextBox(seen);
        // The signal is emitted only when the name changes, which it does here as the button had
        // none. The handler and its box are finished when this call returns.
        sender->setObjectName(QStringLiteral("EBStart"));
        QVERIFY(seen.seen);
        QCOMPARE(handlers.seenArgument, QStringLiteral("EBStart"));
        QCOMPARE(seen.text, QStringLiteral("Failed to create key Dustrel"));
        QVERIFY(!handlers.reachedEnd);
    }

    void handlerWithoutErrorShowsNothing()
    {
        int runs = 0;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &timer, platform::Guarded([&] { ++runs; }));
        timer.start(0);
        // The timer fires only from a running event loop, which this macro provides until the
        // count is reached or its time is up.
        QTRY_COMPARE(runs, 1);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void eventHandlerExceptionIsCaughtByTheApplication()
    {
        ThrowingWidget widget;
        widget.resize(50, 50);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        SeenBox seen;
        auto answer = AnswerNextBox(seen);
        // The event must be on the heap, as the queue takes ownership of it. It is delivered later
        // from the event loop, hence the repeated check below.
        QCoreApplication::postEvent(&widget, new QEvent(QEvent::User));
        QTRY_VERIFY(seen.seen);
        QCOMPARE(seen.text, QStringLiteral("Pressed where nothing may be pressed"));
        QVERIFY(widget.isVisible());
    }

    void boxIsModalOverTheActiveDialog()
    {
        QWidget window;
        window.show();
        QDialog dialog(&window);
        auto* button = new QPushButton(&dialog);
        QWidget* boxParent = nullptr;
        QObject::connect(button, &QPushButton::clicked, &dialog,
                         platform::Guarded([] { throw std::runtime_error("inner"); }));
        const testsupport::ScopedModalWait wait(testsupport::WhenModalOpens<QMessageBox>([&](QMessageBox* box) {
            boxParent = box->parentWidget();
            box->buttons().first()->click();
            // Ends the dialog's loop too; without this, exec() below would not return and the test
            // would hang.
            dialog.accept();
        }));
        // exec() blocks, so the click is queued beforehand and runs once the dialog's loop is
        // turning, when the dialog is the active modal window.
        QTimer::singleShot(0, &dialog, [&] { button->click(); });
        dialog.exec();
        QCOMPARE(boxParent, &dialog);
    }
};

int main(int argc, char** argv)
{
    // Declared before the application, so that the test's home is in place when Qt starts and is
    // removed only after the application is gone.
    testsupport::TestHome home;
    // The exception from ThrowingWidget passes no Guarded wrapper, so its test depends on this
    // class and would not work with a plain QApplication.
    platform::Application app(argc, argv);
    TestErrorDisplay test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ErrorDisplay.moc"
