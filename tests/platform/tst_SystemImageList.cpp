// The system image list: an index per distinct icon, found by a file's name
// alone and cached by extension; fixed indexes for the folder, the drive,
// the shortcut and the fallback.

#include "platform/gui/SystemImageList.h"
#include "tests/support/Files.h"
#include "tests/support/TestHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <string>

using platform::SystemImageList;
using testsupport::WriteBytes;

namespace {

// Set by initTestCase; before that, At would give a path relative to the working directory. The
// data functions may use At because Qt Test runs them after initTestCase.
std::filesystem::path root;

std::string At(const char* relative)
{
    return (root / relative).string();
}

void WritePng(const QString& path, int size, QColor color)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(color);
    QVERIFY(image.save(path, "PNG"));
}

// A small icon theme of our own, so the outcome does not depend on the
// themes that the machine has installed.
void MakeTheme(const QString& base)
{
    QDir().mkpath(base + QStringLiteral("/dusttest"));
    QFile index(base + QStringLiteral("/dusttest/index.theme"));
    QVERIFY(index.open(QIODevice::WriteOnly));
    // Qt finds the theme by its folder name, dusttest, not by the Name entry. A folder of icons
    // counts if Directories lists it and a section of that name gives its size.
    index.write("[Icon Theme]\nName=Dust test\nDirectories=16x16/mimetypes,32x32/mimetypes\n\n"
                "[16x16/mimetypes]\nSize=16\nContext=MimeTypes\nType=Fixed\n\n"
                "[32x32/mimetypes]\nSize=32\nContext=MimeTypes\nType=Fixed\n");
    index.close();
    // One flat colour per icon lets a test tell from a single pixel which icon it got.
    const struct {
        const char* name;
        QColor color;
    } icons[] = {{"text-plain", Qt::white}, {"image-png", Qt::blue}, {"text-x-generic", Qt::gray}};
    for (const auto& icon : icons) {
        for (int size : {16, 32})
            WritePng(
                QStringLiteral("%1/dusttest/%2x%2/mimetypes/%3.png").arg(base).arg(size).arg(QLatin1String(icon.name)),
                size, icon.color);
    }
}

} // namespace

