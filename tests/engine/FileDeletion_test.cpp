/*
 * Deletes real files through dustrel::DeleteFoundFile, into the trash and for good, and judges
 * each call by what is left on disk. Every test builds its own TestHome before touching a path,
 * because both the files and the Trash folders are reached through it. A deletion counts as right
 * when the path is gone and Trash/files and Trash/info hold as many entries as the chosen mode
 * should leave.
 */
#include "main_program/engine/FileDeletion.h"

#include "tests/support/CasePrinting.h"
#include "tests/support/Files.h"
#include "tests/support/TestHome.h"
#include "tests/support/TrashTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>

namespace {
using testsupport::PrintTo;

namespace fs = std::filesystem;
using testsupport::ReadFile;

// lstat does not follow links, so a link left at the path counts as existing even when its target
// is gone.
bool Exists(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// A folder that cannot be opened yields the end iterator at once, so a trash that was never
// created counts as 0 entries instead of throwing.
std::size_t EntriesIn(const fs::path& folder)
{
    std::error_code ec;
    std::size_t n = 0;
    for (auto it = fs::directory_iterator(folder, ec); it != fs::directory_iterator(); ++it)
        ++n;
    return n;
}

struct DeletionCase {
    const char* name;
    bool useRecycleBin;
};

class DeleteFoundFileTest : public testing::TestWithParam<DeletionCase> {
protected:
    testsupport::TestHome home_;
};

TEST_P(DeleteFoundFileTest, FileIsGoneFromItsFolderAsAsked)
{
    const std::string folder = fs::canonical(home_.Root()).string() + "/found/";
    fs::create_directories(folder);
    const std::string path = folder + GetParam().name;
    std::ofstream(path, std::ios::binary) << "found";
    // A neighbour that must stay.
    std::ofstream(folder + "neighbour.tmp") << "stays";

    EXPECT_TRUE(dustrel::DeleteFoundFile(path, GetParam().useRecycleBin));
    EXPECT_FALSE(Exists(path));
    EXPECT_TRUE(Exists(folder + "neighbour.tmp"));

    const fs::path trash = home_.DataHome() / "Trash";
    if (GetParam().useRecycleBin) {
        // Fatal on purpose: the next line dereferences the first directory entry, which must not
        // be done on an empty folder.
        ASSERT_EQ(EntriesIn(trash / "files"), 1u);
        EXPECT_EQ(ReadFile(fs::directory_iterator(trash / "files")->path()), "found");
        EXPECT_EQ(EntriesIn(trash / "info"), 1u);
    } else {
        EXPECT_EQ(EntriesIn(trash / "files"), 0u);
        EXPECT_EQ(EntriesIn(trash / "info"), 0u);
    }
}

// The bytes ff fe occur in no valid UTF-8 text, so these names show that a path is handled as raw
// bytes.
INSTANTIATE_TEST_SUITE_P(Modes, DeleteFoundFileTest,
                         testing::Values(DeletionCase{"plain.tmp", true}, DeletionCase{"plain.tmp", false},
                                         DeletionCase{"bad\xff\xfe name.tmp", true},
                                         DeletionCase{"bad\xff\xfe name.tmp", false}));

TEST(DeleteFoundFile, RestorableFromTheTrash)
{
    testsupport::TestHome home;
    const std::string path = fs::canonical(home.Root()).string() + "/with blank.tmp";
    std::ofstream(path) << "back";
    ASSERT_TRUE(dustrel::DeleteFoundFile(path, true));
    EXPECT_TRUE(trashtools::TrashListShows(path));
    ASSERT_TRUE(trashtools::RestoreWithTool(path));
    EXPECT_EQ(ReadFile(path), "back");
}

// The same file listed twice: the first deletion takes it, the second fails.
TEST(DeleteFoundFile, AlreadyGoneFails)
{
    testsupport::TestHome home;
    const std::string path = fs::canonical(home.Root()).string() + "/twice.tmp";
    for (bool useRecycleBin : {true, false}) {
        // Made anew in each round, since the round before has deleted it.
        std::ofstream(path) << "x";
        EXPECT_TRUE(dustrel::DeleteFoundFile(path, useRecycleBin));
        EXPECT_FALSE(dustrel::DeleteFoundFile(path, useRecycleBin));
    }
    // Of the four calls only the first one trashes a file, so one info entry is right; a second
    // would come from the failed trash call.
    EXPECT_EQ(EntriesIn(home.DataHome() / "Trash/info"), 1u) << "no stray info file";
}

TEST(DeleteFoundFile, FolderIsNotDeleted)
{
    testsupport::TestHome home;
    const std::string folder = fs::canonical(home.Root()).string() + "/folder.tmp";
    fs::create_directories(folder);
    for (bool useRecycleBin : {true, false})
        EXPECT_FALSE(dustrel::DeleteFoundFile(folder, useRecycleBin));
    EXPECT_TRUE(fs::is_directory(folder));
}

} // namespace
