// The pass over the selected rows, on real files, into the real trash of the
// test's own home (judged by trash-list) and for good.

#include "main_program/engine/RowDeletion.h"

#include "tests/platform/TrashTools.h"
#include "tests/support/TestHome.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The results list as plain rows, shown in vector order.
class RowList : public dustrel::FoundFileRows {
public:
    struct Row {
        std::string path;
        bool selected = false;
    };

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
        asked.push_back(rows.at(row).path);
        return rows.at(row).path;
    }
    void RemoveRow(std::size_t row) override { rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(row)); }

    std::vector<Row> rows;
    mutable std::vector<std::string> asked;
};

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
    list.rows = {{c, true}, {kept, false}, {a, true}, {b, true}};

    EXPECT_EQ(dustrel::DeleteSelectedRows(list, useRecycleBin), 0u);

    EXPECT_EQ(list.asked, (std::vector<std::string>{c, a, b}));
    EXPECT_EQ(Paths(list), std::vector<std::string>{kept});
    EXPECT_FALSE(list.rows[0].selected);
    for (const std::string& gone : {a, b, c}) {
        EXPECT_FALSE(fs::exists(gone)) << gone;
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
    fs::remove(vanished);
    const std::string ok = File("ok.tmp");
    const std::string folder = (Dir() / "now-a-folder.tmp").string();
    fs::create_directories(folder);
    const std::string last = File("last.tmp");
    RowList list;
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
    const fs::path named = found / "Gr\xc3\xbc\xc3\x9f" "e 1.tmp"; // Grüße 1.tmp
    const fs::path raw = found / "caf\xe9.tmp";
    testsupport::MakeFile(named, 3);
    testsupport::MakeFile(raw, 3);
    RowList list;
    list.rows = {{named.string(), true}, {raw.string(), true}};
    EXPECT_EQ(dustrel::DeleteSelectedRows(list, true), 0u);
    EXPECT_TRUE(list.rows.empty());
    EXPECT_FALSE(fs::exists(named));
    EXPECT_FALSE(fs::exists(raw));
    EXPECT_EQ(trashtools::TrashListPaths().size(), 2u);
    EXPECT_TRUE(trashtools::RestoreWithTool(named.string()));
    EXPECT_TRUE(fs::exists(named));
}

INSTANTIATE_TEST_SUITE_P(RecycleBin, RowDeletionTest, testing::Bool(),
                         [](const auto& test) { return test.param ? "IntoTheTrash" : "ForGood"; });

} // namespace
