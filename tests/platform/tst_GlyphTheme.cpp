// The toolbar glyphs under icon themes that have them and themes that have
// not: the icon chosen is the one the icon loader's own answer gives, also
// where the loader is never asked.

#include "platform/gui/Artwork.h"
#include "platform/gui/ThemeIconFiles.h"
#include "tests/support/TestHome.h"
#include "tests/support/TestTree.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QProcess>
#include <QtTest>

#include <filesystem>
#include <thread>

namespace {

constexpr platform::Glyph kFirst = platform::Glyph::Setup;
constexpr platform::Glyph kLast = platform::Glyph::BrowseFile;

// The freedesktop names of the glyphs that have one.
const char* ThemeName(platform::Glyph glyph)
{
    switch (glyph) {
    case platform::Glyph::Delete: return "edit-delete";
    case platform::Glyph::Add: return "document-new";
    case platform::Glyph::LargeIcons: return "view-list-icons";
    case platform::Glyph::List: return "view-list-text";
    case platform::Glyph::Details: return "view-list-details";
    case platform::Glyph::Exit: return "application-exit";
    case platform::Glyph::BrowseFolder: return "folder-open";
    case platform::Glyph::BrowseFile: return "document-open";
    default: return nullptr;
    }
}

void WriteIcon(const QString& path, QColor colour)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "PNG"));
}

// Sets the file's time of last change this many seconds from now.
void SetModified(const QString& path, int seconds)
{
    namespace fs = std::filesystem;
    fs::last_write_time(path.toStdString(), fs::file_time_type::clock::now() + std::chrono::seconds(seconds));
}

void MakeIconCache(const QString& folder)
{
    QProcess tool;
    tool.start(QStringLiteral("gtk-update-icon-cache"), {QStringLiteral("--force"), QStringLiteral("--quiet"), folder});
    QVERIFY2(tool.waitForFinished(60000), "gtk-update-icon-cache did not run");
    QCOMPARE(tool.exitCode(), 0);
    QVERIFY(QFile::exists(folder + QStringLiteral("/icon-theme.cache")));
}

void WriteIndex(const QString& folder, const QByteArray& extra)
{
    QDir().mkpath(folder);
    QFile index(folder + QStringLiteral("/index.theme"));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=Test\n" + extra
                + "Directories=16x16/actions,16x16/apps\n\n"
                  "[16x16/actions]\nSize=16\nType=Fixed\n\n"
                  "[16x16/apps]\nSize=16\nType=Fixed\n");
}

} // namespace

