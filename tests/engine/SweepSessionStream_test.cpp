// A listing that examines its files as the walk finds them: the same rows
// in the same order as one examined after the walk, by the walk of one
// thread and of several, while the scanner never holds them all at once.
#include "main_program/engine/SweepSession.h"
#include "tests/support/TestHome.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ListedReport : public dustrel::SweepReport {
public:
    void RowsFound(std::size_t rule, const std::vector<dustrel::FoundFileRow>& rows) override
    {
        for (const dustrel::FoundFileRow& row : rows)
            found.emplace_back(rule, row.Path);
        // The session is attached after construction, because its constructor already needs the
        // report; until then the pointer is null and nothing is measured. Each batch samples how
        // many lines the scanner holds at that moment, and the largest sample is kept.
        if (session)
            mostHeld = std::max(mostHeld, session->FileScan().FileList.size());
    }

    dustrel::SweepSession* session = nullptr;
    std::vector<std::pair<std::size_t, std::string>> found;
    std::size_t mostHeld = 0;
};

std::vector<std::pair<std::size_t, std::string>> Listed(const std::vector<dustrel::SweepRule>& rules, unsigned threads,
                                                        std::size_t atOnce, std::size_t* mostHeld = nullptr)
{
    ListedReport report;
    dustrel::SweepSession session(report);
    report.session = &session;
    session.SetKeepRows(false);
    session.SetExamineAsFound(atOnce);
    session.FileScan().WalkThreads = threads;
    session.Sweep(rules);
    EXPECT_EQ(session.RowCount(), 0u);
    if (mostHeld)
        *mostHeld = report.mostHeld;
    return report.found;
}

TEST(SweepSessionStream, ListedAsFoundAsAfterTheWalk)
{
    testsupport::TestHome home;
    const fs::path tree = home.Root() / "tree";
    std::size_t files = 0;
    // This makes 40 times 60, or 2400, .tmp files, the folder number modulo 7 spreading them over
    // f0 to f6. Folders 3, 10, 17, 24, 31 and 38 land in f3. The other.txt files are decoys that
    // neither rule's pattern matches.
    for (int folder = 0; folder < 40; ++folder) {
        for (int file = 0; file < 60; ++file, ++files)
            testsupport::MakeFile(tree / ("f" + std::to_string(folder % 7)) / std::to_string(folder)
                                      / (std::to_string(file) + ".tmp"),
                                  1);
        testsupport::MakeFile(tree / ("f" + std::to_string(folder % 7)) / "other.txt", 1);
    }
    const std::vector<dustrel::SweepRule> rules{{tree.string() + "/", "*.tmp", "  ", "  ", "Yes"},
                                                {(tree / "f3").string() + "/", "*.tmp", "  ", "  ", "Yes"}};
    const auto afterTheWalk = Listed(rules, 1, 0);
    // The second rule lies inside the first one's tree, so the listing has to exceed 2400: files
    // below f3 are listed under both rules.
    ASSERT_GT(afterTheWalk.size(), files);
    for (const unsigned threads : {1u, 4u}) {
        std::size_t mostHeld = 0;
        EXPECT_EQ(Listed(rules, threads, 100, &mostHeld), afterTheWalk) << threads << " threads";
        // A quarter of the files is 600, well above the batch of 100 asked for, yet far below the
        // 2400 lines a scanner would hold if they were examined after the walk.
        EXPECT_LT(mostHeld, files / 4) << threads << " threads";
        EXPECT_EQ(Listed(rules, threads, 0), afterTheWalk) << threads << " threads";
    }
}

} // namespace
