// The record of the last deletion into the trash: written whole or not at
// all, read back byte for byte, a damaged one told apart, and its files put
// back.

#include "main_program/engine/LastDeletion.h"

#include "platform/trash/Trash.h"

#include "tests/support/Files.h"
#include "tests/support/TestHome.h"
#include "tests/support/TestTree.h"
#include "tests/support/WriteProtect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using dustrel::LastDeletion;
using dustrel::TrashedFile;

// Follows one record through its life: absent, written, replaced, cleared by an empty list, and
// cleared again when there is none.
TEST(LastDeletionRecord, LivesInTheStateFolderAndComesBackByteForByte)
{
    // Comes first, so that the record lies in the test's own state folder and not in the user's.
    testsupport::TestHome home;
    EXPECT_EQ(dustrel::LastDeletionRecordPath(), (home.StateHome() / "dustrel/last-deletion").string());
    EXPECT_EQ(dustrel::ReadLastDeletion().state, LastDeletion::State::None);

    // In the record a space parts the fields, a line break ends an entry and "%" starts an escape,
    // so names holding these must be escaped to survive. The name in the trash may differ from the
    // original, as the ".2" shows.
    const std::vector<TrashedFile> files = {
        {"/home/u/.local/share/Trash", "a.tmp", "/t/a.tmp"},
        {"/mnt/x/.Trash-1000", "line\nbreak %41 .tmp.2", "/mnt/x/line\nbreak %41 .tmp"},
        {"/t/.Trash/1000", "caf\xe9\t\x01.tmp", "/t/caf\xe9\t\x01.tmp"},
    };
    ASSERT_TRUE(dustrel::WriteLastDeletion(files));
    const LastDeletion record = dustrel::ReadLastDeletion();
    EXPECT_EQ(record.state, LastDeletion::State::Read) << record.error;
    EXPECT_EQ(record.files, files);
    // Exactly 0700: the owner may do everything, group and others nothing.
    EXPECT_EQ(fs::status(home.StateHome() / "dustrel").permissions() & fs::perms::all, fs::perms::owner_all);
    // Private to the user, and no temporary file left beside it and its lock.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(home.StateHome() / "dustrel"))
        names.push_back(entry.path().filename().string());
    // A directory is read in no particular order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"last-deletion", "last-deletion.lock"}));

    // Replaced as a whole; an empty list, like a deletion for good, clears it.
    ASSERT_TRUE(dustrel::WriteLastDeletion({files[0]}));
    EXPECT_EQ(dustrel::ReadLastDeletion().files, std::vector<TrashedFile>{files[0]});
    ASSERT_TRUE(dustrel::WriteLastDeletion({}));
    EXPECT_EQ(dustrel::ReadLastDeletion().state, LastDeletion::State::None);
    // Clearing succeeds even when there is no record to clear.
    EXPECT_TRUE(dustrel::ClearLastDeletion());
}

