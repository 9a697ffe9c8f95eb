// The launcher shown offscreen: a borderless window over the screen with
// its title lines, the optional picture, and the wizard opened once from the
// timer; however the wizard ends, the launcher frees it and closes.

#include "setup/Launcher.h"
#include "setup/Wizard.h"

#include "platform/process/ProgramFile.h"

#include "tests/support/Modal.h"
#include "tests/support/TestHome.h"

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;
using setup::TForm1;
using setup::TForm2;

namespace {

// A GIF picture of one transparent pixel.
const unsigned char kOnePixelGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                      0x00, 0x00, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04,
                                      0x01, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01,
                                      0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};

// Gives a path under the test home that no test here creates, so a launcher built with it runs
// without a picture.
QString MissingPicture(const testsupport::TestHome& home)
{
    return QString::fromStdString((home.Root() / "Programs/Dustrel/Dustrel.gif").string());
}

} // namespace

// Each test builds a launcher with a picture path, missing or real, and looks its parts up by
// object name. The last test runs the whole life of the program's windows: the launcher is shown,
// its timer opens the wizard modally, a callback plays the user, and the launcher must then be
// hidden with the wizard gone. All files go under a home made anew for each test.
class LauncherTest : public QObject {
    Q_OBJECT

private slots:
    void init() { home_ = std::make_unique<testsupport::TestHome>(); }
    void cleanup() { home_.reset(); }

    void borderlessOverTheScreenWithItsTitle()
    {
        TForm1 launcher(MissingPicture(*home_));
        QCOMPARE(launcher.windowTitle(), QStringLiteral(" "));
        QVERIFY(launcher.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(launcher.windowState() & Qt::WindowMaximized);
        // Checked before show(), so the launcher must take the screen's size when it is built.
        QCOMPARE(launcher.geometry(), launcher.screen()->geometry());

        auto* title = launcher.findChild<QLabel*>(QStringLiteral("Label1"));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("Dustrel for Windows 95"));
        QCOMPARE(title->pos(), QPoint(8, 5));
        // A QFont is sized in pixels or in points, and the getter for the other unit gives -1. So
        // this also fixes that the title is sized in pixels, while the notice below is sized in
        // points.
        QCOMPARE(title->font().pixelSize(), 32);
        QCOMPARE(title->palette().color(QPalette::WindowText), QColor(Qt::yellow));
        auto* notice = launcher.findChild<QLabel*>(QStringLiteral("Label3"));
        QVERIFY(notice);
        QCOMPARE(notice->text(), QStringLiteral("All rights reserved."));
        QCOMPARE(notice->pos(), QPoint(8, 56));
        QCOMPARE(notice->font().pointSize(), 8);
        QCOMPARE(notice->palette().color(QPalette::WindowText), QColor(Qt::yellow));

        auto* backdrop = launcher.findChild<QWidget*>(QStringLiteral("Backdrop1"));
        QVERIFY(backdrop);
        launcher.show();
        QVERIFY(QTest::qWaitForWindowExposed(&launcher));
        // The backdrop must fill the launcher after showing and again after a resize, so it has to
        // follow the window's size.
        QCOMPARE(backdrop->geometry(), launcher.rect());
        // With 256 rows the gradient from full blue to black loses one level per row: row y has
        // blue 255 - y, which gives the checks below exact values.
        launcher.resize(512, 256);
        QCOMPARE(backdrop->geometry(), QRect(0, 0, 512, 256));

        // Blue at the top, black at the bottom, and only the gradient where
        // a picture would be.
        const QImage shown = launcher.grab().toImage();
        // The last column is used because the title lines start at x 8, and their letters would
        // spoil a reading near the left edge.
        QCOMPARE(shown.pixelColor(511, 0), QColor(0, 0, 255));
        QCOMPARE(shown.pixelColor(511, 255), QColor(0, 0, 0));
        // The picture's label starts at (368, 8), so this point lies 16 pixels inside the place of
        // a larger picture. With no file the gradient must show through: row 24 has blue 231.
        QCOMPARE(shown.pixelColor(384, 24), QColor(0, 0, 255 - 24));
    }

