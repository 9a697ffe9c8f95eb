// A walk deeper than the folders it keeps open goes back up by reopening
// folders by name. A name can point somewhere else by then: the walk must
// go on only in the folder it was in, never in one put in its place.
#include "main_program/engine/Tscnfile.h"

#include "tests/support/TestHome.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using dustrel::TFileScan;

// Deeper than the walk keeps descriptors for, so that the folder at the top
// is closed by the time the bottom of a chain shows.
constexpr int kChainDepth = 48;

// Calls back once, when the walk first shows a file of the given name.
class SwapAtFile : public dustrel::InfoLabel {
public:
    SwapAtFile(std::string name, std::function<void()> act) : name_(std::move(name)), act_(std::move(act)) {}
    void ShowEntry(std::string_view, std::string_view name) override
    {
        if (!done && name == name_) {
            done = true;
            act_();
        }
    }
    bool done = false;

private:
    std::string name_;
    std::function<void()> act_;
};

struct SwapCase {
    const char* what;
    bool swap;
};

class DeepWalkReopen : public testing::TestWithParam<SwapCase> {};

TEST_P(DeepWalkReopen, GoesOnOnlyInTheFolderItWasIn)
{
    const SwapCase& c = GetParam();
    testsupport::TestHome home;
    const fs::path root = home.Root() / "TEMP";
    const fs::path top = root / "top";
    // top holds two deep chains; whichever the walk enters first, it must
    // come back to top for the other, with top's descriptor long closed.
    for (const char* chain : {"a", "b"})
        testsupport::MakeFile(testsupport::MakeDeepChain(top / chain, kChainDepth) / "bottom.tmp");

    TFileScan scan;
    SwapAtFile label("bottom.tmp", [&] {
        if (!c.swap)
            return;
        // top moves aside and a folder of the same name and shape, with
        // files of its own, takes its place.
        fs::rename(top, root / "moved");
        for (const char* chain : {"a", "b"})
            testsupport::MakeFile(top / chain / "impostor.tmp");
    });
    scan.CurrInfoLabel = &label;
    scan.Directory = root.string();
    scan.FileSpecs = "*.tmp";
    scan.SetStartScan(true);
    ASSERT_TRUE(label.done);

    const auto found = [&](const std::string& name) {
        return std::count_if(scan.FileList.begin(), scan.FileList.end(),
                             [&](const std::string& line) { return fs::path(line).filename() == name; });
    };
    if (c.swap) {
        EXPECT_EQ(found("impostor.tmp"), 0) << "the walk went on in the folder put in place of the one it left";
        EXPECT_EQ(found("bottom.tmp"), 1);
    } else {
        EXPECT_EQ(found("bottom.tmp"), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DeepWalkReopen,
                         testing::Values(SwapCase{"Untouched", false}, SwapCase{"SwappedWhileDeep", true}),
                         [](const testing::TestParamInfo<SwapCase>& param) { return std::string(param.param.what); });

} // namespace
