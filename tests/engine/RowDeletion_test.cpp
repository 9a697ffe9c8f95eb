// The pass over the selected rows, on real files, into the real trash of the
// test's own home (judged by trash-list) and for good.

#include "main_program/engine/RowDeletion.h"

#include "main_program/engine/SweepRun.h"
#include "main_program/engine/Tscnfile.h"
#include "platform/fileaccess/OpenCheck.h"
#include "platform/files/UserFormat.h"
#include "platform/trash/Trash.h"
#include "tests/support/CasePrinting.h"
#include "tests/support/TestHome.h"
#include "tests/support/TestTree.h"
#include "tests/support/TrashTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using testsupport::PrintTo;

namespace fs = std::filesystem;

// The results list as plain rows, shown in vector order.
class RowList : public dustrel::FoundFileRows {
public:
    // The three constructors differ in how they fill `reach`, which is what the deletion gets
    // besides the path to recognise the listed file. Members are initialised in declaration order,
    // so `path` has taken over the string before a constructor body runs. The bodies must read
    // `path`, as `listed` has been moved from.
    struct Row {
        // Listed as the file stands now: its identity is taken here.
        Row(std::string listed, bool isSelected) : path(std::move(listed)), selected(isSelected)
        {
            // lstat describes a link itself and not its target. If the file is already gone, the
            // identity stays as default-constructed and the row is listed all the same, which the
            // test with a vanished file uses.
            struct stat st {};
            if (lstat(path.c_str(), &st) == 0)
                reach.identity = platform::IdentityOf(st);
        }
        // Listed by the sweep's own open check, below the rule's location
        // `base`.
        Row(std::string listed, const std::string& base) : path(std::move(listed)), selected(true)
        {
            platform::FileOpenChecker check(1);
            // The length in bytes of the location, which must be the beginning of `path`: with
            // "/h/tree" and "/h/tree/sub/b.tmp" it is 7, and "/sub/b.tmp" is the part below the
            // location.
            reach.baseLength = static_cast<std::uint32_t>(base.size());
            // A failed check raises no error here, it only leaves the identity unset. Tests that
            // depend on it therefore assert Known() before they go on.
            const platform::OpenCheckResult opened = check.Check(path, reach.baseLength);
            if (opened.Passed())
                reach.identity = opened.identity;
        }
        // Listed by a sweep run, as the windows take its rows.
        explicit Row(const dustrel::FoundFileRow& found) : path(found.Path), selected(true), reach(found.Reach) {}
        std::string path;
        bool selected = false;
        platform::FileReach reach;
    };

    // The indexes come out ascending, so the order in which the pass asks for paths can be
    // compared with the order of the list.
    std::vector<std::size_t> SelectedRows() const override
    {
        std::vector<std::size_t> selected;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].selected)
                selected.push_back(i);
        return selected;
    }
    std::string RowPath(std::size_t row) const override
    {
        // Each request is noted, so a test can tell which rows the pass asked for and in what
        // order. at() throws on an index outside the list, which would show a pass working with
        // stale indexes.
        asked.push_back(rows.at(row).path);
        return rows.at(row).path;
    }
    platform::FileReach RowReach(std::size_t row) const override { return rows.at(row).reach; }
    // `gone` must be ascending and free of duplicates, counted in the list as it stands at the
    // call.
    void RemoveRows(const std::vector<std::size_t>& gone) override
    {
        // Erasing from the back keeps the smaller indexes valid. With rows c, kept, a, b and gone
        // {0, 2, 3}, the erasures at 3, 2 and 0 leave kept; from the front, erasing 0 first would
        // move a to 1 and the next erasure would hit b.
        for (auto it = gone.rbegin(); it != gone.rend(); ++it)
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(*it));
    }

    std::vector<Row> rows;
    // Mutable because RowPath is const in the interface and still has to record the call.
    mutable std::vector<std::string> asked;
};

// The parameter is handed on as the second argument of DeleteSelectedRows: true for the trash,
// false for good. Each TEST_P below runs once with either value.
class RowDeletionTest : public testing::TestWithParam<bool> {
protected:
    // Inside the test's home, so the home trash is on the files' own file
    // system.
    fs::path Dir() const { return home_.Home() / "found"; }
    std::string File(const char* name) const
    {
        const fs::path path = Dir() / name;
        testsupport::MakeFile(path, 10);
        return path.string();
    }
    static std::vector<std::string> Paths(const RowList& list)
    {
        std::vector<std::string> paths;
        for (const RowList::Row& row : list.rows)
            paths.push_back(row.path);
        return paths;
    }

    // googletest builds the fixture anew for each test, so no test sees the files or the trash
    // entries of another through this member.
    testsupport::TestHome home_;
};

TEST_P(RowDeletionTest, SelectedFilesGoInListOrderAndTheirRowsWithThem)
{
    const bool useRecycleBin = GetParam();
    const std::string a = File("a.tmp");
    const std::string b = File("b.tmp");
    const std::string c = File("c.tmp");
    const std::string kept = File("kept.tmp");
    RowList list;
    // The order differs from both the alphabet and the order of creation, so a pass that sorted
    // its rows would be noticed. The unselected row stands between selected ones, so the indexes
    // to remove, 0, 2 and 3, have a gap.
    list.rows = {{c, true}, {kept, false}, {a, true}, {b, true}};

    EXPECT_EQ(dustrel::DeleteSelectedRows(list, useRecycleBin), 0u);

    // Exact equality also says that no path is asked for twice and that the unselected row is not
    // asked for at all.
    EXPECT_EQ(list.asked, (std::vector<std::string>{c, a, b}));
    EXPECT_EQ(Paths(list), std::vector<std::string>{kept});
    EXPECT_FALSE(list.rows[0].selected);
    for (const std::string& gone : {a, b, c}) {
        EXPECT_FALSE(fs::exists(gone)) << gone;
        // Compared with the parameter, one line serves both modes: the file must be in the trash
        // when the trash is used and must not turn up there when it is deleted for good.
        EXPECT_EQ(trashtools::TrashListShows(gone), useRecycleBin) << gone;
    }
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_FALSE(trashtools::TrashListShows(kept));
}

