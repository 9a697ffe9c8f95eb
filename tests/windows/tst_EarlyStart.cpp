// The program's start with its early thread, as the program runs it: the
// windows show the program icon read beside them, and the icon waits for
// pictures that are still being read.

#include "main_program/windows/EarlyStart.h"
#include "main_program/windows/Program.h"
#include "main_program/windows/main.h"

#include "platform/gui/Artwork.h"

#include "tests/support/TestHome.h"

#include <QApplication>
#include <QTest>

#include <future>
#include <optional>
#include <vector>

namespace {

constexpr int kSizes[] = {16, 32, 48, 256};

// Whether `icon` holds exactly the pictures of program icon `index`.
bool HoldsProgramPictures(const QIcon& icon, int index)
{
    if (icon.availableSizes() != QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {256, 256}})
        return false;
    for (int size : kSizes) {
        const QImage file = QImage(platform::ProgramIconFile(index, size)).convertToFormat(QImage::Format_ARGB32);
        if (icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32) != file)
            return false;
    }
    return true;
}

} // namespace

class EarlyStartTest : public QObject {
    Q_OBJECT

private slots:
    void init() { home_.emplace(); }
    void cleanup() { home_.reset(); }

    void windowsShowTheIconReadBeside();
    void iconWaitsForPicturesStillBeingRead();

private:
    std::optional<testsupport::TestHome> home_;
};

void EarlyStartTest::windowsShowTheIconReadBeside()
{
    dustrel::EarlyStart early([] { return platform::ProgramFileState::NoTrailer; });
    dustrel::SetUpApplication(early);
    dustrel::ProgramForms forms(dustrel::StartUpOptionsOf({"Dustrel"}, early));
    dustrel::TForm1& form = forms.Form1();
    QCOMPARE(form.ShowMainWindow(), dustrel::StartOutcome::RunMessageLoop);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(HoldsProgramPictures(form.windowIcon(), 0));
    QVERIFY(HoldsProgramPictures(QApplication::windowIcon(), 0));
    QCOMPARE(form.windowIcon().cacheKey(), platform::ProgramIcon(0).cacheKey());

    // Once made, the icon stays: pictures offered later are not waited for.
    std::promise<std::vector<QImage>> never;
    platform::UseProgramIconPictures(0, never.get_future().share());
    QCOMPARE(platform::ProgramIcon(0).cacheKey(), form.windowIcon().cacheKey());
    form.close();
}

void EarlyStartTest::iconWaitsForPicturesStillBeingRead()
{
    std::promise<std::vector<QImage>> read;
    platform::UseProgramIconPictures(1, read.get_future().share());
    // Made before its pictures are there; a window given it asks whether it
    // is null at once, which needs no picture.
    const QIcon icon = platform::ProgramIcon(1);
    QVERIFY(!icon.isNull());
    read.set_value(platform::ReadProgramIconPictures(1));
    QVERIFY(HoldsProgramPictures(icon, 1));
    QVERIFY(!HoldsProgramPictures(icon, 0));
    QCOMPARE(platform::ProgramIcon(1).cacheKey(), icon.cacheKey());
}

QTEST_MAIN(EarlyStartTest)
#include "tst_EarlyStart.moc"
