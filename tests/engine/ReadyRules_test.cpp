// The ready-made rules on a tree laid out like a real home: what each one
// finds there through the sweep run, its five texts, which are offered, and
// a count that stops when asked.

#include "main_program/engine/ReadyRules.h"

#include "tests/support/TestHome.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using dustrel::kReadyRules;
using dustrel::ReadyRuleFolders;
using dustrel::SweepRule;
using testsupport::LocalDayAt;
using testsupport::MakeFile;
using testsupport::SetModified;

// A file of `size` bytes below root, last written `days` days ago.
void Aged(const fs::path& root, const std::string& relative, int days, std::uintmax_t size = 10)
{
    MakeFile(root / relative, size);
    ASSERT_TRUE(SetModified(root / relative, LocalDayAt(-days, 12)));
}

std::size_t IndexOf(std::string_view title)
{
    for (std::size_t i = 0; i < dustrel::kReadyRuleCount; ++i)
        if (kReadyRules[i].title == title)
            return i;
    ADD_FAILURE() << "no ready-made rule " << title;
    return 0;
}

class ReadyRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = testHome.Home();
        tmp = testHome.Root() / "tmp";
        varTmp = testHome.Root() / "var-tmp";
        fs::create_directories(tmp);
        fs::create_directories(varTmp);
        // A download folder under another name, as a localised desktop
        // writes it; the English name beside it is not the user's.
        testsupport::WriteFile(testHome.ConfigHome() / "user-dirs.dirs",
                               "# written by xdg-user-dirs-update\n"
                               "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                               "XDG_DOWNLOAD_DIR=\"$HOME/T\xC3\xA9l\xC3\xA9\x63hargements\"\n");
        download = home / "T\xC3\xA9l\xC3\xA9\x63hargements";
        fs::create_directories(download);
        folders = ReadyRuleFolders::OfUser();
        folders.tmp = tmp.string();
        folders.varTmp = varTmp.string();
    }

    // What the rule finds, as paths relative to the test's root.
    std::set<std::string> Finds(std::size_t index, dustrel::RuleFinds* finds = nullptr)
    {
        std::vector<std::string> paths;
        const std::atomic<bool> stop{false};
        const dustrel::RuleFinds counted =
            dustrel::CountRuleFinds(dustrel::ReadyRuleTexts(kReadyRules[index], folders), stop, {}, &paths);
        if (finds)
            *finds = counted;
        std::set<std::string> relative;
        for (const std::string& path : paths)
            relative.insert(fs::path(path).lexically_relative(testHome.Root()).string());
        EXPECT_EQ(counted.files, static_cast<std::int64_t>(paths.size()));
        return relative;
    }

    testsupport::TestHome testHome;
    fs::path home, tmp, varTmp, download;
    ReadyRuleFolders folders;
};