// Found by two rules, listed twice: the first row's deletion succeeds, the
// second finds the file gone, and its row stays selected.
TEST_P(RowDeletionTest, SameFileTwice)
{
    const std::string a = File("a.tmp");
    const std::string b = File("b.tmp");
    RowList list;
    // Both rows of a are built while the file still exists, so they carry the same identity and
    // only the order decides which one fails. Rows 0 and 1 go, and row 2 moves up to index 0.
    list.rows = {{a, true}, {b, true}, {a, true}};
    EXPECT_EQ(dustrel::DeleteSelectedRows(list, GetParam()), 1u);
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(list.rows[0].path, a);
    EXPECT_TRUE(list.rows[0].selected);
    EXPECT_FALSE(fs::exists(a));
    EXPECT_FALSE(fs::exists(b));
}

// A file deleted meanwhile by another program, and one the trash or unlink
// cannot take (a folder in its place), keep their rows; the rows between
// them are treated.
TEST_P(RowDeletionTest, FailedRowsStaySelectedAndThePassGoesOn)
{
    const std::string vanished = File("vanished.tmp");
    // Removed before its row is built, so the lstat in Row fails and the row enters the pass
    // without an identity.
    fs::remove(vanished);
    const std::string ok = File("ok.tmp");
    const std::string folder = (Dir() / "now-a-folder.tmp").string();
    // The folder exists before its row is built, so the row is taken from the folder itself. This
    // is not the case of a file replaced after listing, which ExactFileTest covers.
    fs::create_directories(folder);
    const std::string last = File("last.tmp");
    RowList list;
    // Failing and deletable rows alternate, so the pass has to go on after a failure twice, and
    // the rows to remove are 1 and 3, not a run at either end.
    list.rows = {{vanished, true}, {ok, true}, {folder, true}, {last, true}};
    EXPECT_EQ(dustrel::DeleteSelectedRows(list, GetParam()), 2u);
    EXPECT_EQ(Paths(list), (std::vector<std::string>{vanished, folder}));
    for (const RowList::Row& row : list.rows)
        EXPECT_TRUE(row.selected);
    EXPECT_FALSE(fs::exists(ok));
    EXPECT_FALSE(fs::exists(last));
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST_P(RowDeletionTest, NothingSelectedDeletesNothing)
{
    const std::string a = File("a.tmp");
    RowList list;
    list.rows = {{a, false}};
    EXPECT_EQ(dustrel::DeleteSelectedRows(list, GetParam()), 0u);
    // Not even a path may be asked for, so the pass has to stop at the empty selection.
    EXPECT_TRUE(list.asked.empty());
    EXPECT_TRUE(fs::exists(a));
    EXPECT_EQ(list.rows.size(), 1u);
}

// What went into the trash comes back with trash-restore; a name of bytes
// that are no UTF-8 goes by its raw path.
TEST(RowDeletionTrashTest, TrashedFilesCanBeRestored)
{
    testsupport::TestHome home;
    const fs::path found = home.Home() / "found";
    // The literal is split because a hex escape takes in as many hex digits as follow: written in
    // one piece, "\x9fe" would be read as a single escape that is too large for a char.
    const fs::path named = found
                           / "Gr\xc3\xbc\xc3\x9f"
                             "e 1.tmp"; // Grüße 1.tmp
    // Here the escape ends by itself, as the dot is no hex digit. The byte e9 would begin a
    // three-byte sequence in UTF-8, and a dot cannot continue it, so the name is invalid UTF-8.
    const fs::path raw = found / "caf\xe9.tmp";
    testsupport::MakeFile(named, 3);
    testsupport::MakeFile(raw, 3);
    RowList list;
    list.rows = {{named.string(), true}, {raw.string(), true}};
    EXPECT_EQ(dustrel::DeleteSelectedRows(list, true), 0u);
    EXPECT_TRUE(list.rows.empty());
    EXPECT_FALSE(fs::exists(named));
    EXPECT_FALSE(fs::exists(raw));
    // Counting the entries covers the raw name too, without having to compare how the tool prints
    // it.
    EXPECT_EQ(trashtools::TrashListPaths().size(), 2u);
    EXPECT_TRUE(trashtools::RestoreWithTool(named.string()));
    EXPECT_TRUE(fs::exists(named));
}

// ---- Only the file that was listed ----

// What happens to the tree between the listing and the deletion, as another
// user of a shared sticky folder could do it while the question is shown.
enum class Change { None, FolderSwappedForLink, FileReplaced, FileTurnedIntoLink, FileTurnedIntoFolder };

struct ChangeCase {
    // Becomes part of the test's name, so it has to be unique within the suite and made of letters
    // and digits.
    const char* what;
    Change change;
    bool ruleLocationIsLink; // the location the user chose is itself a link
};

class ExactFileTest : public testing::TestWithParam<std::tuple<ChangeCase, bool>> {
protected:
    // Counts the info files, one per trashed file. The trash folder may not exist when nothing was
    // trashed: the error_code overload then yields the end iterator instead of throwing, and the
    // count is 0.
    std::size_t TrashEntries() const
    {
        std::error_code ec;
        std::size_t n = 0;
        for (auto it = fs::directory_iterator(home_.DataHome() / "Trash/info", ec); it != fs::directory_iterator();
             it.increment(ec))
            ++n;
        return n;
    }
    testsupport::TestHome home_;
};

TEST_P(ExactFileTest, OnlyTheListedFileGoes)
{
    const auto& [c, useRecycleBin] = GetParam();
    // With links in the home's own path resolved, the only links on the way to the file are those
    // the test makes, and the path expected in the trash can be built from `tree`.
    const fs::path top = fs::canonical(home_.Home());
    const fs::path tree = top / "tree";
    const fs::path outside = top / "outside";
    testsupport::WriteFile(tree / "sub/b.tmp", "listed");
    // It has the same name as the listed file, so a pass that followed the swapped folder link
    // would find a file to delete here and not merely fail with nothing found.
    testsupport::WriteFile(outside / "b.tmp", "never listed");
    std::string base = tree.string();
    if (c.ruleLocationIsLink) {
        fs::create_directory_symlink(tree, top / "chosen");
        base = (top / "chosen").string();
    }
    // In the chosen-link cases the row's path leads through `chosen`, while `file` below names the
    // same file through `tree`.
    const std::string listedPath = base + "/sub/b.tmp";
    RowList list;
    list.rows.emplace_back(listedPath, base);
    // Without an identity, the refusals expected below could come about for the wrong reason and
    // the test would prove nothing.
    ASSERT_TRUE(list.rows[0].reach.identity.Known());

    const fs::path file = tree / "sub/b.tmp";
    switch (c.change) {
    case Change::None: break;
    case Change::FolderSwappedForLink:
        // The listed file itself is untouched and only moves along with its folder. Its identity
        // is still the same, but the listed path no longer leads to it.
        fs::rename(tree / "sub", tree / "sub_moved");
        // A relative target is resolved from the folder holding the link, here `tree`, so
        // "../outside" is the `outside` beside it.
        fs::create_directory_symlink("../outside", tree / "sub");
        break;
    case Change::FileReplaced:
        // The file system may give the new file the inode number that was just freed, so the
        // replacement has to be recognised even if that number is the same again.
        fs::remove(file);
        testsupport::WriteFile(file, "replaced");
        break;
    case Change::FileTurnedIntoLink:
        fs::remove(file);
        fs::create_symlink(outside / "b.tmp", file);
        break;
    case Change::FileTurnedIntoFolder:
        fs::remove(file);
        fs::create_directory(file);
        break;
    }

    const std::size_t failed = dustrel::DeleteSelectedRows(list, useRecycleBin);
    // Checked before the cases part ways, so it holds for the unchanged ones too.
    EXPECT_EQ(testsupport::ReadFile(outside / "b.tmp"), "never listed");
    if (c.change == Change::None) {
        EXPECT_EQ(failed, 0u);
        EXPECT_TRUE(list.rows.empty());
        // symlink_status does not follow links, so a link left at the name would count as
        // something still there. Plain exists would miss a dangling one.
        EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
        EXPECT_EQ(TrashEntries(), useRecycleBin ? 1u : 0u);
        if (useRecycleBin) {
            // The trash is asked for the path through `tree` even where the row was listed through
            // `chosen`, so the entry has to name the real folder.
            EXPECT_TRUE(trashtools::TrashListShows(file.string()));
        }
        return;
    }
    EXPECT_EQ(failed, 1u);
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_TRUE(list.rows[0].selected);
    // A refused file must not leave an entry behind either, as might happen if the info file were
    // written first and the move then given up.
    EXPECT_EQ(TrashEntries(), 0u);
    switch (c.change) {
    case Change::None: break;
    case Change::FolderSwappedForLink:
        EXPECT_EQ(testsupport::ReadFile(tree / "sub_moved/b.tmp"), "listed");
        EXPECT_TRUE(fs::is_symlink(tree / "sub"));
        break;
    case Change::FileReplaced: EXPECT_EQ(testsupport::ReadFile(file), "replaced"); break;
    case Change::FileTurnedIntoLink: EXPECT_TRUE(fs::is_symlink(file)); break;
    case Change::FileTurnedIntoFolder: EXPECT_TRUE(fs::is_directory(fs::symlink_status(file))); break;
    }
}

// Seven changes in two modes make fourteen tests. The swapped folder and the unchanged tree each
// run with and without a chosen link, since a link at the location is accepted and one below it is
// not.
INSTANTIATE_TEST_SUITE_P(
    Changes, ExactFileTest,
    testing::Combine(testing::Values(ChangeCase{"Unchanged", Change::None, false},
                                     ChangeCase{"UnchangedBelowAChosenLink", Change::None, true},
                                     ChangeCase{"FolderSwappedForALink", Change::FolderSwappedForLink, false},
                                     ChangeCase{"FolderSwappedBelowAChosenLink", Change::FolderSwappedForLink, true},
                                     ChangeCase{"FileReplaced", Change::FileReplaced, false},
                                     ChangeCase{"FileTurnedIntoALink", Change::FileTurnedIntoLink, false},
                                     ChangeCase{"FileTurnedIntoAFolder", Change::FileTurnedIntoFolder, false}),
                     testing::Bool()),
    [](const auto& test) {
        // Gives names such as "FileReplacedIntoTheTrash". The suffix keeps the two runs of one
        // change apart, as googletest requires unique names.
        return std::string(std::get<0>(test.param).what) + (std::get<1>(test.param) ? "IntoTheTrash" : "ForGood");
    });

// ---- The rule's own location ----

// The rows one rule's sweep lists, taken as the windows take them.
class SweptRows : public dustrel::SweepWindow, public dustrel::SweepProgress {
public:
    explicit SweptRows(dustrel::SweepRule rule) : rules_{std::move(rule)} {}
    std::vector<dustrel::SweepRule> RuleRows() const override { return rules_; }
    void ClearResults() override { list.rows.clear(); }
    void AppendResults(std::vector<dustrel::FoundFileRow> found) override
    {
        // emplace_back calls the explicit Row constructor, which takes over the reach found by the
        // sweep. No identity is taken a second time here, so the rows carry what the sweep saw.
        for (const dustrel::FoundFileRow& row : found)
            list.rows.emplace_back(row);
    }
    // There are two panels, and the index is not checked: it has to be 0 or 1.
    std::string StatusPanelText(int panel) const override { return panels_[panel]; }
    void SetStatusPanelText(int panel, std::string_view text) override { panels_[panel] = std::string(text); }
    void SetStartEnabled(bool) override {}
    void ShowProgress() override {}
    void HideProgress() override {}
    void SetActivity(std::string_view) override {}
    void SetStatus(std::string_view) override {}
    void RepaintProgress() override {}
    dustrel::InfoLabel* EntryLabel() override { return nullptr; }

    RowList list;

private:
    std::vector<dustrel::SweepRule> rules_;
    std::string panels_[2];
};

// Returns the rows of one finished sweep. They keep their reach after the window and the run are
// gone, so a test can change the tree before deleting.
RowList Sweep(const std::string& location, const char* specs)
{
    // Subfolders are included, which the test needs for sub/b.tmp to be listed.
    SweptRows window(dustrel::SweepRule{location, specs, "None", "None", dustrel::FormatSubDirText(true)});
    // The same object is passed twice because it serves as both the window and the progress
    // display.
    dustrel::SweepRun run(window, window, dustrel::SweepServices{});
    run.RunSweep();
    // A member is not moved implicitly on return, so without std::move the list would be copied.
    return std::move(window.list);
}

// What becomes of the location folder between the sweep and the deletion.
enum class LocationChange {
    None,
    // mv tree tree.moved; mkdir evil; ln tree.moved/a.tmp evil/a.tmp;
    // ln -s evil tree: the same file is found again under another folder.
    MovedAndLinkedToAnother,
    // A real folder stands at the old name, not a link, so refusing links alone would not catch
    // this case.
    MovedAndAnotherMadeInItsPlace,
    // The swept folder stays where it is; only the link the user chose now leads to another one.
    ChosenLinkPointedElsewhere,
};

struct LocationCase {
    const char* what;
    LocationChange change;
    bool chosenIsLink; // the location the user chose is itself a link to tree
};

class LocationTest : public testing::TestWithParam<std::tuple<LocationCase, bool>> {
protected:
    testsupport::TestHome home_;
};

TEST_P(LocationTest, ActsOnlyBelowTheFolderThatWasSwept)
{
    const auto& [c, useRecycleBin] = GetParam();
    const fs::path top = fs::canonical(home_.Home());
    const fs::path tree = top / "tree";
    const fs::path evil = top / "evil";
    const fs::path moved = top / "tree.moved";
    // One file directly in the location and one in a subfolder, so both depths are tried below an
    // exchanged location.
    testsupport::WriteFile(tree / "a.tmp", "listed");
    testsupport::WriteFile(tree / "sub/b.tmp", "listed");
    fs::path location = tree;
    if (c.chosenIsLink) {
        location = top / "chosen";
        fs::create_directory_symlink(tree, location);
    }
    RowList list = Sweep(location.string(), "*.tmp");
    // Both files must be listed, or the failure counts below would say nothing.
    ASSERT_EQ(list.rows.size(), 2u);

    switch (c.change) {
    case LocationChange::None: break;
    case LocationChange::MovedAndLinkedToAnother:
    case LocationChange::MovedAndAnotherMadeInItsPlace:
        // The two moved cases share the building of `evil` and differ only in how it gets the name
        // `tree`: by a link, or by being renamed itself.
        fs::rename(tree, moved);
        fs::create_directories(evil / "sub");
        // A hard link is the same file, with the same device and inode number, so a check of the
        // file alone would accept it. Only the folder the path starts from tells this one from the
        // listed one.
        fs::create_hard_link(moved / "a.tmp", evil / "a.tmp");
        fs::create_hard_link(moved / "sub/b.tmp", evil / "sub/b.tmp");
        if (c.change == LocationChange::MovedAndLinkedToAnother)
            fs::create_directory_symlink(evil, tree);
        else
            fs::rename(evil, tree);
        break;
    case LocationChange::ChosenLinkPointedElsewhere:
        fs::create_directories(evil / "sub");
        fs::create_hard_link(tree / "a.tmp", evil / "a.tmp");
        fs::create_hard_link(tree / "sub/b.tmp", evil / "sub/b.tmp");
        // Removes the link itself and leaves the folder it points to alone.
        fs::remove(location);
        fs::create_directory_symlink(evil, location);
        break;
    }

    const std::size_t failed = dustrel::DeleteSelectedRows(list, useRecycleBin);
    // This directory_iterator takes no error_code and throws if the folder is missing, so
    // existence is asked first. A missing folder counts as nothing trashed.
    const fs::path trashInfo = home_.DataHome() / "Trash/info";
    const std::size_t trashed =
        fs::exists(trashInfo) ? static_cast<std::size_t>(std::distance(fs::directory_iterator(trashInfo), {})) : 0;
    if (c.change == LocationChange::None) {
        EXPECT_EQ(failed, 0u);
        EXPECT_FALSE(fs::exists(tree / "a.tmp"));
        EXPECT_FALSE(fs::exists(tree / "sub/b.tmp"));
        EXPECT_EQ(trashed, useRecycleBin ? 2u : 0u);
        return;
    }
    EXPECT_EQ(failed, 2u);
    EXPECT_EQ(list.rows.size(), 2u);
    EXPECT_EQ(trashed, 0u);
    // Neither the names never listed nor the listed ones, where they went.
    const fs::path elsewhere = c.change == LocationChange::ChosenLinkPointedElsewhere ? evil : tree;
    // Where the swept files are now: still in `tree` if only the chosen link was changed,
    // otherwise in `moved`. `elsewhere` is the folder the listed paths lead to after the change.
    const fs::path listed = c.change == LocationChange::ChosenLinkPointedElsewhere ? tree : moved;
    for (const char* name : {"a.tmp", "sub/b.tmp"}) {
        // Both names are read, because deleting one hard link leaves the contents readable through
        // the other; a single read could miss a deletion.
        EXPECT_EQ(testsupport::ReadFile(elsewhere / name), "listed") << name;
        EXPECT_EQ(testsupport::ReadFile(listed / name), "listed") << name;
    }
}

// Five changes in two modes make ten tests. The prefix repeats that of the suite above, which is
// allowed because the fixture differs.
INSTANTIATE_TEST_SUITE_P(
    Changes, LocationTest,
    testing::Combine(
        testing::Values(LocationCase{"Unchanged", LocationChange::None, false},
                        LocationCase{"UnchangedBelowAChosenLink", LocationChange::None, true},
                        LocationCase{"MovedAndALinkToAnotherInItsPlace", LocationChange::MovedAndLinkedToAnother, false},
                        LocationCase{"MovedAndAnotherFolderInItsPlace", LocationChange::MovedAndAnotherMadeInItsPlace,
                                     false},
                        LocationCase{"ChosenLinkPointedElsewhere", LocationChange::ChosenLinkPointedElsewhere, true}),
        testing::Bool()),
    [](const auto& test) {
        return std::string(std::get<0>(test.param).what) + (std::get<1>(test.param) ? "IntoTheTrash" : "ForGood");
    });

// ---- Names exchanged under the pass ----

// Programs of the user save files atomically beside the listed ones
// (renameat2 with RENAME_EXCHANGE, as an atomic save does) while the pass
// runs: whatever stands at a listed name at any moment, only the listed
// files may go, and nothing is left under another name.
TEST_P(RowDeletionTest, NamesExchangedDuringThePassCostNoOtherFile)
{
    const bool useRecycleBin = GetParam();
    constexpr int kPairs = 300;
    constexpr int kRounds = 50;
    constexpr int kSwappers = 3;
    const fs::path dir = Dir();
    const fs::path trash = home_.DataHome() / "Trash";
    // Listed files and decoys get different first letters and contents. After exchanges only the
    // contents tell which file is which, while the names show whether a strange one was left
    // behind.
    const auto listedName = [](int i) {
        char name[24];
        std::snprintf(name, sizeof name, "f%04d.tmp", i);
        return std::string(name);
    };
    const auto decoyName = [](int i) {
        char name[24];
        std::snprintf(name, sizeof name, "decoy%04d", i);
        return std::string(name);
    };
    std::size_t lost = 0;
    std::size_t exchanges = 0;
    for (int round = 0; round < kRounds; ++round) {
        fs::create_directories(dir);
        RowList list;
        for (int i = 0; i < kPairs; ++i) {
            testsupport::WriteFile(dir / listedName(i), "listed");
            list.rows.emplace_back((dir / listedName(i)).string(), true);
            testsupport::WriteFile(dir / decoyName(i), "decoy");
        }
        const int folder = open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        // A failed ASSERT returns from the test, so it has to stand before the threads start.
        // Leaving with joinable threads would end the whole program, which is why only EXPECT is
        // used once they run.
        ASSERT_GE(folder, 0);
        std::atomic<bool> done{false};
        std::atomic<int> running{0};
        std::atomic<std::size_t> swapped{0};
        std::vector<std::thread> swappers;
        // `t` is captured by value because the loop goes on changing it. The rest is captured by
        // reference, which holds because the threads are joined before the end of the round.
        for (int t = 0; t < kSwappers; ++t)
            swappers.emplace_back([&, t] {
                // A seed of its own for each thread in each round: 1, 2 and 3 in round 0, then 4,
                // 5 and 6 in round 1.
                std::minstd_rand pick(static_cast<unsigned>(round * kSwappers + t + 1));
                ++running;
                while (!done.load(std::memory_order_relaxed)) {
                    const int i = static_cast<int>(pick() % kPairs);
                    // The exchange needs both names to exist. Once one of a pair is gone the call
                    // fails and is not counted, so `swapped` holds only exchanges that took place.
                    if (renameat2(folder, listedName(i).c_str(), folder, decoyName(i).c_str(), RENAME_EXCHANGE) == 0)
                        ++swapped;
                }
            });
        // Without this wait, the pass could be over before a swapper has made its first exchange.
        while (running.load() < kSwappers)
            std::this_thread::yield();
        const std::size_t failed = dustrel::DeleteSelectedRows(list, useRecycleBin);
        // Relaxed loads of the flag suffice, as it only tells the threads to stop; join is what
        // orders their work before the counting below.
        done = true;
        for (std::thread& swapper : swappers)
            swapper.join();
        // Closed only after the joins, as the swappers work through this descriptor.
        close(folder);
        exchanges += swapped;

        std::size_t decoys = 0;
        std::size_t listedLeft = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
            const std::string entryName = entry.path().filename().string();
            EXPECT_TRUE(entryName.starts_with("f") || entryName.starts_with("decoy")) << entryName;
            const std::string text = testsupport::ReadFile(entry.path());
            // Counted by contents, since a listed file may by now stand under a decoy's name and a
            // decoy under a listed one.
            decoys += text == "decoy" ? 1 : 0;
            listedLeft += text == "listed" ? 1 : 0;
        }
        // Every decoy must still be in the folder: 299 found out of 300 adds 1 to the loss.
        lost += static_cast<std::size_t>(kPairs) - decoys;
        // A row fails exactly when its file stays.
        EXPECT_EQ(listedLeft, failed) << "round " << round;
        EXPECT_EQ(list.rows.size(), failed) << "round " << round;
        if (useRecycleBin) {
            std::size_t trashedListed = 0;
            for (const fs::directory_entry& entry : fs::directory_iterator(trash / "files"))
                trashedListed += testsupport::ReadFile(entry.path()) == "listed" ? 1 : 0;
            // What did not fail must be in the trash: with 4 failures of 300, 296 files reading
            // "listed".
            EXPECT_EQ(trashedListed, kPairs - failed) << "round " << round;
        }
        // Each round starts from nothing. Files trashed in earlier rounds would otherwise be
        // counted again.
        fs::remove_all(dir);
        fs::remove_all(trash);
    }
    EXPECT_EQ(lost, 0u) << "files never listed deleted over " << kRounds << " passes";
    // Without a single exchange there was no race and the zero loss would mean nothing. This also
    // fails where the file system does not support RENAME_EXCHANGE.
    EXPECT_GT(exchanges, 0u);
}

