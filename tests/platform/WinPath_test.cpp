/*
 * Looks up Windows-style paths in a small prefix built on disk for each test, where drive C: is a
 * symbolic link. The lookup must yield the native path in its on-disk spelling, or nothing.
 */
#include "platform/winpath/WinPath.h"

#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class WinPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prefix_ = (home_.Root() / "prefix").string();
        fs::create_directories(prefix_ + "/drive_c/Program Files/Dustrel");
        std::ofstream(prefix_ + "/drive_c/Program Files/Dustrel/Dustrel.exe") << "x";
        fs::create_directories(prefix_ + "/dosdevices");
        // The link target is relative to the directory holding the link, so "../drive_c" leads
        // from dosdevices to the drive_c beside it.
        fs::create_directory_symlink("../drive_c", prefix_ + "/dosdevices/c:");
    }

    testsupport::TestHome home_;
    std::string prefix_;
};

TEST_F(WinPathTest, NamesAreFoundIgnoringCaseBelowTheDriveLink)
{
    EXPECT_EQ(platform::FindNativePath("C:\\PROGRAM FILES\\dustrel\\dustrel.EXE", prefix_),
              prefix_ + "/dosdevices/c:/Program Files/Dustrel/Dustrel.exe");
    // Climbing above the drive's root stays at the root, so both ".." steps have no effect.
    EXPECT_EQ(platform::FindNativePath("C:\\..\\..\\Program Files", prefix_), prefix_ + "/dosdevices/c:/Program Files");
}

// Found by fuzzing: the system calls stopped at the NUL and so found the
// shorter path in front of it.
TEST_F(WinPathTest, ATargetWithANulInItNamesNothing)
{
    using namespace std::string_literals;
    // The s suffix keeps the bytes after the NUL; a plain literal would be cut there and name an
    // existing path.
    for (const std::string& target :
         {"C:\\Program Files\\Dustrel\0\\gone"s, "C:\\Program Files\0x"s, (prefix_ + "/drive_c\0/nothing"s)}) {
        EXPECT_EQ(platform::FindNativePath(target, prefix_), std::nullopt) << target;
    }
}

} // namespace