TEST_F(ReadyRules, EachFindsWhatItPromisesInALivedInHome)
{
    // Thumbnails and the cache (a hidden folder itself, walked as a
    // location; its own hidden folders are not entered).
    const fs::path cache = testHome.Root() / "home/.cache";
    Aged(cache, "thumbnails/normal/0a1b.png", 100);
    Aged(cache, "thumbnails/large/2c3d.png", 200);
    Aged(cache, "thumbnails/fail/gnome-thumbnail-factory/4e5f.png", 95);
    Aged(cache, "thumbnails/normal/recent.png", 90);
    Aged(cache, "mozilla/firefox/abc.default/cache2/entries/9F8E", 181);
    Aged(cache, "fontconfig/1234-le64.cache-7", 400);
    Aged(cache, "pip/http/fresh", 179);
    Aged(cache, ".hidden-tool/old", 400);
    // Downloads.
    Aged(download, "big.iso.part", 8);
    Aged(download, "film.mkv.crdownload", 30);
    Aged(download, "page.html.download", 9);
    Aged(download, "sub/album.zip.part", 20);
    Aged(download, "today.iso.part", 1);
    Aged(download, "finished.iso", 30);
    Aged(home, "Downloads/other.part", 30);
    // Backups, dumps, compiled Python, the old session log.
    Aged(home, "notes.txt~", 40);
    Aged(home, "src/project/main.c~", 31);
    Aged(home, "recent.txt~", 30);
    Aged(home, ".config/app/settings~", 60);
    Aged(home, "core", 2);
    Aged(home, "core.4711", 0);
    Aged(home, "src/core.815", 10);
    Aged(home, "src/project/__pycache__/mod.cpython-311.pyc", 91);
    Aged(home, "src/project/__pycache__/new.cpython-311.pyc", 89);
    Aged(home, ".local/lib/python3.11/site-packages/x/__pycache__/y.cpython-311.pyc", 200);
    Aged(home, ".xsession-errors.old", 3);
    Aged(home, ".xsession-errors", 3);
    // The temp folders.
    Aged(tmp, "old.txt", 11);
    Aged(tmp, "build-1/obj/a.o", 20);
    Aged(tmp, "new.txt", 10);
    Aged(tmp, ".X11-unix/X0", 50);
    Aged(varTmp, "old.dat", 31);
    Aged(varTmp, "kept.dat", 30);

    const std::map<std::string_view, std::set<std::string>> expected = {
        {"Old thumbnails",
         {"home/.cache/thumbnails/normal/0a1b.png", "home/.cache/thumbnails/large/2c3d.png",
          "home/.cache/thumbnails/fail/gnome-thumbnail-factory/4e5f.png"}},
        {"Old cache files",
         {"home/.cache/thumbnails/large/2c3d.png", "home/.cache/mozilla/firefox/abc.default/cache2/entries/9F8E",
          "home/.cache/fontconfig/1234-le64.cache-7"}},
        {"Unfinished downloads (*.part)",
         {"home/T\xC3\xA9l\xC3\xA9\x63hargements/big.iso.part",
          "home/T\xC3\xA9l\xC3\xA9\x63hargements/sub/album.zip.part"}},
        {"Unfinished downloads (*.crdownload)", {"home/T\xC3\xA9l\xC3\xA9\x63hargements/film.mkv.crdownload"}},
        {"Unfinished downloads (*.download)", {"home/T\xC3\xA9l\xC3\xA9\x63hargements/page.html.download"}},
        {"Editor backups (*~)", {"home/notes.txt~", "home/src/project/main.c~"}},
        {"Core dumps (core)", {"home/core"}},
        {"Core dumps (core.*)", {"home/core.4711"}},
        {"Compiled Python files (*.pyc)", {"home/src/project/__pycache__/mod.cpython-311.pyc"}},
        {"Old files in /tmp", {"tmp/old.txt", "tmp/build-1/obj/a.o"}},
        {"Old files in /var/tmp", {"var-tmp/old.dat"}},
        {"Old session log (.xsession-errors.old)", {"home/.xsession-errors.old"}},
    };
    // Every rule of the table has its case here.
    ASSERT_EQ(expected.size(), dustrel::kReadyRuleCount);
    for (const auto& [title, paths] : expected)
        EXPECT_EQ(Finds(IndexOf(title)), paths) << title;
}

TEST_F(ReadyRules, CountsFilesAndTheirBytes)
{
    Aged(tmp, "a", 11, 1000);
    Aged(tmp, "deep/b", 12, 2345);
    Aged(tmp, "young", 1, 99999);
    dustrel::RuleFinds finds;
    Finds(IndexOf("Old files in /tmp"), &finds);
    EXPECT_EQ(finds, (dustrel::RuleFinds{2, 3345}));
}