// ---- Paths longer than PATH_MAX ----

// Folders of 250-byte names, 5,000 bytes deep: no system call may see the
// whole path.
class DeepTree {
public:
    // Builds the tree one name at a time relative to the open parent, because a path beyond
    // PATH_MAX, 4,096 bytes on Linux, is refused by the kernel. Failures do not throw: the
    // descriptor becomes -1, the loop ends, and FileThere then reports false.
    explicit DeepTree(const fs::path& root) : root_(root.string())
    {
        fs::create_directories(root);
        int fd = open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        path_ = root_;
        const std::string name(250, 'd');
        // Each level adds 251 bytes with its slash. A root of 30 bytes gets 20 levels, as 19 reach
        // only 4,799: 30 + 20 * 251 = 5,050, and the file name brings it to 5,059.
        while (path_.size() < 5000 && fd >= 0) {
            mkdirat(fd, name.c_str(), 0700);
            const int child = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            // The parent is closed only once its child has been opened, so a single descriptor is
            // held from level to level.
            close(fd);
            fd = child;
            path_ += "/" + name;
        }
        // The innermost folder stays open for the object's lifetime, as it cannot be opened again
        // by its full path.
        folderFd_ = fd;
        const int file = openat(fd, "deep.tmp", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (file >= 0) {
            (void)!write(file, "deep", 4);
            close(file);
        }
        path_ += "/deep.tmp";
    }
    ~DeepTree()
    {
        if (folderFd_ >= 0)
            close(folderFd_);
    }
    // A copy would hold the same descriptor, and both destructors would close it.
    DeepTree(const DeepTree&) = delete;
    DeepTree& operator=(const DeepTree&) = delete;

    const std::string& Root() const { return root_; }
    const std::string& Path() const { return path_; }
    bool FileThere() const
    {
        // Asks relative to the kept descriptor, so the length of the path does not matter. Any
        // failure counts as not there, hence the check before the deletion as well as after it.
        struct stat st {};
        return fstatat(folderFd_, "deep.tmp", &st, AT_SYMLINK_NOFOLLOW) == 0;
    }

private:
    std::string root_;
    std::string path_;
    int folderFd_ = -1;
};

TEST_P(RowDeletionTest, FileDeeperThanPathMaxIsListedAndDeleted)
{
    DeepTree deep(fs::canonical(home_.Home()) / "deep");
    ASSERT_GT(deep.Path().size(), 5000u);
    ASSERT_TRUE(deep.FileThere());

    dustrel::TFileScan scan;
    scan.Directory = deep.Root();
    scan.FileSpecs = "*.tmp";
    // Setting this runs the scan, and the list is read directly afterwards, so specs and directory
    // have to be set first.
    scan.SetStartScan(true);
    EXPECT_EQ(scan.FileList, std::vector<std::string>{deep.Path()});

    RowList list;
    list.rows.emplace_back(deep.Path(), deep.Root());
    ASSERT_TRUE(list.rows[0].reach.identity.Known()) << "the open check reaches the file";
    EXPECT_EQ(dustrel::DeleteSelectedRows(list, GetParam()), 0u);
    EXPECT_TRUE(list.rows.empty());
    EXPECT_FALSE(deep.FileThere());
    const fs::path trash = home_.DataHome() / "Trash";
    if (GetParam()) {
        // The trashed file carries only its last name, so it can be read by an ordinary path
        // however deep it came from.
        EXPECT_EQ(testsupport::ReadFile(trash / "files/deep.tmp"), "deep");
        const std::string info = testsupport::ReadFile(trash / "info/deep.tmp.trashinfo");
        // The line breaks on both sides make this a match of the whole line, so a path cut off at
        // some length would not pass.
        EXPECT_NE(info.find("\nPath=" + platform::PercentEncodePath(deep.Path()) + "\n"), std::string::npos);
    } else {
        EXPECT_FALSE(fs::exists(trash / "files/deep.tmp"));
    }
}

// ---- Files that take turns between folders ----

// A list sorted by name takes turns between folders: more folders than the
// pass keeps open, and folders below folders, each file reached and
// deleted, nothing else.
TEST_P(RowDeletionTest, FilesTakingTurnsBetweenFoldersAreAllDeleted)
{
    // Also above 1,024, the usual soft limit on open files, so a pass that kept a descriptor for
    // each folder would commonly run out.
    constexpr int kFolders = 1100;
    const fs::path base = fs::canonical(home_.Home()) / "turns";
    RowList list;
    // With the name in the outer loop, the list holds a.tmp of all 1,100 folders and then b.tmp of
    // all of them: 2,200 rows, with the two files of one folder 1,100 rows apart.
    for (const char* name : {"a.tmp", "b.tmp"}) {
        for (int i = 0; i < kFolders; ++i) {
            // Every third folder holds its files one level further down: d0 gives d0/below/a.tmp.
            // For the others the empty part adds only a slash, so d1 gives d1/a.tmp.
            const fs::path folder = base / ("d" + std::to_string(i)) / (i % 3 == 0 ? "below" : "");
            testsupport::WriteFile(folder / name, "listed");
            list.rows.emplace_back((folder / name).string(), base.string());
        }
    }
    // As 7 is not divisible by 3, d7 holds its listed files directly, and this one stands right
    // beside them.
    testsupport::WriteFile(base / "d7/kept.tmp", "kept");
    EXPECT_EQ(dustrel::DeleteSelectedRows(list, GetParam()), 0u);
    EXPECT_TRUE(list.rows.empty());
    std::size_t files = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(base))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);
    EXPECT_EQ(testsupport::ReadFile(base / "d7/kept.tmp"), "kept");
}