TEST(LastDeletionRecord, DamagedTextsAreToldApart)
{
    // In this format an entry is three fields: trash folder, name in the trash, original path.
    // Each text below breaks one rule of it. "%2F" and "%00" are valid escapes, so they can be
    // refused only by looking at the decoded name.
    const std::string header = "[Dustrel Last Deletion 1]\n";
    const std::string good = "/T a.tmp /t/a.tmp\n";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"no header", good},
        {"another header", "[Dustrel Last Deletion 2]\n" + good},
        {"no files", header},
        {"cut off", header + good + "/T b.tmp /t/b.tmp"},
        {"two fields", header + "/T a.tmp\n"},
        {"four fields", header + "/T a.tmp /t/a.tmp x\n"},
        {"bad escape", header + "/T a%zz /t/a.tmp\n"},
        {"relative folder", header + "T a.tmp /t/a.tmp\n"},
        {"relative original", header + "/T a.tmp t/a.tmp\n"},
        {"name with a slash", header + "/T a%2Fb /t/a.tmp\n"},
        {"name ..", header + "/T .. /t/a.tmp\n"},
        {"original a folder", header + "/T a.tmp /t/\n"},
        {"NUL byte", header + "/T a%00 /t/a.tmp\n"},
        {"blank line", header + good + "\n"},
    };
    // A damaged text gives no files at all, not even the good entries ahead of the damage: in "cut
    // off" the first entry is whole, yet the list must stay empty.
    for (const auto& c : cases) {
        std::vector<TrashedFile> files;
        std::string error;
        EXPECT_FALSE(dustrel::ParseLastDeletion(c.text, files, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_TRUE(files.empty()) << c.what;
    }
    // The same header and entry without damage are accepted, so the refusals above come from what
    // each case changed.
    std::vector<TrashedFile> files;
    std::string error;
    EXPECT_TRUE(dustrel::ParseLastDeletion(header + good, files, error)) << error;
}

TEST(LastDeletionRecord, ADamagedRecordIsSetAsideOnce)
{
    testsupport::TestHome home;
    const fs::path record = home.StateHome() / "dustrel/last-deletion";
    testsupport::WriteFile(record, "[Dustrel Last Deletion 1]\n/T a.tmp\n");
    const LastDeletion damaged = dustrel::ReadLastDeletion();
    EXPECT_EQ(damaged.state, LastDeletion::State::Damaged);
    EXPECT_NE(damaged.error.find(record.string()), std::string::npos) << damaged.error;
    EXPECT_NE(damaged.error.find("line 2"), std::string::npos) << damaged.error;
    // The damaged record moves to a ".damaged" name with its bytes unchanged, so the next read
    // finds no record and does not report the same damage again.
    EXPECT_TRUE(dustrel::SetAsideLastDeletion());
    EXPECT_EQ(dustrel::ReadLastDeletion().state, LastDeletion::State::None);
    EXPECT_EQ(testsupport::ReadFile(record.string() + ".damaged"), "[Dustrel Last Deletion 1]\n/T a.tmp\n");
}

TEST(LastDeletionRecord, UndoPutsBackWhatItCanAndKeepsWhatMaySucceedLater)
{
    testsupport::TestHome home;
    fs::create_directories(home.Root() / "tree");
    const fs::path tree = fs::canonical(home.Root() / "tree");
    std::vector<TrashedFile> files;
    // The order matters: below, files[1] is the entry whose place is taken and files[2] the one
    // whose trashed file is gone.
    for (const char* name : {"back.tmp", "taken.tmp", "gone.tmp"}) {
        testsupport::WriteFile(tree / name, name);
        const platform::TrashResult trashed = platform::MoveToTrash((tree / name).string());
        ASSERT_TRUE(trashed.trashed);
        files.push_back({trashed.trashFolder, trashed.name, (tree / name).string()});
    }
    // A newer file now stands at the original place. Undo must count a failure and leave it alone
    // rather than write over it.
    testsupport::WriteFile(tree / "taken.tmp", "newer");
    // Only the trashed file goes; its entry under info is not touched here.
    fs::remove(fs::path(files[2].trashFolder) / "files" / files[2].name);

    // One failure does not stop the others: back.tmp returns while the other two are counted as
    // failed.
    const dustrel::UndoOutcome outcome = dustrel::RestoreTrashedFiles(files);
    EXPECT_EQ(outcome.restored, 1u);
    EXPECT_EQ(outcome.failed, 2u);
    EXPECT_EQ(testsupport::ReadFile(tree / "back.tmp"), "back.tmp");
    EXPECT_EQ(testsupport::ReadFile(tree / "taken.tmp"), "newer");
    EXPECT_FALSE(fs::exists(tree / "gone.tmp"));
    // The taken place may be freed; the removed entry can never come back.
    EXPECT_EQ(outcome.stillInTrash, std::vector<TrashedFile>{files[1]});
}

TEST(LastDeletionRecord, ARecordOfThePreviousBuildIsStillUndone)
{
    testsupport::TestHome home;
    fs::create_directories(home.Root() / "tree");
    const fs::path tree = fs::canonical(home.Root() / "tree");
    testsupport::WriteFile(tree / "old.tmp", "old");
    const platform::TrashResult trashed = platform::MoveToTrash((tree / "old.tmp").string());
    ASSERT_TRUE(trashed.trashed);
    // Written by hand in the older format, which has no generation line and no identity numbers.
    // It has to be in place before LastDeletionUndo is made.
    testsupport::WriteFile(home.StateHome() / "dustrel/last-deletion",
                           "[Dustrel Last Deletion 1]\n" + platform::PercentEncodePath(trashed.trashFolder) + " "
                               + trashed.name + " " + platform::PercentEncodePath((tree / "old.tmp").string()) + "\n");
    dustrel::LastDeletionUndo undo;
    // A reference into undo, valid only as long as undo lives.
    const LastDeletion& record = undo.Record();
    ASSERT_EQ(record.state, LastDeletion::State::Read) << record.error;
    ASSERT_EQ(record.files.size(), 1u);
    // Three fields carry no identity, so it stays unknown, and Restore must still put the file
    // back.
    EXPECT_FALSE(record.files[0].identity.Known());
    const dustrel::UndoOutcome outcome = undo.Restore();
    EXPECT_EQ(outcome.restored, 1u);
    EXPECT_EQ(testsupport::ReadFile(tree / "old.tmp"), "old");
    // The entry under info goes along with the file; left behind, it would describe a file the
    // trash no longer holds.
    EXPECT_FALSE(fs::exists(fs::path(trashed.trashFolder) / "info" / (trashed.name + ".trashinfo")));
    // Nothing is left to undo, so the record is cleared as well.
    EXPECT_EQ(dustrel::ReadLastDeletion().state, LastDeletion::State::None);
}

TEST(LastDeletionRecord, LinesOfThisBuildKeepTheEntriesIdentity)
{
    // This format adds a generation line of 16 hexadecimal digits; ff here is the 0xff handed to
    // LastDeletionText below.
    const std::string header = "[Dustrel Last Deletion 2]\ngeneration 00000000000000ff\n";
    // Five numbers follow the original path. The first, 2049, is shared: with 12 and the time
    // after it, it makes the file's identity, and with 13 and the last time that of its info
    // entry.
    const std::string a = "/T a.tmp /t/a.tmp 2049 12 1700000000123456789 13 1700000000223456789\n";
    const std::string b = "/T b.tmp /t/b.tmp 2049 14 0 0 0\n";
    std::vector<TrashedFile> files;
    std::string error;
    // A line taken back by a later one names a file that never went in;
    // a last line cut off was written before a move that never came.
    ASSERT_TRUE(dustrel::ParseLastDeletion(header + a + b + "- /T b.tmp 2049 14\n" + "/T c.tmp /t/c", files, error))
        << error;
    // Three entries were started, but b.tmp was taken back and c.tmp has no line end, so a.tmp
    // alone is left. In the older format a cut off line damages the whole record instead.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].identity, (platform::FileIdentity{2049, 12, 1700000000123456789}));
    EXPECT_EQ(files[0].info, (platform::FileIdentity{2049, 13, 1700000000223456789}));
    // Written out again, the taken back and cut off lines are gone, and the rest matches the input
    // byte for byte.
    EXPECT_EQ(dustrel::LastDeletionText(files, 0xff), header + a);
    // In turn: too few numbers, a number that is not one, no generation line, and a line taking
    // back an entry without its numbers.
    for (const std::string& bad : {header + "/T a.tmp /t/a.tmp 2049 12\n", header + "/T a.tmp /t/a.tmp x 1 2 3 4\n",
                                   "[Dustrel Last Deletion 2]\n" + a, header + "- /T a.tmp\n"}) {
        EXPECT_FALSE(dustrel::ParseLastDeletion(bad, files, error)) << bad;
        // The list still held a.tmp when the first bad text was parsed, so a failed parse has to
        // empty it, not just add nothing.
        EXPECT_TRUE(files.empty());
    }
}

TEST(LastDeletionRecord, APassWhoseFilesAllStayLeavesTheLastDeletion)
{
    testsupport::TestHome home;
    fs::create_directories(home.Root() / "tree");
    const fs::path tree = fs::canonical(home.Root() / "tree");
    testsupport::WriteFile(tree / "earlier.tmp", "earlier");
    const platform::TrashResult earlier = platform::MoveToTrash((tree / "earlier.tmp").string());
    ASSERT_TRUE(earlier.trashed);
    ASSERT_TRUE(dustrel::WriteLastDeletion({{earlier.trashFolder, earlier.name, (tree / "earlier.tmp").string()}}));
    // Kept as bytes, so that even a rewrite with the same meaning would show.
    const std::string before = testsupport::ReadFile(dustrel::LastDeletionRecordPath());

    // The file cannot leave its folder: its line is written, then taken back.
    testsupport::WriteFile(tree / "held/stays.tmp", "stays");
    {
        const testsupport::WriteProtect protect(tree / "held");
        // Some users, root among them, are not held back by folder permissions. The move would
        // then succeed and the test would prove nothing, so it is skipped.
        if (!protect.Binds())
            GTEST_SKIP() << "a folder cannot be made to refuse changes here";
        // Declared before the session that gets a pointer to it, so it is destroyed after the
        // session.
        dustrel::LastDeletionWriter record;
        platform::TrashSession session;
        session.SetJournal(&record);
        EXPECT_FALSE(session.MoveFoundFile((tree / "held/stays.tmp").string(), platform::FileReach{}).trashed);
        EXPECT_EQ(record.Moved(), 0u);
        // No file moved, so finishing must bring back the earlier deletion and not leave an empty
        // record in its place.
        record.Finish();
    }
    EXPECT_EQ(testsupport::ReadFile(tree / "held/stays.tmp"), "stays");
    EXPECT_EQ(testsupport::ReadFile(dustrel::LastDeletionRecordPath()), before);
    // The one info entry is that of earlier.tmp: the failed move left none of its own behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(home.DataHome() / "Trash/info"), fs::directory_iterator()), 1);
}

} // namespace
