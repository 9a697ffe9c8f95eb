/*
 * Checks where the help file is looked for and whether a program counts as packaged, both worked
 * out from the program's path alone. Each layout is built as real files below a temporary prefix,
 * with the program in bin. The file beside the program comes first, then the one in share/dustrel,
 * and if neither exists the path beside the program is given. Packaged means that only the second
 * was there.
 */
#include "platform/help/HelpLocation.h"

#include "tests/support/Files.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

struct Layout {
    const char* name;
    bool besideProgram;  // Dustrel.hlp in the program's own folder
    bool inDataFolder;   // Dustrel.hlp in ../share/dustrel
    const char* expected; // where the help file is taken from, below the prefix
    bool packaged;
};

class HelpLocationTest : public ::testing::TestWithParam<Layout> {};

TEST_P(HelpLocationTest, HelpFileIsTakenFromWhereItIs)
{
    const Layout& layout = GetParam();
    testsupport::TestHome home;
    // The blank in the folder's name shows that the path is taken as one piece.
    const fs::path prefix = home.Root() / "prefix with blank";
    const fs::path program = prefix / "bin/dustrel";
    testsupport::WriteFile(program, "program");
    if (layout.besideProgram)
        testsupport::WriteFile(prefix / "bin/Dustrel.hlp", "beside");
    if (layout.inDataFolder)
        testsupport::WriteFile(prefix / "share/dustrel/Dustrel.hlp", "installed");

    const fs::path found = platform::HelpFilePathFor(program.string(), "Dustrel.hlp");
    // Both sides are normalized, as text only, so that a result spelled with "bin/../share" equals
    // the expected "share". The files need not exist for this, which the "Neither" layout depends
    // on.
    EXPECT_EQ(found.lexically_normal(), (prefix / layout.expected).lexically_normal());
    EXPECT_EQ(platform::IsPackagedProgram(program.string()), layout.packaged);
}

INSTANTIATE_TEST_SUITE_P(Layouts, HelpLocationTest,
                         ::testing::Values(Layout{"SetupOrBuild", true, false, "bin/Dustrel.hlp", false},
                                           Layout{"Installed", false, true, "share/dustrel/Dustrel.hlp", true},
                                           // A copy beside the program wins: setup's layout.
                                           Layout{"Both", true, true, "bin/Dustrel.hlp", false},
                                           // Reported where setup would have put it.
                                           Layout{"Neither", false, false, "bin/Dustrel.hlp", false}),
                         [](const ::testing::TestParamInfo<Layout>& param) { return std::string(param.param.name); });

TEST(HelpLocation, AFolderNamedLikeTheHelpFileIsNoHelpFile)
{
    testsupport::TestHome home;
    const fs::path program = home.Root() / "p/bin/dustrel";
    testsupport::WriteFile(program, "program");
    // Makes a folder at the place of the installed help file. A check for mere existence would
    // take it, and the program would count as packaged. Both answers must instead be those of the
    // "Neither" layout.
    fs::create_directories(home.Root() / "p/share/dustrel/Dustrel.hlp");
    EXPECT_FALSE(platform::IsPackagedProgram(program.string()));
    EXPECT_EQ(platform::HelpFilePathFor(program.string(), "Dustrel.hlp"), (home.Root() / "p/bin/Dustrel.hlp").string());
}

} // namespace