// A long list across many folders, taking turns between them, with files
// that cannot go among them: gone since, another file in the listed one's
// place, a folder, a file listed twice, two names of one file. Whatever
// the pass does side by side, the failures are told in list order, with
// their reasons, the rows left are exactly theirs, in their order, and
// nothing but the listed files went.
class FailureLog : public RowList {
public:
    // The path is looked up at once, so `row` must be an index in the list as it stands at the
    // call. An index from before a removal would record another file.
    void RowNotDeleted(std::size_t row, int error) override { told.emplace_back(rows.at(row).path, error); }
    std::vector<std::pair<std::string, int>> told;
};

TEST_P(RowDeletionTest, FailuresAmongManyFoldersAreToldInListOrder)
{
    constexpr int kFolders = 120;
    constexpr int kPerFolder = 6;
    const fs::path base = fs::canonical(home_.Home()) / "many";
    FailureLog list;
    std::vector<std::pair<std::string, int>> expected;
    std::vector<std::string> kept;
    std::vector<std::string> deleted;
    // The file number is the outer loop, so neighbouring rows lie in different folders, and each
    // folder comes up again in each of the six turns.
    for (int k = 0; k < kPerFolder; ++k) {
        for (int i = 0; i < kFolders; ++i) {
            const fs::path folder = base / ("d" + std::to_string(i % 7)) / ("e" + std::to_string(i));
            const std::string path = (folder / ("f" + std::to_string(k) + ".tmp")).string();
            testsupport::WriteFile(path, "listed");
            // The row is built before the file is changed, so it carries the identity of the file
            // first written and the changes below count as made after the listing.
            list.rows.emplace_back(path, base.string());
            // i * kPerFolder + k is a different number for each file, so the kinds are spread
            // evenly: i = 0, k = 3 gives 3, a missing file; i = 1, k = 2 gives 8, a replaced one;
            // i = 2, k = 1 gives 13, a folder.
            const int kind = (i * kPerFolder + k) % 23;
            if (kind == 3) {
                fs::remove(path);
                expected.emplace_back(path, ENOENT);
            } else if (kind == 8) {
                fs::remove(path);
                testsupport::WriteFile(path, "another");
                // Something stands at the name, but not the listed file, so the reason has to be
                // ESTALE and not ENOENT.
                expected.emplace_back(path, ESTALE);
                kept.push_back(path);
            } else if (kind == 13) {
                fs::remove(path);
                fs::create_directories(path);
                expected.emplace_back(path, EISDIR);
            } else if (kind == 17) {
                // Listed again further on: the second row finds it gone.
                list.rows.emplace_back(path, base.string());
                deleted.push_back(path);
            } else if (kind == 19) {
                // Another name of the same file, in another folder, listed
                // too: it is the file of its row, and goes as well.
                const std::string other = (base / ("link" + std::to_string(i) + ".tmp")).string();
                fs::create_directories(base);
                // A second link changes the file's link count and change time after the first row
                // took its identity. Both rows are expected to go, so neither may count as a
                // change of the file. A folder's six kinds are consecutive, so 19 comes up at most
                // once for each i and the name is free.
                fs::create_hard_link(path, other);
                list.rows.emplace_back(other, base.string());
                deleted.push_back(path);
                deleted.push_back(other);
            } else {
                deleted.push_back(path);
            }
        }
    }
    // The second rows of files listed twice fail where they stand.
    std::vector<std::pair<std::string, int>> inOrder;
    // Holds the paths of the rows already passed, so a path met again is the second row of a file
    // listed twice. These paths are not in `expected`, as their first rows succeed.
    std::vector<std::string> seen;
    for (const RowList::Row& row : list.rows) {
        const bool again = std::find(seen.begin(), seen.end(), row.path) != seen.end();
        seen.push_back(row.path);
        const auto failure = std::find_if(expected.begin(), expected.end(),
                                          [&](const auto& e) { return e.first == row.path; });
        if (again)
            inOrder.emplace_back(row.path, ENOENT);
        else if (failure != expected.end())
            inOrder.push_back(*failure);
    }
    testsupport::WriteFile(base / "d3/kept.tmp", "kept");

    // Of 782 rows, 720 from the loops and 31 each from the repeated and the linked files, 125
    // fail: 32 missing, 31 replaced, 31 folders and 31 repeated. The other 657 go.
    EXPECT_EQ(dustrel::DeleteSelectedRows(list, GetParam()), inOrder.size());

    EXPECT_EQ(list.told, inOrder);
    std::vector<std::string> left;
    for (const auto& [path, error] : inOrder)
        left.push_back(path);
    EXPECT_EQ(Paths(list), left);
    // Asked without following links, so a link left at a name would count as a failure.
    for (const std::string& path : deleted)
        EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << path;
    for (const std::string& path : kept)
        EXPECT_EQ(testsupport::ReadFile(path), "another") << path;
    EXPECT_EQ(testsupport::ReadFile(base / "d3/kept.tmp"), "kept");
}

