// The broken-shortcut test on real link files in a temporary tree that holds
// a Wine prefix (dosdevices/c: -> ../drive_c) and a ~/.wine of the test's own
// home.

#include "main_program/engine/BrokenShortcut.h"

#include "platform/shelllink/ShellLink.h"
#include "platform/shelllink/ShellLinkWriter.h"
#include "tests/support/CasePrinting.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
using testsupport::PrintTo;

namespace fs = std::filesystem;

// Class IDs written without braces, the form RootFolderItem is given below. As items of an ID list
// they stand for shell folders that have no path on a drive.
constexpr const char* kMyComputer = "20D04FE0-3AEA-1069-A2D8-08002B30309D";
constexpr const char* kPrinters = "2227A280-3AEA-1069-A2DE-08002B30309D";
constexpr const char* kControlPanel = "21EC2020-3AEA-1069-A2DD-08002B30309D";

// Makes the missing parent folders too, so SetUp can name a deep path without building the way to
// it. The one byte of content plays no part in any verdict here.
void Touch(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

class BrokenShortcutTest : public testing::Test {
protected:
    // Drive C: exists only in this prefix and drive D: only in the home's .wine, so a verdict on a
    // C: or D: target shows which of the two was consulted.
    void SetUp() override
    {
        prefix_ = home_.Root() / "prefix";
        fs::create_directories(prefix_ / "dosdevices");
        // The link text is relative to dosdevices, so it leads to prefix/drive_c. That folder need
        // not exist yet; the first Touch below creates it.
        fs::create_symlink("../drive_c", prefix_ / "dosdevices/c:");
        // A letter whose link leads nowhere.
        fs::create_symlink("../drive_x", prefix_ / "dosdevices/x:");
        const fs::path c = prefix_ / "drive_c";
        Touch(c / "Program Files/App/app.exe");
        fs::create_directories(c / "Windows");
        Touch(c / "users/\xd0\x94\xd0\xb8\xd0\xbc\xd0\xb0/\xd0\xa4\xd0\xb0\xd0\xb9\xd0\xbb.txt"); // Дима/Файл.txt
        // Both links are entries that exist in Windows, but only this one reaches a file: gone.exe
        // is never made. The pair tells following a link apart from merely finding its name.
        fs::create_symlink("../Program Files/App/app.exe", c / "Windows/to-app.exe");
        fs::create_symlink("../Program Files/App/gone.exe", c / "Windows/dangling.exe");
        fs::create_directories(c / "users/me/Desktop");
        Touch(home_.Root() / "native/file.txt");

        fs::create_directories(home_.Home() / ".wine/dosdevices");
        fs::create_symlink("../drive_d", home_.Home() / ".wine/dosdevices/d:");
        Touch(home_.Home() / ".wine/drive_d/data/x.txt");
    }

    // A link inside the prefix, written by our own writer.
    std::string LinkInPrefix(const platform::ShellLinkSpec& spec)
    {
        // Each call overwrites the same link.lnk, so a returned path is good only until the next
        // call. The check is given nothing but this path, so it has to find the prefix from where
        // the link lies.
        return Write(prefix_ / "drive_c/users/me/Desktop/link.lnk", spec);
    }
    std::string Write(const fs::path& path, const platform::ShellLinkSpec& spec)
    {
        fs::create_directories(path.parent_path());
        // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function
        // returning a string cannot do.
        EXPECT_TRUE(platform::WriteShellLink(path.string(), spec));
        return path.string();
    }

    testsupport::TestHome home_;
    fs::path prefix_;
};

// One target and the verdict expected for it; the text in what also becomes the test's name.
struct TargetCase {
    const char* what;
    const char* target; // "{root}" stands for the test's temporary folder
    bool broken;
    bool folder = false;
};

class BrokenShortcutTargetTest : public BrokenShortcutTest, public testing::WithParamInterface<TargetCase> {};

// Parameter values are built before any fixture exists, so they cannot hold the temporary path and
// carry a marker instead. Only the first marker is replaced; a text without one comes back
// unchanged.
std::string Expand(std::string text, const fs::path& root)
{
    const std::string marker = "{root}";
    if (const auto at = text.find(marker); at != std::string::npos)
        text.replace(at, marker.size(), root.string());
    return text;
}

// The same target through LinkInfo and through the ID list alone.
TEST_P(BrokenShortcutTargetTest, JudgesTheTarget)
{
    platform::ShellLinkSpec spec;
    spec.targetPath = Expand(GetParam().target, home_.Root());
    spec.targetIsFolder = GetParam().folder;
    EXPECT_EQ(dustrel::IsBrokenShortcut(LinkInPrefix(spec)), GetParam().broken) << "LinkInfo";

    // Only drive paths get the second pass. "C:\" with its three characters qualifies, while
    // "\\A:\share\file.txt" has a backslash at index 1 and is left out, as are native paths and
    // the empty target.
    if (spec.targetPath.size() > 2 && spec.targetPath[1] == ':') {
        spec.writeLinkInfo = false;
        const std::string path = LinkInPrefix(spec);
        // The ID list keeps the drive letter in capitals, as Windows writes it.
        std::string expected = spec.targetPath;
        // For "c:\PROGRAM FILES\app\APP.EXE" only the first letter changes; the rest must come
        // back in the case it was written. The cast is needed because toupper is undefined for
        // negative char values.
        expected[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(expected[0])));
        // Proves that the path survives in the ID list before the verdict is asked for. Otherwise
        // a lost target could pass as "nothing recorded", which counts as not broken.
        ASSERT_EQ(platform::ShellLinkReader().Read(path).targetPath, expected);
        EXPECT_EQ(dustrel::IsBrokenShortcut(path), GetParam().broken) << "ID list";
    }
}

