// Putting files back from the trash: to the place the info file names,
// never over a file there, never through a link put into the path. The
// entries are made by our own trash and by trash-cli's trash-put, and
// trash-list judges what is left.

#include "platform/trash/Trash.h"
#include "platform/trash/TrashRestore.h"

#include "tests/support/Files.h"
#include "tests/support/TestHome.h"
#include "tests/support/TestTree.h"
#include "tests/support/TrashTools.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// One encoded path and the bytes it stands for; no value means that the decoder has to refuse the
// text as a whole.
struct DecodeCase {
    const char* encoded;
    std::optional<std::string> decoded;
};

TEST(PercentDecodePath, ReadsWhatTheEncoderWrites)
{
    // Hex digits are taken in either case, and %E9 becomes the single byte 0xE9, which is no UTF-8
    // on its own: decoding is about bytes, not characters. A percent sign with fewer than two hex
    // digits after it is refused.
    const DecodeCase cases[] = {
        {"/plain/path.tmp", "/plain/path.tmp"},
        {"/with%20blank", "/with blank"},
        {"/caf%E9%0a", "/caf\xe9\n"},
        {"%2f%2F", "//"},
        {"/bad%2", std::nullopt},
        {"/bad%", std::nullopt},
        {"/bad%G0", std::nullopt},
    };
    for (const DecodeCase& c : cases)
        EXPECT_EQ(platform::PercentDecodePath(c.encoded), c.decoded) << c.encoded;
    // A control character, a blank, a bare percent sign, a byte that is no UTF-8 and a newline
    // must survive encoding followed by decoding.
    const std::string odd = "/t/\x01 %\xff\n.tmp";
    EXPECT_EQ(platform::PercentDecodePath(platform::PercentEncodePath(odd)), odd);
}

// Gives each test a home of its own and one file to trash, two folders below the root, so that the
// parent folder can be swapped or aliased.
class TrashRestore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder as the kernel names it: the info file's Path= does.
        fs::create_directories(home_.Root() / "tree/sub");
        // canonical needs a path that exists, so the folders are made first.
        tree_ = fs::canonical(home_.Root() / "tree");
        // The name holds a two-byte UTF-8 letter and a blank, so it takes a correct round of
        // percent encoding to find the place again.
        file_ = tree_ / "sub/f\xc3\xa9 1.tmp";
        testsupport::WriteFile(file_, "contents");
    }

    // Trashes the file and returns where it went. The checks are EXPECTs because an ASSERT cannot
    // be used in a function that returns a value.
    platform::TrashResult Trash()
    {
        platform::TrashResult trashed = platform::MoveToTrash(file_.string());
        EXPECT_TRUE(trashed.trashed) << trashed.error;
        EXPECT_FALSE(fs::exists(file_));
        return trashed;
    }

    // The two halves of a trash entry share one name: the file itself under files, and its record
    // under info with ".trashinfo" added.
    fs::path Entry(const platform::TrashResult& t) const { return fs::path(t.trashFolder) / "files" / t.name; }
    fs::path Info(const platform::TrashResult& t) const
    {
        return fs::path(t.trashFolder) / "info" / (t.name + ".trashinfo");
    }

    testsupport::TestHome home_;
    fs::path tree_;
    fs::path file_;
};

TEST_F(TrashRestore, PutsTheFileBackAndRemovesItsInfo)
{
    const platform::TrashResult trashed = Trash();
    // Seen in the list first, so that its absence at the end shows the restore worked and not that
    // the tool never saw it.
    ASSERT_TRUE(trashtools::TrashListShows(file_.string()));
    const platform::RestoreResult restored = platform::RestoreFromTrash(trashed.trashFolder, trashed.name, file_);
    EXPECT_TRUE(restored.restored) << restored.error;
    // inTrash tells whether the file is still in the trash after the call, which matters to a
    // caller mainly when the restore failed.
    EXPECT_FALSE(restored.inTrash);
    EXPECT_EQ(testsupport::ReadFile(file_), "contents");
    EXPECT_FALSE(fs::exists(Entry(trashed)));
    EXPECT_FALSE(fs::exists(Info(trashed)));
    EXPECT_FALSE(trashtools::TrashListShows(file_.string()));
}

TEST_F(TrashRestore, PutsBackWhatTrashPutTrashed)
{
    ASSERT_EQ(trashtools::RunTool({"trash-put", file_.string()}).status, 0);
    ASSERT_FALSE(fs::exists(file_));
    // trash-put returns no result of ours, so folder and entry name are put together by hand. The
    // trash of the new home starts empty, so the entry can keep the file's own name.
    const std::string trash = (home_.DataHome() / "Trash").string();
    const std::string name = file_.filename().string();
    const platform::RestoreResult restored = platform::RestoreFromTrash(trash, name, file_);
    EXPECT_TRUE(restored.restored) << restored.error;
    EXPECT_EQ(testsupport::ReadFile(file_), "contents");
    EXPECT_TRUE(trashtools::TrashListPaths().empty());
}