// ---- A long pass ----

// Rows that take their time, so the pass is long enough to show progress.
class SlowRowList : public RowList {
public:
    platform::FileReach RowReach(std::size_t row) const override
    {
        // With one call per row, 256 rows take at least 1,024 ms if asked one after the other.
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        return RowList::RowReach(row);
    }
    void RemoveRows(const std::vector<std::size_t>& gone) override
    {
        batches.push_back(gone.size());
        RowList::RemoveRows(gone);
    }
    // Called by the pass with its own counts. The check inside requires that the finished rows are
    // removed before progress is shown, not after it.
    void ShowDeletionProgress(std::size_t done, std::size_t total) override
    {
        progress.emplace_back(done, total);
        // The rows deleted so far have left the list.
        EXPECT_EQ(rows.size(), total - done);
    }
    std::vector<std::size_t> batches;
    std::vector<std::pair<std::size_t, std::size_t>> progress;
};

TEST_P(RowDeletionTest, LongPassShowsProgressAndRemovesRowsInBatches)
{
    SlowRowList list;
    constexpr std::size_t kFiles = 256; // about a second
    // The files are made and listed without the delay, which applies only when the pass asks for a
    // row's reach.
    for (std::size_t i = 0; i < kFiles; ++i)
        list.rows.emplace_back(File(("f" + std::to_string(i) + ".tmp").c_str()), true);
    EXPECT_EQ(dustrel::DeleteSelectedRows(list, GetParam()), 0u);
    EXPECT_TRUE(list.rows.empty());
    // At least one display is required, and the limit that follows is 256 / 16, so fewer than 16
    // in all.
    ASSERT_FALSE(list.progress.empty());
    // A few times a second, not once a file.
    EXPECT_LT(list.progress.size(), kFiles / 16);
    for (const auto& [done, total] : list.progress) {
        EXPECT_EQ(total, kFiles);
        EXPECT_LE(done, kFiles);
    }
    // Rows must leave the list while the pass is running, not all at its end. The upper bound
    // allows one batch for each progress display and one more for the rest after the last.
    EXPECT_GE(list.batches.size(), 2u);
    EXPECT_LE(list.batches.size(), list.progress.size() + 1);
}

TEST(DeletingText, GroupsItsNumbers)
{
    // Set explicitly, so the expected commas do not depend on the format of the machine the test
    // runs on.
    platform::SetUserFormat({",", "M/d/yy"});
    EXPECT_EQ(dustrel::DeletingText(1234, 50000), "Deleting 1,234 of 50,000...");
    // Numbers below a thousand get no separator, and zero is written out.
    EXPECT_EQ(dustrel::DeletingText(0, 7), "Deleting 0 of 7...");
}

// Applies to every TEST_P of RowDeletionTest, so a new one added to that fixture runs in both
// modes without further registration.
INSTANTIATE_TEST_SUITE_P(RecycleBin, RowDeletionTest, testing::Bool(),
                         [](const auto& test) { return test.param ? "IntoTheTrash" : "ForGood"; });

} // namespace