class TestGlyphTheme : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        systemPaths_ = QIcon::themeSearchPaths();
        systemFallbackPaths_ = QIcon::fallbackSearchPaths();
        const QString root = QString::fromStdString(themes_.Str());
        // Two glyphs' icons.
        WriteIndex(root + u"/glyphs", "");
        WriteIcon(root + u"/glyphs/16x16/actions/edit-delete.png", Qt::red);
        WriteIcon(root + u"/glyphs/16x16/apps/application-exit.png", Qt::green);
        // Only what it inherits.
        WriteIndex(root + u"/inheriting", "Inherits=plain,glyphs\n");
        // A shorter name the loader falls back to.
        WriteIndex(root + u"/shorter", "");
        WriteIcon(root + u"/shorter/16x16/actions/edit.png", Qt::blue);
        // Icons, none of them a glyph's; one only starts like one.
        WriteIndex(root + u"/plain", "");
        WriteIcon(root + u"/plain/16x16/apps/some-program.png", Qt::yellow);
        WriteIcon(root + u"/plain/16x16/apps/editor.png", Qt::yellow);
        // Icon caches: one that knows a glyph; one the loader believes,
        // newer than every folder, that does not know a glyph's file added
        // after it was made; one older than a glyph's file.
        WriteIndex(root + u"/cached", "");
        WriteIcon(root + u"/cached/16x16/actions/document-open.png", Qt::magenta);
        MakeIconCache(root + u"/cached");
        for (const char* theme : {"believed", "stale"}) {
            const QString folder = root + u'/' + QLatin1String(theme);
            WriteIndex(folder, "");
            WriteIcon(folder + u"/16x16/actions/some-action.png", Qt::gray);
            MakeIconCache(folder);
            WriteIcon(folder + u"/16x16/actions/edit-delete.png", Qt::darkRed);
            SetModified(folder + u"/icon-theme.cache", QLatin1String(theme) == u"believed" ? 3600 : -3600);
        }
        QDir().mkpath(root + u"/pixmaps");
        // Outside any theme.
        QDir().mkpath(root + u"/unthemed");
        WriteIcon(root + u"/unthemed/folder-open.png", Qt::cyan);
    }

    void chosenAsTheLoaderWouldChoose_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("ownThemes");
        QTest::addColumn<QString>("fallbackFolder");
        QTest::addColumn<int>("mayHave"); // 1 yes, 0 no, -1 not known here
        // How many glyphs the loader finds, where known.
        QTest::addColumn<int>("themedCount");
        QTest::newRow("theme with two glyphs") << QStringLiteral("glyphs") << true << QStringLiteral("pixmaps") << 1 << 2;
        QTest::newRow("inherited glyphs") << QStringLiteral("inheriting") << true << QStringLiteral("pixmaps") << 1 << 2;
        QTest::newRow("a shorter name") << QStringLiteral("shorter") << true << QStringLiteral("pixmaps") << 1 << 0;
        QTest::newRow("no glyph") << QStringLiteral("plain") << true << QStringLiteral("pixmaps") << 0 << 0;
        QTest::newRow("a cache that knows a glyph") << QStringLiteral("cached") << true << QStringLiteral("pixmaps") << 1 << 1;
        QTest::newRow("a believed cache without a glyph's file")
            << QStringLiteral("believed") << true << QStringLiteral("pixmaps") << 0 << 0;
        QTest::newRow("a stale cache") << QStringLiteral("stale") << true << QStringLiteral("pixmaps") << 1 << 1;
        QTest::newRow("an icon outside the themes") << QStringLiteral("plain") << true << QStringLiteral("unthemed") << 1 << 1;
        QTest::newRow("no such theme") << QStringLiteral("absent") << true << QStringLiteral("pixmaps") << 0 << 0;
        // The machine's own themes, as they are.
        QTest::newRow("system hicolor") << QStringLiteral("hicolor") << false << QString() << -1 << -1;
        QTest::newRow("system Adwaita") << QStringLiteral("Adwaita") << false << QString() << -1 << -1;
    }

    void chosenAsTheLoaderWouldChoose()
    {
        QFETCH(QString, theme);
        QFETCH(bool, ownThemes);
        QFETCH(QString, fallbackFolder);
        QFETCH(int, mayHave);
        QFETCH(int, themedCount);
        const QString root = QString::fromStdString(themes_.Str());
        QIcon::setThemeSearchPaths(ownThemes ? QStringList{root} : systemPaths_);
        QIcon::setFallbackSearchPaths(ownThemes ? QStringList{root + u'/' + fallbackFolder} : systemFallbackPaths_);
        QIcon::setThemeName(theme);
        QIcon::setFallbackThemeName(theme);
        int themedGlyphs = 0;
        // Chosen first, before the loader has been asked about this theme.
        QList<QIcon> chosen;
        for (int g = int(kFirst); g <= int(kLast); ++g)
            chosen << platform::ToolbarGlyph(platform::Glyph(g));
        for (int g = int(kFirst); g <= int(kLast); ++g) {
            const auto glyph = platform::Glyph(g);
            const char* name = ThemeName(glyph);
            const bool themed = name && QIcon::hasThemeIcon(QLatin1String(name));
            const QIcon loaders = themed ? QIcon::fromTheme(QLatin1String(name)) : platform::OwnGlyph(glyph);
            const QIcon& icon = chosen[g];
            QCOMPARE(icon.name(), loaders.name());
            if (themed)
                QCOMPARE(icon.cacheKey(), loaders.cacheKey());
            for (int size : {16, 32})
                QCOMPARE(icon.pixmap(size).toImage(), loaders.pixmap(size).toImage());
            themedGlyphs += themed ? 1 : 0;
        }
        if (themedCount >= 0)
            QCOMPARE(themedGlyphs, themedCount);
        if (mayHave >= 0)
            QCOMPARE(platform::ThemeMayHaveGlyphs(), mayHave == 1);
        // A "no" is certain, for the image list's names too.
        for (const char* name : {"folder", "drive-harddisk", "application-x-ms-shortcut", "edit-delete",
                                 "document-open", "folder-open", "application-exit"}) {
            const QString icon = QLatin1String(name);
            if (!platform::ThemeMayHaveIcon({icon}))
                QVERIFY2(!QIcon::hasThemeIcon(icon), name);
        }
    }

    // A desktop whose platform theme may bring a loader of its own: never
    // told "none" from the files.
    void desktopsWithALoaderOfTheirOwnAreAsked_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("mayHave");
        QTest::newRow("KDE") << QByteArray("XDG_CURRENT_DESKTOP") << QByteArray("KDE") << true;
        QTest::newRow("LXQt") << QByteArray("XDG_CURRENT_DESKTOP") << QByteArray("LXQt") << true;
        QTest::newRow("an unknown desktop") << QByteArray("XDG_CURRENT_DESKTOP") << QByteArray("Deepin") << true;
        QTest::newRow("a theme plugin") << QByteArray("QT_QPA_PLATFORMTHEME") << QByteArray("qt6ct") << true;
        QTest::newRow("an unknown part beside GNOME")
            << QByteArray("XDG_CURRENT_DESKTOP") << QByteArray("ubuntu:GNOME") << true;
        QTest::newRow("GNOME") << QByteArray("XDG_CURRENT_DESKTOP") << QByteArray("GNOME") << false;
        QTest::newRow("Xfce") << QByteArray("XDG_CURRENT_DESKTOP") << QByteArray("XFCE") << false;
        QTest::newRow("Qt's gtk3 theme") << QByteArray("QT_QPA_PLATFORMTHEME") << QByteArray("gtk3") << false;
    }

    void desktopsWithALoaderOfTheirOwnAreAsked()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        QFETCH(bool, mayHave);
        const QString root = QString::fromStdString(themes_.Str());
        QIcon::setThemeSearchPaths({root});
        QIcon::setFallbackSearchPaths({root + QStringLiteral("/pixmaps")});
        QIcon::setThemeName(QStringLiteral("plain"));
        QIcon::setFallbackThemeName(QStringLiteral("plain"));
        QVERIFY(!platform::ThemeMayHaveGlyphs());
        qputenv(variable.constData(), value);
        const bool asked = platform::ThemeMayHaveGlyphs();
        qunsetenv(variable.constData());
        QCOMPARE(asked, mayHave);
    }

    // Told on another thread while the GUI thread builds the windows: the
    // answer is the one the GUI thread works out itself, before it is told
    // and after, and it is worked out again once the themes change.
    void answeredAsideAsAtOnce()
    {
        const QString root = QString::fromStdString(themes_.Str());
        QIcon::setThemeSearchPaths({root});
        QIcon::setFallbackSearchPaths({root + QStringLiteral("/pixmaps")});
        QIcon::setThemeName(QStringLiteral("glyphs"));
        QIcon::setFallbackThemeName(QStringLiteral("glyphs"));
        const QStringList folder{QStringLiteral("folder")};
        const bool folderHere = platform::ThemeMayHaveIcon(platform::CurrentIconThemeSettings(), folder);
        platform::ExpectThemeAnswersAside({platform::GlyphThemeNames(), folder});
        QVERIFY(platform::ThemeMayHaveGlyphs());
        std::thread answerer([] { platform::AnswerThemeAside(); });
        answerer.join();
        QVERIFY(platform::ThemeMayHaveGlyphs());
        QCOMPARE(platform::ThemeMayHaveIcon(folder), folderHere);
        QCOMPARE(platform::ToolbarGlyph(platform::Glyph::Delete).cacheKey(),
                 QIcon::fromTheme(QStringLiteral("edit-delete")).cacheKey());

        QIcon::setThemeName(QStringLiteral("plain"));
        QIcon::setFallbackThemeName(QStringLiteral("plain"));
        QVERIFY(!platform::ThemeMayHaveGlyphs());
        QCOMPARE(platform::ToolbarGlyph(platform::Glyph::Delete).pixmap(16).toImage(),
                 platform::OwnGlyph(platform::Glyph::Delete).pixmap(16).toImage());
        QVERIFY(!QIcon::hasThemeIcon(QStringLiteral("edit-delete")));
    }

private:
    testsupport::TestHome home_;
    testsupport::TempDir themes_;
    QStringList systemPaths_;
    QStringList systemFallbackPaths_;
};

int main(int argc, char** argv)
{
    // Qt's own platform theme and icon loader, whatever desktop runs the test.
    qunsetenv("XDG_CURRENT_DESKTOP");
    qunsetenv("QT_QPA_PLATFORMTHEME");
    QApplication app(argc, argv);
    TestGlyphTheme test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_GlyphTheme.moc"
