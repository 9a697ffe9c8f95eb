// The limits of what the hive reader takes: a key 512 names deep, a line of
// 1 MB, a file of 256 MB, and the keys' paths of 256 MB in all. A file past one is damaged, named by its line and
// left as it is; a file at the limits reads, and what the writer makes of it
// reads again.

#include "platform/registry/HiveFile.h"
#include "platform/registry/Registry.h"

#include "tests/support/Files.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::RegistryAccess;
using platform::RegistryError;
using platform::RegistryErrorKind;
using platform::RegistryKey;
using platform::RegistryRoot;
using testsupport::ReadFile;
using testsupport::WriteFile;

const std::string kHeader = "Windows Registry Editor Version 5.00\n\n";
const std::string kSettings = "[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel\\Settings]\n\"Recycle\"=\"1\"\n\n";
constexpr std::size_t kMegabyte = std::size_t{1} << 20;

// A key path of `depth` names, each `name`.
std::string DeepPath(std::size_t depth, const std::string& name = "a")
{
    // The first name stands without a separator, so a depth of 3 gives "a\a\a". A depth of 0 would
    // still give one name.
    std::string path = name;
    for (std::size_t i = 1; i < depth; ++i)
        path += "\\" + name;
    return path;
}

std::string Section(const std::string& path)
{
    // The root's name is not counted as a level: a section made from 512 names is still within the
    // limit.
    return "[HKEY_CURRENT_USER\\" + path + "]\n";
}

// `Line` counts from 1, and `Reason` is the text that follows the line number in the message.
struct PastALimit {
    const char* Name;
    std::string Text;
    std::size_t Line;
    const char* Reason;
};

// Without this, GoogleTest would describe the parameter by other means. The name is enough, where
// `Text` can run to megabytes.
void PrintTo(const PastALimit& hive, std::ostream* out)
{
    *out << hive.Name;
}

class HiveLimitsTest : public ::testing::Test {
protected:
    fs::path Hive() const { return platform::HiveFilePath(RegistryRoot::CurrentUser); }

    // The hive's folder need not exist yet, so it is made first.
    void Write(const std::string& text)
    {
        fs::create_directories(Hive().parent_path());
        WriteFile(Hive(), text);
    }

    testsupport::TestHome home_;
};

// Joins the fixture with a parameter, so that the plain tests and the parameterized ones share the
// same helpers.
class PastALimitTest : public HiveLimitsTest, public ::testing::WithParamInterface<PastALimit> {};

TEST_P(PastALimitTest, IsDamagedAtItsLineAndNeverWrittenOver)
{
    Write(GetParam().Text);
    // Starts with the bare path and the quote that closes it in the message, so the search fits
    // whatever words come before the path.
    const std::string where = Hive().string() + "\" is damaged at line " + std::to_string(GetParam().Line) + ": ";

    RegistryError error;
    RegistryKey reading = RegistryKey::Open(RegistryRoot::CurrentUser, "Software", RegistryAccess::Read, false, error);
    EXPECT_FALSE(reading.IsOpen());
    EXPECT_EQ(error.Kind, RegistryErrorKind::Unparseable);
    EXPECT_NE(error.Message.find(where + GetParam().Reason), std::string::npos) << error.Message.substr(0, 300);

    // Opened for writing, with leave to create the key. A reader that took the damaged file for an
    // empty one would go on here and lose its contents, so this call has to fail as well.
    RegistryKey writing = RegistryKey::Open(RegistryRoot::CurrentUser, "Software\\Vorlane\\Dustrel\\Settings",
                                            RegistryAccess::Write, true, error);
    EXPECT_FALSE(writing.IsOpen());
    EXPECT_EQ(error.Kind, RegistryErrorKind::Unparseable);
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both texts on a failure,
    // megabytes of them.
    EXPECT_TRUE(ReadFile(Hive()) == GetParam().Text) << "the hive was written over";
}

