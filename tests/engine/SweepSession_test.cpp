// The session with no window at all: a sweep on a real tree, a deletion of
// what it found into the real trash and for good, the undo record it keeps
// and the undo, with a report of plain records for what it tells.

#include "main_program/engine/SweepSession.h"

#include "tests/support/Files.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using dustrel::LastDeletion;
using dustrel::SweepRule;

class NotedReport : public dustrel::SweepReport {
public:
    void RowsFound(std::size_t rule, const std::vector<dustrel::FoundFileRow>& rows) override
    {
        for (const dustrel::FoundFileRow& row : rows)
            found.emplace_back(rule, row.Path);
    }
    void SweepEnded() override { ++sweepsEnded; }
    void DeletionStarting() override { ++passes; }
    void DeletionEnded(const dustrel::DeletionSummary* summary) override
    {
        // A null summary is noted as a default one, so a value in ended means the end was told,
        // whatever was passed.
        ended = summary ? *summary : dustrel::DeletionSummary{};
    }
    void RestoreStarting(std::size_t files) override { restoring = files; }
    void UndoPossibleChanged(bool possible) override { undoPossible = possible; }

    std::vector<std::pair<std::size_t, std::string>> found;
    int sweepsEnded = 0;
    int passes = 0;
    std::optional<dustrel::DeletionSummary> ended;
    std::size_t restoring = 0;
    // Three states matter here: empty means nothing was told since the report was made or reset,
    // which is not the same as being told false.
    std::optional<bool> undoPossible;
};

class SweepSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder has to exist before fs::canonical, which throws on a missing path; the
        // resolved form is then the base of the expected paths.
        fs::create_directories(home_.Root() / "tree");
        tree_ = fs::canonical(home_.Root() / "tree").string();
        testsupport::WriteFile(tree_ + "/a.tmp", "a");
        testsupport::WriteFile(tree_ + "/sub/b.tmp", "bb");
        testsupport::WriteFile(tree_ + "/sub/c.bak", "ccc");
        testsupport::WriteFile(tree_ + "/keep.txt", "keep");
    }

    std::vector<SweepRule> Rules() const
    {
        // The first rule takes in subfolders and finds a.tmp and sub/b.tmp; the second looks in
        // sub/ and finds c.bak. Neither pattern matches keep.txt, which has to survive a deletion.
        return {{tree_ + "/", "*.tmp", "  ", "  ", "Yes"}, {tree_ + "/sub/", "*.bak", "  ", "  ", " "}};
    }

    testsupport::TestHome home_;
    std::string tree_;
};

TEST_F(SweepSessionTest, SweepHoldsTheRowsAndTellsEachRulesBatch)
{
    NotedReport report;
    dustrel::SweepSession session(report);
    session.Sweep(Rules());
    EXPECT_EQ(report.sweepsEnded, 1);
    EXPECT_EQ(report.StatusPanelText(1), "Search Finished!!");
    ASSERT_EQ(session.RowCount(), 3u);
    std::vector<std::pair<std::size_t, std::string>> found = report.found;
    // Within a rule the rows follow the order in which the directory lists its entries, which
    // differs between file systems, so the copy is sorted before it is compared.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::pair<std::size_t, std::string>>{{0, tree_ + "/a.tmp"},
                                                                       {0, tree_ + "/sub/b.tmp"},
                                                                       {1, tree_ + "/sub/c.bak"}}));
    // One, two and three bytes in a.tmp, b.tmp and c.bak make the 6.
    EXPECT_EQ(session.SelectedTotal(), (dustrel::FileTotal{3, 6}));

    // A listing keeps none.
    dustrel::SweepSession listing(report);
    listing.SetKeepRows(false);
    listing.Sweep(Rules());
    EXPECT_EQ(listing.RowCount(), 0u);
    // Both sessions tell the same report: three rows from the first sweep and three more from the
    // listing, which tells its rows although it keeps none.
    EXPECT_EQ(report.found.size(), 6u);
}

struct DeleteCase {
    const char* name;
    bool intoTrash;
};

class SweepSessionDeleteTest : public SweepSessionTest, public ::testing::WithParamInterface<DeleteCase> {};