TEST_F(TrashRestore, NeverOverAFileAtThePlace)
{
    const platform::TrashResult trashed = Trash();
    // Something new takes the place between trashing and restoring. It must keep its contents, and
    // the entry must keep both its halves so that a later attempt is possible.
    testsupport::WriteFile(file_, "newer");
    const platform::RestoreResult restored = platform::RestoreFromTrash(trashed.trashFolder, trashed.name, file_);
    EXPECT_FALSE(restored.restored);
    EXPECT_EQ(restored.error, EEXIST);
    EXPECT_TRUE(restored.inTrash);
    EXPECT_EQ(testsupport::ReadFile(file_), "newer");
    EXPECT_EQ(testsupport::ReadFile(Entry(trashed)), "contents");
    EXPECT_TRUE(fs::exists(Info(trashed)));

    // A link at the place counts as taken too, even one that leads nowhere.
    fs::remove(file_);
    // fs::exists follows links and would call this place free. Only a check that looks at the link
    // itself, or a rename that refuses an existing name, gives EEXIST here.
    fs::create_symlink(tree_ / "nowhere", file_);
    EXPECT_EQ(platform::RestoreFromTrash(trashed.trashFolder, trashed.name, file_).error, EEXIST);
    // The target would have appeared if the restore had written through the link.
    EXPECT_FALSE(fs::exists(tree_ / "nowhere"));
}

TEST_F(TrashRestore, EntryOrInfoRemovedMeanwhile)
{
    const platform::TrashResult first = Trash();
    // Only the file goes; its info stays behind. With nothing left to put back, the result must
    // also say that the file is no longer in the trash.
    fs::remove(Entry(first));
    platform::RestoreResult restored = platform::RestoreFromTrash(first.trashFolder, first.name, file_);
    EXPECT_FALSE(restored.restored);
    EXPECT_EQ(restored.error, ENOENT);
    EXPECT_FALSE(restored.inTrash);

    testsupport::WriteFile(file_, "contents");
    const platform::TrashResult second = Trash();
    // The reverse case: without the info file nothing confirms where the entry came from, so it
    // stays in the trash and the place stays empty.
    fs::remove(Info(second));
    restored = platform::RestoreFromTrash(second.trashFolder, second.name, file_);
    EXPECT_EQ(restored.error, ENOENT);
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_TRUE(fs::exists(Entry(second)));
}

TEST_F(TrashRestore, NeverThroughALinkInThePath)
{
    const platform::TrashResult trashed = Trash();
    // The folder swapped for a link to another one: the file must not land there.
    const fs::path elsewhere = tree_ / "elsewhere";
    fs::create_directories(elsewhere);
    fs::remove_all(tree_ / "sub");
    // The path of the file still reads the same, but now leads into the other folder. Resolving it
    // the ordinary way would put the file there.
    fs::create_directory_symlink(elsewhere, tree_ / "sub");
    const platform::RestoreResult restored = platform::RestoreFromTrash(trashed.trashFolder, trashed.name, file_);
    EXPECT_FALSE(restored.restored);
    // ENOTDIR is what Linux reports when a link is opened as a folder without following it.
    EXPECT_EQ(restored.error, ENOTDIR);
    EXPECT_TRUE(restored.inTrash);
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_TRUE(fs::exists(Entry(trashed)));

    // The folder back as a folder: now it goes.
    fs::remove(tree_ / "sub");
    fs::create_directory(tree_ / "sub");
    // The failed attempt left file and info untouched, so the same call with the same arguments
    // succeeds once the path is a real folder again.
    EXPECT_TRUE(platform::RestoreFromTrash(trashed.trashFolder, trashed.name, file_).restored);
    EXPECT_EQ(testsupport::ReadFile(file_), "contents");
}

// The steps build on each other: the refused call must leave the entry for the call through the
// alias, and the bad names come last. Joined to the files folder, those names would point at that
// folder, at its parent or into a subfolder instead of at an entry.
TEST_F(TrashRestore, OnlyTheEntryOfTheExpectedPlace)
{
    const platform::TrashResult trashed = Trash();
    const platform::RestoreResult restored =
        platform::RestoreFromTrash(trashed.trashFolder, trashed.name, (tree_ / "other.tmp").string());
    // The place the caller expects differs from the one in the info file, so the entry is not the
    // one meant. Neither of the two paths may receive the file.
    EXPECT_EQ(restored.error, ESTALE);
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_FALSE(fs::exists(tree_ / "other.tmp"));
    // A folder of the expected path given through a link names the same place.
    fs::create_directory_symlink(tree_ / "sub", tree_ / "alias");
    // The two paths differ as text, so the folders have to be compared after links are resolved.
    // The file itself cannot be resolved, as it does not exist until it is restored.
    EXPECT_TRUE(
        platform::RestoreFromTrash(trashed.trashFolder, trashed.name, (tree_ / "alias" / file_.filename()).string())
            .restored);
    EXPECT_TRUE(fs::exists(file_));
    // Names that are no entry of a trash folder.
    for (const char* name : {"", ".", "..", "a/b"})
        EXPECT_EQ(platform::RestoreFromTrash(trashed.trashFolder, name, file_).error, EINVAL) << name;
}

} // namespace