INSTANTIATE_TEST_SUITE_P(
    Hive, PastALimitTest,
    ::testing::Values(
        PastALimit{"KeyOneLevelTooDeep", kHeader + kSettings + Section(DeepPath(513)) + "\"A\"=\"1\"\n", 6,
                   "the key is more than 512 levels deep"},
        PastALimit{"KeyHundredThousandLevelsDeep", kHeader + kSettings + Section(DeepPath(100000)) + "\"A\"=\"1\"\n", 6,
                   "the key is more than 512 levels deep"},
        PastALimit{"TextLineOverAMegabyte", kHeader + kSettings + "\"Long\"=\"" + std::string(kMegabyte, 'x') + "\"\n",
                   6, "the line is longer than 1 MB"},
        PastALimit{"SectionLineOverAMegabyte", kHeader + Section(std::string(kMegabyte, 'k')) + kSettings, 3,
                   "the line is longer than 1 MB"},
        PastALimit{"ContinuationLineOverAMegabyte",
                   kHeader + kSettings + "[HKEY_CURRENT_USER\\Software]\n\"Blob\"=hex:01,\\\n  "
                       + std::string(kMegabyte, ' ') + "02\n",
                   8, "the line is longer than 1 MB"},
        // Two keys of 512 names of 2,000 bytes: each line is within its
        // limit, but the sections of their parents would come to 500 MB.
        PastALimit{"KeyPathsOverTheFileLimit",
                   kHeader + kSettings + Section(DeepPath(512, std::string(2000, 'p')))
                       + Section(DeepPath(512, std::string(2000, 'q'))),
                   7, "the paths of the keys come to more than 256 MB"},
        PastALimit{"CommentLineOverAMegabyte", kHeader + kSettings + ";" + std::string(kMegabyte, ';') + "\n", 6,
                   "the line is longer than 1 MB"}),
    [](const auto& test) { return std::string(test.param.Name); });

TEST_F(HiveLimitsTest, AFileOverTheSizeLimitIsDamagedAtTheLineWhereTheLimitIsPassed)
{
    // Sparse: the test costs neither the disk nor the memory of its size.
    const std::string head = kHeader + kSettings + "; the rest is empty lines\n";
    Write(head);
    // Opened without O_TRUNC, so the text written before stays at the front.
    const int fd = ::open(Hive().c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // Lengthening the file fills it with zero bytes. One byte over 256 MB is the smallest size
    // that must be refused.
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(256 * kMegabyte + 1)), 0);
    ::close(fd);

    RegistryError error;
    RegistryKey reading = RegistryKey::Open(RegistryRoot::CurrentUser, "Software", RegistryAccess::Read, false, error);
    EXPECT_FALSE(reading.IsOpen());
    EXPECT_EQ(error.Kind, RegistryErrorKind::Unparseable);
    // The header, a blank, the section, its value, a blank, the comment: the
    // limit falls in the line of NUL bytes after them.
    EXPECT_NE(error.Message.find("\" is damaged at line 7: the file is larger than 256 MB"), std::string::npos)
        << error.Message;
    // The refused file keeps its size: reading neither shortens nor rewrites it.
    EXPECT_EQ(fs::file_size(Hive()), 256 * kMegabyte + 1);
}