// Both ways every file goes; into the trash the record names them and an
// undo is possible, for good the record of an earlier pass is cleared.
TEST_P(SweepSessionDeleteTest, DeleteAllThenTheRecord)
{
    const bool intoTrash = GetParam().intoTrash;
    testsupport::WriteFile(tree_ + "/earlier.old", "e");
    {
        // The block ends the earlier session before the next one begins, so what the second pass
        // meets is the record on disk and not state in memory. Neither pattern of Rules() matches
        // earlier.old.
        NotedReport earlierReport;
        dustrel::SweepSession earlier(earlierReport);
        earlier.Sweep({{tree_ + "/", "*.old", "  ", "  ", " "}});
        ASSERT_EQ(earlier.DeleteAll(true).deleted.files, 1);
        ASSERT_EQ(dustrel::ReadLastDeletion().files.size(), 1u);
    }

    NotedReport report;
    dustrel::SweepSession session(report);
    session.Sweep(Rules());
    const dustrel::DeletionSummary summary = session.DeleteAll(intoTrash);
    EXPECT_EQ(summary.deleted, (dustrel::FileTotal{3, 6}));
    EXPECT_EQ(summary.failed, 0u);
    EXPECT_EQ(summary.intoTrash, intoTrash);
    EXPECT_EQ(summary.undoable, intoTrash);
    EXPECT_EQ(report.passes, 1);
    ASSERT_TRUE(report.ended);
    // The caller and the report have to be given the same totals.
    EXPECT_EQ(report.ended->deleted, summary.deleted);
    EXPECT_EQ(session.RowCount(), 0u);
    for (const char* name : {"/a.tmp", "/sub/b.tmp", "/sub/c.bak"})
        EXPECT_FALSE(fs::exists(tree_ + name)) << name;
    EXPECT_TRUE(fs::exists(tree_ + "/keep.txt"));
    EXPECT_EQ(session.UndoPossible(), intoTrash);
    // An empty optional equals neither true nor false, so this also fails if the report was never
    // told.
    EXPECT_EQ(report.undoPossible, intoTrash);

    const LastDeletion record = dustrel::ReadLastDeletion();
    if (intoTrash) {
        ASSERT_EQ(record.state, LastDeletion::State::Read);
        EXPECT_EQ(record.files.size(), 3u);
    } else {
        EXPECT_EQ(record.state, LastDeletion::State::None);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, SweepSessionDeleteTest,
                         ::testing::Values(DeleteCase{"IntoTheTrash", true}, DeleteCase{"ForGood", false}),
                         [](const ::testing::TestParamInfo<DeleteCase>& param) { return param.param.name; });

TEST_F(SweepSessionTest, UndoPutsTheLastDeletionBack)
{
    NotedReport report;
    dustrel::SweepSession session(report);
    // With no deletion yet there is nothing to undo, and the result is an empty optional, which
    // EXPECT_FALSE reads as false.
    EXPECT_FALSE(session.UndoLastDeletion());
    session.Sweep(Rules());
    session.DeleteAll(true);
    ASSERT_TRUE(session.UndoPossible());

    // Another session, as after a restart, learns it from the record.
    NotedReport laterReport;
    dustrel::SweepSession later(laterReport);
    // A new session does not look at the record by itself: until CheckLastDeletion has read it, an
    // undo counts as not possible, even though the files are in the trash.
    EXPECT_FALSE(later.UndoPossible());
    EXPECT_EQ(later.CheckLastDeletion().state, LastDeletion::State::Read);
    EXPECT_TRUE(later.UndoPossible());
    const std::optional<dustrel::UndoOutcome> outcome = later.UndoLastDeletion();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(laterReport.restoring, 3u);
    EXPECT_EQ(outcome->restored, 3u);
    EXPECT_EQ(outcome->failed, 0u);
    EXPECT_EQ(testsupport::ReadFile(tree_ + "/sub/b.tmp"), "bb");
    EXPECT_FALSE(later.UndoPossible());
    EXPECT_EQ(laterReport.undoPossible, false);
    // A complete undo uses the record up, so the same deletion cannot be put back twice.
    EXPECT_EQ(dustrel::ReadLastDeletion().state, LastDeletion::State::None);
}

// Every file was replaced after the sweep, so none is the file its row
// stands for: both ways nothing goes, and the earlier record and whether an
// undo is possible stay as they were.
TEST_F(SweepSessionTest, PassWhereEveryFileFailedKeepsTheRecord)
{
    for (const bool intoTrash : {true, false}) {
        SCOPED_TRACE(intoTrash);
        testsupport::WriteFile(tree_ + "/first.tmp", "f");
        NotedReport report;
        dustrel::SweepSession session(report);
        // This pass deletes first.tmp to create the record that has to survive. It also takes the
        // file out of the way of Rules(), whose *.tmp would otherwise find a fourth row.
        session.Sweep({{tree_ + "/", "first.tmp", "  ", "  ", " "}});
        ASSERT_EQ(session.DeleteAll(true).deleted.files, 1);
        const std::string before = testsupport::ReadFile(dustrel::LastDeletionRecordPath());
        ASSERT_FALSE(before.empty());

        session.Sweep(Rules());
        ASSERT_EQ(session.RowCount(), 3u);
        for (std::size_t i = 0; i < session.RowCount(); ++i) {
            const std::string path = session.Row(i).Path;
            // The new content is written beside the file and renamed over it, so the path now
            // leads to another file. Writing into the old one would change its content but leave
            // it the same file.
            testsupport::WriteFile(path + ".new", "other");
            fs::rename(path + ".new", path);
        }
        // Emptied so that a message during the failing pass would show; the check below wants it
        // still empty, not merely false.
        report.undoPossible.reset();
        const dustrel::DeletionSummary summary = session.DeleteAll(intoTrash);
        EXPECT_EQ(summary.failed, 3u);
        EXPECT_EQ(summary.deleted.files, 0);
        EXPECT_EQ(session.RowCount(), 3u);
        EXPECT_TRUE(session.UndoPossible());
        EXPECT_FALSE(report.undoPossible);
        EXPECT_EQ(testsupport::ReadFile(dustrel::LastDeletionRecordPath()), before);
    }
}

// The rows whose files went leave the session's own list; the one whose
// file was replaced stays, in its place.
TEST_F(SweepSessionTest, OnlyTheRowsWhoseFilesWentLeave)
{
    NotedReport report;
    dustrel::SweepSession session(report);
    session.Sweep(Rules());
    ASSERT_EQ(session.RowCount(), 3u);
    // The middle one of three rows is replaced, so rows leave on both sides of the one that stays.
    const std::string replaced = session.Row(1).Path;
    testsupport::WriteFile(replaced + ".new", "other");
    fs::rename(replaced + ".new", replaced);
    const dustrel::DeletionSummary summary = session.DeleteAll(true);
    EXPECT_EQ(summary.failed, 1u);
    EXPECT_EQ(summary.deleted.files, 2);
    ASSERT_EQ(session.RowCount(), 1u);
    EXPECT_EQ(session.Row(0).Path, replaced);
    EXPECT_EQ(testsupport::ReadFile(replaced), "other");
    EXPECT_EQ(dustrel::ReadLastDeletion().files.size(), 2u);
}

TEST_F(SweepSessionTest, DamagedRecordIsSetAsideAndLeavesNoUndo)
{
    testsupport::WriteFile(dustrel::LastDeletionRecordPath(), "not a record\n");
    NotedReport report;
    dustrel::SweepSession session(report);
    const LastDeletion record = session.CheckLastDeletion();
    EXPECT_EQ(record.state, LastDeletion::State::Damaged);
    EXPECT_FALSE(record.error.empty());
    EXPECT_FALSE(session.UndoPossible());
    EXPECT_FALSE(fs::exists(dustrel::LastDeletionRecordPath()));
    // The bad record is moved to a name of its own, so the usual path no longer holds it.
    EXPECT_TRUE(fs::exists(dustrel::LastDeletionRecordPath() + ".damaged"));
    EXPECT_FALSE(session.UndoLastDeletion());
}

} // namespace