    void pictureOnlyWhenItsFileExists()
    {
        {
            TForm1 launcher(MissingPicture(*home_));
            auto* picture = launcher.findChild<QLabel*>(QStringLiteral("GIFImage1"));
            QVERIFY(picture);
            QVERIFY(picture->pixmap().isNull());
        }
        const fs::path file = home_->Root() / "Dustrel.gif";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the launcher reads it.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(kOnePixelGif), sizeof kOnePixelGif);
        TForm1 launcher(QString::fromStdString(file.string()));
        auto* picture = launcher.findChild<QLabel*>(QStringLiteral("GIFImage1"));
        QCOMPARE(picture->pixmap().size(), QSize(1, 1));
        // The label takes the picture's own size, here 1 by 1, at its fixed corner.
        QCOMPARE(picture->geometry(), QRect(368, 8, 1, 1));
    }

    // However the wizard ends before the installation, the launcher frees it
    // and closes; its timer ticks once.
    void wizardEndsTheLauncher_data()
    {
        // The value, not the row's name, steers the test: the callback compares it to choose what
        // the user does.
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << u"Cancel"_qs;
        QTest::newRow("Esc on Welcome") << u"Esc"_qs;
        QTest::newRow("installation done") << u"Install"_qs;
        QTest::newRow("installation failed, then Cancel") << u"Failed"_qs;
    }
    void wizardEndsTheLauncher()
    {
        QFETCH(QString, how);
        fs::create_directories(home_->Root() / "dist");
        std::ofstream(home_->Root() / "dist/setup") << "setup";
        // Without the program's source the copy fails.
        const char* sources[] = {"Dustrel.ex_", "License.tx_", "Dustrel.hl_", "Dustrel.cn_"};
        // Dustrel.ex_ is written for the "Install" row alone. The "Failed" row needs the gap; the
        // Cancel and Esc rows end before any copying, so it does not matter to them.
        for (const char* source : sources)
            if (how == u"Install" || std::string(source) != "Dustrel.ex_")
                std::ofstream(home_->Root() / "dist" / source) << source;
        TForm1 launcher(MissingPicture(*home_));
        // A QPointer turns null when its object is destroyed, which is how the end of the test
        // sees that the wizard was freed.
        QPointer<TForm2> wizard = new TForm2(&launcher);
        // Makes the wizard take its files from this dist folder instead of the folder of the test
        // program.
        wizard->SetSetupProgramFile((home_->Root() / "dist/setup").string());
        launcher.Form2 = wizard;
        auto* timer = launcher.findChild<QTimer*>(QStringLiteral("Timer1"));
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 500);
        QVERIFY(!wizard->isVisible());

        bool wasModal = false;
        // Set up before the launcher is shown; it runs once the timer has opened the wizard,
        // inside the wizard's modal loop.
        testsupport::WhenModalOpens<TForm2>([&](TForm2* shown) {
            // Kept in a flag and checked later, because a failing QVERIFY in here would leave just
            // the callback, with the wizard still open.
            wasModal = shown == wizard && launcher.isVisible();
            auto* next = shown->findChild<QPushButton*>(QStringLiteral("btnNext"));
            if (how == u"Esc")
                QTest::keyClick(shown->focusWidget(), Qt::Key_Escape);
            else if (how == u"Cancel")
                shown->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
            if (how == u"Failed") {
                // The error box, then Cancel, the way out it leaves.
                testsupport::WhenModalOpens<QMessageBox>([shown](QMessageBox* box) {
                    box->button(QMessageBox::Ok)->click();
                    // Cancel is clicked in a later turn of the event loop, after the box has been
                    // answered and the wizard has control again. With the wizard as context, the
                    // call is dropped if the wizard is gone by then.
                    QTimer::singleShot(0, shown, [shown] {
                        shown->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
                    });
                });
            }
            // The first two clicks lead to Directory and Ready; the third starts the installation.
            if (how == u"Install" || how == u"Failed")
                for (int click = 0; click < 3; ++click)
                    next->click();
        });
        launcher.show();
        QTRY_VERIFY_WITH_TIMEOUT(!launcher.isVisible(), 10000);
        QVERIFY(wasModal);
        // The launcher, the wizard's parent, is still alive here, so the wizard was freed on
        // purpose and not by its parent's destructor.
        QVERIFY(wizard.isNull());
        QVERIFY(!timer->isActive());
        const bool installed = fs::exists(home_->DataHome() / "applications/Dustrel/Dustrel.desktop");
        // Compared in both directions: the menu entry must exist after "Install" and must be
        // absent after the other three endings.
        QCOMPARE(installed, how == u"Install");
        platform::DeletePendingProgramFiles();
    }

private:
    std::unique_ptr<testsupport::TestHome> home_;
};

QTEST_MAIN(LauncherTest)
#include "tst_Launcher.moc"