TEST_F(HiveLimitsTest, AHiveAtEveryLimitReadsAndIsWrittenBackWithinThem)
{
    const std::string deepest = DeepPath(512);
    // The section line adds 20 bytes around the name, "[HKEY_CURRENT_USER\" and "]", so it stays
    // 44 bytes below 1 MB.
    const std::string longName = std::string(kMegabyte - 64, 'n');
    // The text value's line is exactly 1 MB: the name, the equals sign and the quotes take 9 bytes
    // and the text fills the rest. The line break is not counted.
    Write(kHeader + kSettings + Section(deepest) + "\"A\"=\"1\"\n\n" + Section("Software\\Long") + "\"Text\"=\""
          + std::string(kMegabyte - 9, 't') + "\"\n\n" + Section(longName) + "\n");

    RegistryError error;
    {
        RegistryKey deep = RegistryKey::Open(RegistryRoot::CurrentUser, deepest, RegistryAccess::Write, false, error);
        ASSERT_TRUE(deep.IsOpen()) << error.Message.substr(0, 300);
        EXPECT_EQ(deep.QueryValue("A")->Text, "1");
        // A text of twice the line's length is written in a form of short lines.
        ASSERT_TRUE(deep.SetStringValue("Twice", std::string(2 * kMegabyte, '"'), error)) << error.Message;
        // Closed explicitly, because only this way is a failure reported. The keys opened below
        // need the changes to be in the file.
        ASSERT_TRUE(deep.Close(error)) << error.Message;
    }
    RegistryKey again = RegistryKey::Open(RegistryRoot::CurrentUser, deepest, RegistryAccess::Read, false, error);
    ASSERT_TRUE(again.IsOpen()) << error.Message.substr(0, 300);
    // Every one of the 2,097,152 quotes has to come back. A quote needs an escape inside a quoted
    // string, so written that way the text would take about 4 MB on one line.
    EXPECT_EQ(again.QueryValue("Twice")->Text, std::string(2 * kMegabyte, '"'));
    RegistryKey text =
        RegistryKey::Open(RegistryRoot::CurrentUser, "Software\\Long", RegistryAccess::Read, false, error);
    ASSERT_TRUE(text.IsOpen()) << error.Message.substr(0, 300);
    EXPECT_EQ(text.QueryValue("Text")->Text.size(), kMegabyte - 9);
    // This key has no values, so its section line alone has to survive the rewriting.
    EXPECT_TRUE(RegistryKey::Open(RegistryRoot::CurrentUser, longName, RegistryAccess::Read, false, error).IsOpen());
}

TEST_F(HiveLimitsTest, AKeyOrNamePastTheLimitsIsNotMadeAndTheHiveStaysReadable)
{
    RegistryError error;
    // The kind is InvalidArgument and not Unparseable, because the path asked for is at fault and
    // not the file.
    RegistryKey deep = RegistryKey::Open(RegistryRoot::CurrentUser, DeepPath(513), RegistryAccess::Write, true, error);
    EXPECT_FALSE(deep.IsOpen());
    EXPECT_EQ(error.Kind, RegistryErrorKind::InvalidArgument);

    RegistryKey top = RegistryKey::Open(RegistryRoot::CurrentUser, DeepPath(500), RegistryAccess::Write, true, error);
    ASSERT_TRUE(top.IsOpen()) << error.Message;
    // The depth counts from the root and not from the open key: 500 + 13 = 513 is refused, while
    // 500 + 12 = 512 below is taken.
    RegistryKey below = top.OpenSubkey(DeepPath(13), true, error);
    EXPECT_FALSE(below.IsOpen());
    EXPECT_EQ(error.Kind, RegistryErrorKind::InvalidArgument);
    EXPECT_TRUE(top.OpenSubkey(DeepPath(12), true, error).IsOpen()) << error.Message;
    // One byte over the longest name allowed. The refusal leaves the key usable, so the Close
    // after it must still succeed.
    EXPECT_FALSE(top.SetStringValue(std::string(platform::kHiveMaxValueNameBytes + 1, 'v'), "1", error));
    EXPECT_EQ(error.Kind, RegistryErrorKind::InvalidArgument);
    ASSERT_TRUE(top.Close(error)) << error.Message;

    // All names are "a", so the 12 levels made below the 500 are the same key as this path of 512.
    // Finding it shows that the subkey was stored and that the refused calls left nothing
    // unreadable.
    EXPECT_TRUE(
        RegistryKey::Open(RegistryRoot::CurrentUser, DeepPath(512), RegistryAccess::Read, false, error).IsOpen())
        << error.Message.substr(0, 300);
}

} // namespace
