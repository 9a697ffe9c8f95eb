// Symbolic links that lead nowhere, swept by the real program as broken
// shortcuts are: what --list prints is what find -xtype l finds (a loop
// counting as broken), and a sweep for good, into the trash, its undo and
// trash-restore act on the links alone, never on anything they point at.

#include "main_program/engine/SweepRule.h"
#include "main_program/windows/SettingsStore.h"

#include "tests/support/Files.h"
#include "tests/support/LinkTree.h"
#include "tests/support/Process.h"
#include "tests/support/TestHome.h"
#include "tests/support/TrashTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

const std::string kProgram = std::string(DUSTREL_BIN_DIR) + "/Dustrel";
const std::string kLarge(2000, 'f');

class BrokenLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(home_.Root() / "tree");
        tree_ = fs::canonical(home_.Root() / "tree");
        testsupport::LinkKinds(tree_);
        // The files the links point at are too large for the rule, so that
        // whatever goes is a link.
        testsupport::WriteFile(tree_ / "real.tmp", kLarge);
        testsupport::WriteFile(tree_ / "folder/inner.tmp", kLarge);
        dustrel::StoredSettings settings;
        settings.Confirm = false;
        settings.Recycle = true;
        settings.Rules = {{tree_.string(), "*.tmp", "  ",
                           dustrel::FormatSizeText(dustrel::TFileCompType::fctLessThan, 1,
                                                   dustrel::TSizeUnit::suKBytes),
                           "Yes"}};
        dustrel::WriteSettings(settings, false);
        expected_ = testsupport::FindBrokenLinks(tree_, "*.tmp").Both();
        for (const std::string& link : expected_)
            targets_[link] = fs::read_symlink(link).string();
        // Everything the links are not: the files and links they point at,
        // the links not listed, the folders.
        for (const fs::path& entry : testsupport::TreeOf(tree_))
            if (!expected_.count(entry.string()))
                others_.insert(entry);
    }

    testsupport::ProgramRun Run(std::vector<std::string> arguments, std::vector<std::string> environment = {}) const
    {
        arguments.insert(arguments.begin(), kProgram);
        environment.insert(environment.end(),
                           {"TZ=UTC0", "LC_ALL=C.UTF-8", "XDG_RUNTIME_DIR=" + home_.Root().string(),
                            "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (home_.Root() / "no-bus").string()});
        return testsupport::RunProgram(arguments, {},
                                       {.mergeStderr = true,
                                        .environment = environment,
                                        .unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}});
    }

    // The paths of --list --null, each record's path last (after the size
    // and the time).
    std::map<std::string, std::string> Listed() const
    {
        const testsupport::ProgramRun list = Run({"--list", "--null"});
        EXPECT_EQ(list.status, 0) << list.output;
        std::map<std::string, std::string> records;
        for (std::size_t from = 0, at; (at = list.output.find('\0', from)) != std::string::npos; from = at + 1) {
            const std::string record = list.output.substr(from, at - from);
            const std::size_t path = record.find('\t', record.find('\t') + 1);
            records[record.substr(path + 1)] = record.substr(0, path);
        }
        return records;
    }

    // Every entry but the listed links is there as before, the regular
    // files with their contents.
    void ExpectOthersUntouched() const
    {
        std::set<fs::path> now;
        for (const fs::path& entry : testsupport::TreeOf(tree_))
            if (!expected_.count(entry.string()))
                now.insert(entry);
        EXPECT_EQ(now, others_);
        EXPECT_EQ(testsupport::ReadFile(tree_ / "real.tmp"), kLarge);
        EXPECT_EQ(testsupport::ReadFile(tree_ / "folder/inner.tmp"), kLarge);
        EXPECT_EQ(fs::read_symlink(tree_ / "tofile.tmp"), "real.tmp");
        EXPECT_EQ(fs::read_symlink(tree_ / "chain1"), "chain2");
    }

    void ExpectLinksBack() const
    {
        for (const auto& [link, target] : targets_) {
            ASSERT_TRUE(fs::is_symlink(link)) << link;
            EXPECT_EQ(fs::read_symlink(link).string(), target) << link;
        }
    }

    void ExpectLinksGone() const
    {
        for (const std::string& link : expected_)
            EXPECT_FALSE(fs::exists(fs::symlink_status(link))) << link;
    }

    // The trash holds each listed link, as a link, and trash-list names it.
    void ExpectLinksInTrash() const
    {
        const std::vector<std::string> shown = trashtools::TrashListPaths();
        EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()), expected_)
            << trashtools::RunTool({"trash-list"}).out;
        std::size_t links = 0;
        for (const auto& entry : fs::directory_iterator(home_.DataHome() / "Trash/files")) {
            EXPECT_TRUE(entry.is_symlink()) << entry.path();
            ++links;
        }
        EXPECT_EQ(links, expected_.size());
    }

    testsupport::TestHome home_;
    fs::path tree_;
    std::set<std::string> expected_;
    std::map<std::string, std::string> targets_;
    std::set<fs::path> others_;
};

TEST_F(BrokenLinks, ListShowsWhatFindXtypeFindsWithTheLinksOwnSize)
{
    EXPECT_EQ(expected_.size(), 11u);
    std::set<std::string> paths;
    for (const auto& [path, columns] : Listed()) {
        paths.insert(path);
        // The link's own size: the length of what it holds.
        struct stat st {};
        ASSERT_EQ(lstat(path.c_str(), &st), 0) << path;
        EXPECT_EQ(columns.substr(0, columns.find('\t')), std::to_string(st.st_size)) << path;
    }
    EXPECT_EQ(paths, expected_);
}

TEST_F(BrokenLinks, SweepForGoodRemovesTheLinksAlone)
{
    const testsupport::ProgramRun sweep = Run({"--sweep", "--for-good", "--yes"});
    EXPECT_EQ(sweep.status, 0) << sweep.output;
    ExpectLinksGone();
    ExpectOthersUntouched();
    EXPECT_TRUE(trashtools::TrashListPaths().empty()) << trashtools::RunTool({"trash-list"}).out;
}

TEST_F(BrokenLinks, SweepIntoTheTrashThenTrashRestoreAndUndoBringTheLinksBack)
{
    const testsupport::ProgramRun sweep = Run({"--sweep", "--trash", "--yes"});
    ASSERT_EQ(sweep.status, 0) << sweep.output;
    ExpectLinksGone();
    ExpectOthersUntouched();
    ExpectLinksInTrash();

    // One back with trash-restore, the rest with Undo Delete.
    const std::string one = (tree_ / "loopa.tmp").string();
    ASSERT_TRUE(trashtools::RestoreWithTool(one)) << trashtools::RunTool({"trash-list"}).out;
    EXPECT_TRUE(fs::is_symlink(one));
    const testsupport::ProgramRun undo = Run({"--undo"});
    EXPECT_EQ(undo.status, 0) << undo.output;
    ExpectLinksBack();
    ExpectOthersUntouched();
    EXPECT_TRUE(trashtools::TrashListPaths().empty()) << trashtools::RunTool({"trash-list"}).out;
}

// The log-in sweep, with a window the user never sees: into the trash.
TEST_F(BrokenLinks, UnattendedSweepTrashesTheLinksAlone)
{
    const testsupport::ProgramRun run = Run({"-a"}, {"QT_QPA_PLATFORM=offscreen"});
    EXPECT_EQ(run.status, 0) << run.output;
    ExpectLinksGone();
    ExpectOthersUntouched();
    ExpectLinksInTrash();
}

} // namespace