// The theme and the folder tree are built once in initTestCase, and the tests share them and the
// one SystemImageList, which grows as queries meet new icons. So the tests compare indexes with
// each other or with the fixed constants, not with numbers written down. A test that changes the
// theme has to call Reset, and has to put the theme back before it ends.
class TestSystemImageList : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The process id keeps test runs going on at the same time out of each other's folder.
        root = std::filesystem::temp_directory_path() / ("imagelist-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "tree/.cache");
        std::filesystem::create_directories(root / "tree/sub.d");
        MakeTheme(QString::fromStdString((root / "icons").string()));
        // The search paths are replaced, not added to, and the fallback paths are emptied too: an
        // icon installed on the machine could otherwise decide an index.
        QIcon::setThemeSearchPaths({QString::fromStdString((root / "icons").string())});
        QIcon::setFallbackSearchPaths({});
        QIcon::setThemeName(QStringLiteral("dusttest"));
        // Comes after the theme is set, so that nothing looked up under another theme stays in the
        // list.
        SystemImageList::Instance().Reset();
    }

    void cleanupTestCase()
    {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // The tests create none of these paths, so the index has to come from the name alone.
    void sameExtensionSameIndex_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("case of the extension") << "/gone/A.TXT"
                                               << "/elsewhere/b.txt";
        QTest::newRow("only the last extension counts") << "/x/notes.tar.txt"
                                                        << "/x/y.Txt";
        QTest::newRow("a folder's dots do not count") << "/a.b/c.png"
                                                      << "/q/r.PNG";
        QTest::newRow("shortcuts in any case") << "/d/Old.LNK"
                                               << "/d/new.lnk";
    }

    void sameExtensionSameIndex()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        const int a = platform::ShellIconIndex(first.toStdString());
        QCOMPARE(platform::ShellIconIndex(second.toStdString()), a);
        // Two unknown extensions would be equal as well, both at the fallback, so equality alone
        // proves too little.
        QVERIFY(a != SystemImageList::kFallbackIndex);
    }

    void distinctIconsGetDistinctIndexes()
    {
        const int text = platform::ShellIconIndex("/t/a.txt");
        const int png = platform::ShellIconIndex("/t/a.png");
        QVERIFY(text != png);
        QCOMPARE(platform::ShellIconIndex("/t/a.lnk"), SystemImageList::kShortcutIndex);
        // Two extensions of one MIME type share its icon.
        QCOMPARE(platform::ShellIconIndex("/t/a.asc"), text);
        // Pixel (8, 8) lies in the middle of the 16 pixel image. Blue is what MakeTheme gave
        // image-png, so the index leads to the right picture and not just to a distinct one.
        QCOMPARE(SystemImageList::Instance().Small(png).toImage().pixelColor(8, 8), QColor(Qt::blue));
    }

    // The folder rows name folders that initTestCase made. A path such as gone/ has no folder
    // behind it and expects the fallback, so a separator at the end is not enough. The last rows
    // cover an empty extension, as in "y.", and one of 36 letters.
    void fixedIndexes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("index");
        QTest::newRow("a folder") << QString::fromStdString(At("tree")) << SystemImageList::kFolderIndex;
        QTest::newRow("a folder with the separator")
            << QString::fromStdString(At("tree/")) << SystemImageList::kFolderIndex;
        QTest::newRow("a hidden folder") << QString::fromStdString(At("tree/.cache")) << SystemImageList::kFolderIndex;
        QTest::newRow("a folder with an extension, given with the separator")
            << QString::fromStdString(At("tree/sub.d/")) << SystemImageList::kFolderIndex;
        QTest::newRow("the root") << "/" << SystemImageList::kDriveIndex;
        QTest::newRow("the root, written twice") << "//" << SystemImageList::kDriveIndex;
        QTest::newRow("a path that does not exist")
            << QString::fromStdString(At("tree/nothing")) << SystemImageList::kFallbackIndex;
        QTest::newRow("a folder that does not exist")
            << QString::fromStdString(At("gone/")) << SystemImageList::kFallbackIndex;
        QTest::newRow("empty") << "" << SystemImageList::kFallbackIndex;
        QTest::newRow("an extension no type has") << "/x/y.zqzqzq" << SystemImageList::kFallbackIndex;
        QTest::newRow("a bare dot") << "/x/y." << SystemImageList::kFallbackIndex;
        QTest::newRow("a long extension no type has")
            << "/x/y.abcdefghijklmnopqrstuvwxyzabcdefghij" << SystemImageList::kFallbackIndex;
    }

    void fixedIndexes()
    {
        QFETCH(QString, path);
        QFETCH(int, index);
        QCOMPARE(platform::ShellIconIndex(path.toStdString()), index);
    }

    // A mount point is a folder as well, so the drive index has to win over the folder index.
    void mountRootIsADrive()
    {
        // /proc is a mount point wherever the tests run.
        QCOMPARE(platform::ShellIconIndex("/proc"), SystemImageList::kDriveIndex);
    }

    // Name and content are made to contradict each other, and the result is compared with that of
    // a path under /none, which the test does not create.
    void nameDecidesNotContent()
    {
        // A text file named .png and PNG bytes named .txt: the name wins.
        const std::string fakePng = At("tree/fake.png");
        const std::string fakeText = At("tree/fake.txt");
        WriteBytes(fakePng, "plain words, no picture\n");
        WriteBytes(fakeText, "\x89PNG\r\n\x1a\n");
        QCOMPARE(platform::ShellIconIndex(fakePng), platform::ShellIconIndex("/none/x.png"));
        QCOMPARE(platform::ShellIconIndex(fakeText), platform::ShellIconIndex("/none/x.txt"));
        // A file with no extension: the MIME type its name gives.
        const std::string makefile = At("tree/Makefile");
        WriteBytes(makefile, "\x89PNG\r\n\x1a\n");
        // The bytes begin like a PNG and the name has no extension, so a look at the content would
        // give the index of x.png.
        const int bare = platform::ShellIconIndex(makefile);
        QVERIFY(bare != SystemImageList::kFallbackIndex);
        QVERIFY(bare != platform::ShellIconIndex("/none/x.png"));
    }

    void rawBytePathsAreAccepted()
    {
        // Not UTF-8: a Latin-1 name as an old file system may hand it over.
        QCOMPARE(platform::ShellIconIndex("/x/caf\xe9.txt"), platform::ShellIconIndex("/x/a.txt"));
        // Here the odd byte is inside the extension, so no type matches. The escape ends before
        // the x, which is no hex digit.
        QCOMPARE(platform::ShellIconIndex("/x/a.t\xe9xt"), SystemImageList::kFallbackIndex);
    }

    void everyIndexHasBothSizes()
    {
        SystemImageList& list = SystemImageList::Instance();
        // Entries that the queries of earlier tests added are covered too.
        for (int i = 0; i < list.Count(); ++i) {
            QCOMPARE(list.Small(i).size(), QSize(16, 16));
            QCOMPARE(list.Large(i).size(), QSize(32, 32));
        }
        // The numbers just outside the range, -1 and Count(), must give an icon and not a null
        // one.
        QVERIFY(!list.Icon(-1).isNull());
        QVERIFY(!list.Icon(list.Count()).isNull());
    }

    void callbackAnswersLikeTheQuery()
    {
        const auto lookup = platform::ShellIconLookup();
        QCOMPARE(lookup("/z/a.png"), platform::ShellIconIndex("/z/a.png"));
        QCOMPARE(lookup("/"), SystemImageList::kDriveIndex);
    }

    // A theme that does not exist leaves the four fixed entries: folder, drive, shortcut and
    // fallback. Reset has to follow the change of theme, or the list could answer from the old
    // one. A .txt file then drops to the fallback, while the shortcut and the folder keep their
    // indexes.
    void withoutAThemeOurArtworkServes()
    {
        QIcon::setThemeName(QStringLiteral("no-such-theme"));
        SystemImageList& list = SystemImageList::Instance();
        list.Reset();
        QCOMPARE(list.Count(), 4);
        for (int i = 0; i < list.Count(); ++i) {
            QVERIFY(!list.Small(i).isNull());
            QVERIFY(!list.Large(i).isNull());
        }
        QCOMPARE(platform::ShellIconIndex("/x/a.txt"), SystemImageList::kFallbackIndex);
        QCOMPARE(platform::ShellIconIndex("/x/a.lnk"), SystemImageList::kShortcutIndex);
        QCOMPARE(platform::ShellIconIndex(At("tree")), SystemImageList::kFolderIndex);
        // Theme and list are shared by the whole run, so both are put back.
        QIcon::setThemeName(QStringLiteral("dusttest"));
        list.Reset();
    }
};

int main(int argc, char** argv)
{
    testsupport::TestHome home;
    QApplication app(argc, argv);
    TestSystemImageList test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SystemImageList.moc"