TEST_F(ReadyRules, TextsAreTheRuleEditorsOwn)
{
    const std::string h = home.string();
    struct Case {
        std::string_view title;
        SweepRule texts;
    } cases[] = {
        {"Old thumbnails", {h + "/.cache/thumbnails", "*", "> 90 Days", "  ", "Yes"}},
        {"Old cache files", {h + "/.cache", "*", "> 180 Days", "  ", "Yes"}},
        {"Unfinished downloads (*.part)", {download.string(), "*.part", "> 7 Days", "  ", "Yes"}},
        {"Editor backups (*~)", {h, "*~", "> 30 Days", "  ", "Yes"}},
        {"Core dumps (core)", {h, "core", "  ", "  ", " "}},
        {"Core dumps (core.*)", {h, "core.*", "  ", "  ", " "}},
        {"Compiled Python files (*.pyc)", {h, "*.pyc", "> 90 Days", "  ", "Yes"}},
        {"Old files in /tmp", {tmp.string(), "*", "> 10 Days", "  ", "Yes"}},
        {"Old files in /var/tmp", {varTmp.string(), "*", "> 30 Days", "  ", "Yes"}},
        {"Old session log (.xsession-errors.old)", {h, ".xsession-errors.old", "  ", "  ", " "}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dustrel::ReadyRuleTexts(kReadyRules[IndexOf(c.title)], folders), c.texts) << c.title;
    // The user's own folders, unless a test puts them elsewhere.
    const ReadyRuleFolders user = ReadyRuleFolders::OfUser();
    EXPECT_EQ(user.tmp, "/tmp");
    EXPECT_EQ(user.varTmp, "/var/tmp");
    EXPECT_EQ(user.download, download.string());
    EXPECT_EQ(user.cache, h + "/.cache");
}

TEST_F(ReadyRules, OnlyRulesWhoseFolderExistsAreOffered)
{
    const auto offeredTitles = [&] {
        std::vector<std::string_view> titles;
        for (const dustrel::OfferedRule& offered : dustrel::OfferedReadyRules(folders)) {
            EXPECT_EQ(offered.rule, dustrel::ReadyRuleTexts(kReadyRules[offered.index], folders));
            titles.push_back(kReadyRules[offered.index].title);
        }
        return titles;
    };
    // No thumbnails folder yet, and the download folder is a file.
    fs::remove_all(download);
    MakeFile(download);
    std::vector<std::string_view> titles = offeredTitles();
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "Old thumbnails"), 0);
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "Unfinished downloads (*.part)"), 0);
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "Old cache files"), 1);
    EXPECT_EQ(titles.size(), dustrel::kReadyRuleCount - 4);

    // A thumbnails folder behind a link counts, as the walk follows the
    // location's own link.
    fs::create_directories(testHome.Root() / "elsewhere/thumbs");
    fs::create_directory_symlink(testHome.Root() / "elsewhere/thumbs", testHome.Root() / "home/.cache/thumbnails");
    fs::remove(download);
    fs::create_directories(download);
    titles = offeredTitles();
    EXPECT_EQ(titles.size(), dustrel::kReadyRuleCount);
    // And it is walked there.
    Aged(testHome.Root() / "elsewhere/thumbs", "normal/old.png", 91);
    EXPECT_EQ(Finds(IndexOf("Old thumbnails")), std::set<std::string>{"home/.cache/thumbnails/normal/old.png"});
    // In the table's order.
    for (std::size_t i = 0; i < titles.size(); ++i)
        EXPECT_EQ(titles[i], kReadyRules[i].title);

    fs::remove_all(varTmp);
    titles = offeredTitles();
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "Old files in /var/tmp"), 0);
}

TEST_F(ReadyRules, ACountStopsWhenAsked)
{
    // Enough files that the walk yields many times before it is through.
    for (int i = 0; i < 3000; ++i)
        MakeFile(tmp / ("d" + std::to_string(i % 30)) / ("f" + std::to_string(i)));
    const SweepRule rule{tmp.string(), "*", "  ", "  ", "Yes"};

    std::atomic<bool> stop{true};
    EXPECT_EQ(dustrel::CountRuleFinds(rule, stop), (dustrel::RuleFinds{}));

    // Stopped from where the count reports, as the dialog's close does
    // from its own thread: nothing more is walked or examined.
    stop = false;
    int reports = 0;
    EXPECT_EQ(dustrel::CountRuleFinds(rule, stop,
                                      [&](const dustrel::RuleFinds&) {
                                          ++reports;
                                          stop = true;
                                      }),
              (dustrel::RuleFinds{}));
    EXPECT_EQ(reports, 1);

    // From another thread, at any moment: the count returns.
    for (int delayMs : {0, 1, 5}) {
        stop = false;
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            stop = true;
        });
        EXPECT_LE(dustrel::CountRuleFinds(rule, stop).files, 3000);
        stopper.join();
    }

    // Not stopped: all of them.
    stop = false;
    EXPECT_EQ(dustrel::CountRuleFinds(rule, stop).files, 3000);
}

} // namespace
