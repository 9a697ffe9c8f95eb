// How setup looks on a dark and on a light desktop: the wizard's texts on
// every page take the palette's text colour and read on its dialog (4.5:1),
// the launcher keeps its yellow on the blue backdrop whatever the palette,
// and its error box shares the one look of the message boxes.
//
// With DUSTREL_LOOK_SHOTS naming a folder, the pictures are kept there.

#include "setup/Launcher.h"
#include "setup/Wizard.h"

#include "platform/gui/ErrorDisplay.h"

#include "tests/support/Contrast.h"
#include "tests/support/Modal.h"
#include "tests/support/TestHome.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Pending events are handled first, so that queued layout and repaint work is done before the
// window is drawn into the image.
QImage Picture(QWidget* window)
{
    QApplication::processEvents();
    return window->grab().toImage();
}

} // namespace

// Each test runs once with a dark and once with a light palette, set on the application before its
// window is built. It then draws the window into an image and lets UnreadableControls judge the
// controls against that image. The palette and the error style are global to the program, so
// cleanup puts both back.
class SetupLookTest : public QObject {
    Q_OBJECT

private slots:
    // Saved once, before any test has replaced it.
    void initTestCase() { original_ = QApplication::palette(); }
    void init() { home_ = std::make_unique<testsupport::TestHome>(); }
    void cleanup()
    {
        // Restoring belongs here and not at the end of a test, because cleanup also runs after a
        // failed check has left the test early.
        QApplication::setPalette(original_);
        platform::SetErrorDisplayStyle(platform::ErrorDisplayStyle::Program);
        home_.reset();
    }

    void wizardPages_data() { Palettes(); }
    void wizardPages()
    {
        QFETCH(QString, palette);
        QApplication::setPalette(testsupport::NamedPalette(palette));
        setup::TForm2 wizard;
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        auto* next = wizard.findChild<QPushButton*>(QStringLiteral("btnNext"));
        QVERIFY(next);
        // Gathered over all three pages and checked after the loop, so one run reports the
        // failures of every page.
        QStringList failures;
        // The names just label pictures and failures. The page itself comes from clicking Next, so
        // their order must match the wizard's.
        for (const char* page : {"welcome", "directory", "ready"}) {
            const QImage image = Picture(&wizard);
            testsupport::KeepScreenshot(&wizard, palette + QStringLiteral("-setup-") + QLatin1String(page));
            for (const QString& failure : testsupport::UnreadableControls(&wizard, image))
                failures << QLatin1String(page) + QStringLiteral(": ") + failure;
            // No click on the last page: from Ready, Next would start the installation. qstrcmp
            // compares the characters, where == would compare two pointers.
            if (qstrcmp(page, "ready") != 0)
                next->click();
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        // The message lines follow the palette rather than a fixed black.
        auto* first = wizard.findChild<QLabel*>(QStringLiteral("lblMessage1"));
        QCOMPARE(first->palette().color(QPalette::WindowText),
                 testsupport::NamedPalette(palette).color(QPalette::WindowText));
    }

    void launcherKeepsItsColours_data() { Palettes(); }
    void launcherKeepsItsColours()
    {
        QFETCH(QString, palette);
        QApplication::setPalette(testsupport::NamedPalette(palette));
        // This file is never created, so the backdrop is seen without a picture.
        setup::TForm1 launcher(QString::fromStdString((home_->Root() / "no-picture.gif").string()));
        launcher.show();
        QVERIFY(QTest::qWaitForWindowExposed(&launcher));
        const QImage image = Picture(&launcher);
        testsupport::KeepScreenshot(&launcher, palette + QStringLiteral("-setup-launcher"));
        const QStringList failures = testsupport::UnreadableControls(&launcher, image);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        auto* title = launcher.findChild<QLabel*>(QStringLiteral("Label1"));
        QCOMPARE(title->palette().color(QPalette::WindowText), QColor(Qt::yellow));
        // The middle of the top row lies on the backdrop, where the gradient begins with full blue
        // under either palette.
        QCOMPARE(image.pixelColor(image.width() / 2, 0), QColor(0, 0, 255));
    }

    void errorBox_data() { Palettes(); }
    void errorBox()
    {
        QFETCH(QString, palette);
        QApplication::setPalette(testsupport::NamedPalette(palette));
        QCoreApplication::setApplicationName(QStringLiteral("Dustrel Setup"));
        platform::SetErrorDisplayStyle(platform::ErrorDisplayStyle::Setup);
        setup::TForm2 wizard;
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        QStringList failures;
        QStringList buttons;
        bool pictures = false;
        // Registered before the message is shown. Holding references to the locals is sound,
        // because ShowErrorMessage returns after this callback has closed the box.
        testsupport::WhenModalOpens<QMessageBox>([&](QMessageBox* box) {
            testsupport::KeepScreenshot(box, palette + QStringLiteral("-setup-error"));
            // The box can be drawn and measured only while it is open, so the results are kept for
            // the checks after the call.
            failures = testsupport::UnreadableControls(box, Picture(box));
            for (QAbstractButton* button : box->buttons()) {
                buttons << button->text();
                // The "or" keeps an earlier find; a later button without an icon cannot clear it.
                pictures = pictures || !button->icon().isNull();
            }
            box->button(QMessageBox::Ok)->click();
        });
        platform::ShowErrorMessage(QStringLiteral("Cannot create the folder /opt/Dustrel"));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        // Also catches a box that never opened: the failure list would then be empty and pass, but
        // this list would be empty too and not equal "OK".
        QCOMPARE(buttons, QStringList{QStringLiteral("OK")});
        QVERIFY(!pictures);
    }

private:
    // Fills the table for the calling _data function; each of the tests here shares these two
    // rows.
    static void Palettes()
    {
        QTest::addColumn<QString>("palette");
        QTest::newRow("dark") << QStringLiteral("dark");
        QTest::newRow("light") << QStringLiteral("light");
    }

    std::unique_ptr<testsupport::TestHome> home_;
    QPalette original_;
};

QTEST_MAIN(SetupLookTest)
#include "tst_Look.moc"