// A: and B: have no entry in dosdevices and yet count as not broken, whereas Q:, equally without
// an entry, and X:, whose entry dangles, count as broken. Both network targets are broken too.
INSTANTIATE_TEST_SUITE_P(
    Targets, BrokenShortcutTargetTest,
    testing::Values(TargetCase{"existing program file", R"(C:\Program Files\App\app.exe)", false},
                    TargetCase{"names in other case", R"(c:\PROGRAM FILES\app\APP.EXE)", false},
                    TargetCase{"Cyrillic names in other case",
                               "C:\\USERS\\\xd0\x94\xd0\x98\xd0\x9c\xd0\x90\\\xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb.TXT",
                               false},
                    TargetCase{"deleted file", R"(C:\Program Files\App\gone.exe)", true},
                    TargetCase{"a file where a folder must be", R"(C:\Program Files\App\app.exe\more.txt)", true},
                    TargetCase{"existing folder", R"(C:\Program Files\App)", false, true},
                    TargetCase{"removed folder", R"(C:\Program Files\Removed)", true, true},
                    TargetCase{"drive root", R"(C:\)", false, true},
                    TargetCase{"a way through ..", R"(C:\Windows\..\Program Files\App\app.exe)", false},
                    TargetCase{"link to an existing file", R"(C:\Windows\to-app.exe)", false},
                    TargetCase{"link to nothing", R"(C:\Windows\dangling.exe)", true},
                    TargetCase{"drive A: without the file", R"(a:\setup.exe)", false},
                    TargetCase{"drive B:", R"(B:\setup.exe)", false},
                    TargetCase{"a letter not mapped", R"(Q:\file.txt)", true},
                    TargetCase{"a letter mapped to nothing", R"(X:\file.txt)", true},
                    TargetCase{"network share", R"(\\server\share\file.txt)", true},
                    TargetCase{"network share named like a drive", R"(\\A:\share\file.txt)", true},
                    TargetCase{"native path that exists", "{root}/native/file.txt", false},
                    TargetCase{"native path that does not", "{root}/native/gone.txt", true},
                    TargetCase{"nothing recorded", "", false}),
    [](const testing::TestParamInfo<TargetCase>& test) {
        // GoogleTest accepts only letters, digits and underscores here, so "drive B:" becomes
        // "drive_B_". Names must stay unique, so two texts may not differ in punctuation alone.
        std::string name;
        for (const char c : std::string(test.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST_F(BrokenShortcutTest, ShellFoldersThatAreNoFilesAreNotBroken)
{
    // Each entry is one ID list, and each item in it a byte string. The last reaches the second
    // folder by way of the first.
    const std::vector<std::vector<std::vector<std::uint8_t>>> lists = {
        {platform::RootFolderItem(kPrinters)},
        {platform::RootFolderItem(kControlPanel)},
        {platform::RootFolderItem(kMyComputer), platform::RootFolderItem(kControlPanel)},
    };
    for (const auto& list : lists) {
        platform::ShellLinkSpec spec;
        spec.idList = list;
        EXPECT_FALSE(dustrel::IsBrokenShortcut(LinkInPrefix(spec)));
    }
}

TEST_F(BrokenShortcutTest, LinkOutsideAnyPrefixUsesTheHomeWine)
{
    platform::ShellLinkSpec spec;
    // The file on disk is data/x.txt, so this also needs the names matched without regard to case.
    spec.targetPath = R"(D:\Data\X.txt)";
    EXPECT_FALSE(dustrel::IsBrokenShortcut(Write(home_.Root() / "elsewhere/d.lnk", spec)));
    // The home prefix has no C:, and the prefix beside it is not the link's.
    spec.targetPath = R"(C:\Program Files\App\app.exe)";
    EXPECT_TRUE(dustrel::IsBrokenShortcut(Write(home_.Root() / "elsewhere/c.lnk", spec)));
}

// A shortcut that cannot be read must end in an exception, not in a verdict of broken or not
// broken.
TEST_F(BrokenShortcutTest, UnreadableShortcutsFail)
{
    const fs::path folder = home_.Root() / "bad";
    fs::create_directories(folder);
    std::ofstream(folder / "text.lnk") << "[InternetShortcut]\nURL=http://example.com/\n";
    platform::ShellLinkSpec spec;
    spec.targetPath = R"(C:\Windows)";
    // The first half of a valid encoding: it starts like a real link and ends too early.
    std::vector<std::uint8_t> cut = platform::EncodeShellLink(spec);
    cut.resize(cut.size() / 2);
    std::ofstream(folder / "cut.lnk", std::ios::binary)
        .write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
    // Opening the stream is enough to create the file with no bytes in it. The fourth name,
    // vanished.lnk, is never created.
    std::ofstream(folder / "empty.lnk");
    for (const char* name : {"text.lnk", "cut.lnk", "empty.lnk", "vanished.lnk"}) {
        const std::string path = (folder / name).string();
        // The exception is caught by hand because its message is checked as well: it must name the
        // file. ADD_FAILURE does not end the test, so the remaining names are still tried.
        try {
            dustrel::IsBrokenShortcut(path);
            ADD_FAILURE() << name << " was read";
        } catch (const platform::ShellLinkError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

} // namespace
