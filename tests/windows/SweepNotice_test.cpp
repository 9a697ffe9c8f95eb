// The notification's Undo puts back the sweep it was shown for and nothing
// else: a deletion or an undo that came after it leaves the trash alone.

#include "main_program/windows/SweepNotice.h"

#include "main_program/engine/LastDeletion.h"
#include "main_program/windows/ResultTotals.h"

#include "platform/trash/Trash.h"

#include "tests/support/Files.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using dustrel::TrashedFile;

// Runs the notice's undo against real files in a temporary home. The helper here writes a file
// holding its own name, moves it to the trash and returns what a deletion record needs: trash
// folder, name in the trash and original path. The test sweeps two files this way, keeps the
// recorded text, optionally changes the record, and then calls UndoSweep with the kept text. Where
// the files end up and the returned message both tell whether the undo ran.
TrashedFile Trash(const fs::path& file)
{
    testsupport::WriteFile(file, file.filename().string());
    const platform::TrashResult trashed = platform::MoveToTrash(file.string());
    EXPECT_TRUE(trashed.trashed) << file;
    return {trashed.trashFolder, trashed.name, file.string()};
}

TEST(SweepNoticeUndo, PutsBackOnlyTheSweepItWasShownFor)
{
    enum class Meanwhile { Nothing, AnotherDeletion, UndoneAlready };
    for (const Meanwhile meanwhile : {Meanwhile::Nothing, Meanwhile::AnotherDeletion, Meanwhile::UndoneAlready}) {
        SCOPED_TRACE(static_cast<int>(meanwhile));
        testsupport::TestHome home;
        fs::create_directories(home.Root() / "tree");
        // The folder has to exist by now, since canonical fails on a missing path.
        const fs::path tree = fs::canonical(home.Root() / "tree");
        const std::vector<TrashedFile> swept = {Trash(tree / "a.tmp"), Trash(tree / "b.tmp")};
        ASSERT_TRUE(dustrel::WriteLastDeletion(swept));
        // Taken before the record can change: this text is what ties the undo to this one sweep.
        const std::string recorded = dustrel::ReadLastDeletion().text;

        if (meanwhile == Meanwhile::AnotherDeletion) {
            ASSERT_TRUE(dustrel::WriteLastDeletion({Trash(tree / "later.tmp")}));
        }
        if (meanwhile == Meanwhile::UndoneAlready) {
            ASSERT_TRUE(dustrel::ClearLastDeletion());
        }

        const QString said = dustrel::UndoSweep(recorded);
        // Restoring is expected only with the record untouched; the 2 in the summary stands for
        // a.tmp and b.tmp.
        const bool undone = meanwhile == Meanwhile::Nothing;
        EXPECT_EQ(said,
                  undone ? dustrel::RestoreSummaryText(2, 0) : QString::fromLatin1(dustrel::kUndoSweepReplacedText));
        EXPECT_EQ(fs::exists(tree / "a.tmp"), undone);
        EXPECT_EQ(fs::exists(tree / "b.tmp"), undone);
        EXPECT_FALSE(fs::exists(tree / "later.tmp"));
        // Each swept file is in one place only: back in the tree, or still in the trash under its
        // trash name.
        for (const TrashedFile& file : swept)
            EXPECT_EQ(fs::exists(fs::path(file.trashFolder) / "files" / file.name), !undone) << file.name;
        // The later deletion's record stays for its own Undo Delete.
        if (meanwhile == Meanwhile::AnotherDeletion) {
            // One entry, later.tmp; two would mean the older sweep's record had come back.
            EXPECT_EQ(dustrel::ReadLastDeletion().files.size(), 1u);
        }
    }
}

} // namespace
