// The kept places in the settings hive: a round trip, a file written before
// them, damaged values, and the other settings written around them.

#include "main_program/windows/SettingsStore.h"

#include "platform/registry/Registry.h"

#include "tests/support/CasePrinting.h"
#include "tests/support/HiveText.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using dustrel::KeptPlace;
using platform::RegistryRoot;
using testsupport::HiveValue;

// The opening of a registry text file. The tests put whole hives together from this, a section
// line and its values.
const std::string kHeader = "Windows Registry Editor Version 5.00\n\n";
const std::string kSettings = "[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel\\Settings]\n";
const std::string kFiles = "[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel\\Files]\n";
const std::string kKept = "[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel\\Kept]\n";

// Gives each test direct access to the hive file beside the store's own functions, so damaged or
// older contents can be put in place and the exact bytes compared afterwards.
class KeptSettingsTest : public ::testing::Test {
protected:
    fs::path Hive() const { return platform::HiveFilePath(RegistryRoot::CurrentUser); }

    std::string HiveText() const
    {
        // Binary mode and stream buffer iterators keep every byte, including white space, so a
        // comparison shows whether the file was touched at all.
        std::ifstream in(Hive(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void WriteHive(const std::string& text) const
    {
        // A test may write the hive before anything else has made its folder.
        fs::create_directories(Hive().parent_path());
        // The stream is a temporary that closes at the end of the statement, so the text is in the
        // file before the store reads it.
        std::ofstream(Hive(), std::ios::binary | std::ios::trunc) << text;
    }

    // As a member it is built anew for each test and lives until that test ends.
    testsupport::TestHome home_;
};

TEST_F(KeptSettingsTest, NoHiveAndAnOldHiveHaveNoKeptPlaces)
{
    EXPECT_TRUE(dustrel::ReadKeptPlaces().empty());
    // Reading kept places must not create the hive.
    EXPECT_FALSE(fs::exists(Hive()));
    // Written by a build that knew no kept places: it reads as it did.
    const std::string old = kHeader + kSettings + HiveValue("Recycle", "0") + "\n" + kFiles + HiveValue("Count", "1")
                            + HiveValue("Path1", "/tmp/") + HiveValue("Spec1", "*.tmp") + "\n";
    WriteHive(old);
    EXPECT_TRUE(dustrel::ReadKeptPlaces().empty());
    const dustrel::StoredSettings settings = dustrel::ReadSettings(dustrel::SettingsAccess::ReadOnly);
    EXPECT_FALSE(settings.Recycle);
    ASSERT_EQ(settings.Rules.size(), 1u);
    EXPECT_EQ(HiveText(), old);
}

TEST_F(KeptSettingsTest, PlacesGoAndComeBackWithTheirIdentity)
{
    // The three numbers are device, inode and birth time. They include the largest unsigned 64-bit
    // value, and the paths hold quotes, a backslash and a byte that is not UTF-8, so each must
    // survive being stored as text.
    const std::vector<KeptPlace> places{{"/home/u/a.log", false, {2049, 1234567890123ull, 1700000000123456789}},
                                        {"/home/u/Stuff \"x\" \\y", true, {18446744073709551615ull, 7, 0}},
                                        {"/home/u/j\xF6rg", false, {1, 2, 0}}};
    // Adding returns the whole list as it stands afterwards, not just what was new.
    EXPECT_EQ(dustrel::AddKeptPlaces(places), places);
    EXPECT_EQ(dustrel::ReadKeptPlaces(), places);
    // The same again changes nothing; a path spelled otherwise is the same place.
    EXPECT_EQ(dustrel::AddKeptPlaces({{"/home/u//a.log", false, {2049, 1234567890123ull, 1700000000123456789}}}),
              places);
    // Removing the middle place moves the third to number 2, so the values numbered 3 have to
    // disappear as well.
    EXPECT_EQ(dustrel::RemoveKeptPlaces({places[1]}), (std::vector<KeptPlace>{places[0], places[2]}));
    EXPECT_EQ(dustrel::ReadKeptPlaces(), (std::vector<KeptPlace>{places[0], places[2]}));
    // Nothing of the removed place stays behind.
    EXPECT_EQ(HiveText().find("Path3"), std::string::npos);
    EXPECT_EQ(HiveText().find("Stuff"), std::string::npos);
}

// Rules and kept places share one hive but are saved by different calls. Each call must leave the
// other's section as it was, in both orders.
TEST_F(KeptSettingsTest, TheOtherSettingsAreWrittenAroundThem)
{
    const std::vector<KeptPlace> places{{"/k/f", false, {1, 2, 3}}};
    dustrel::AddKeptPlaces(places);
    dustrel::StoredSettings settings;
    settings.Rules = {{"/tmp/", "*.tmp", " ", " ", "Yes"}};
    dustrel::WriteSettings(settings, true);
    EXPECT_EQ(dustrel::ReadKeptPlaces(), places);
    // And they leave the rules as they were.
    dustrel::AddKeptPlaces({{"/k/g", true, {1, 4, 0}}});
    EXPECT_EQ(dustrel::ReadSettings(dustrel::SettingsAccess::ReadOnly).Rules, settings.Rules);
}

TEST_F(KeptSettingsTest, DamagedValuesNeverLetAPlaceGo)
{
    // A damaged identity costs the identity, not the place. "12x" is no number, so "/a" loses its
    // whole identity, though its inode is readable, and stays a folder. A birth of -9 only becomes
    // 0. Path3 is not text and Path4 is empty, so there is no place to keep, and Path6 lies above
    // Count.
    WriteHive(kHeader + kKept + HiveValue("Count", "5") + HiveValue("Path1", "/a") + HiveValue("Folder1", "1")
              + HiveValue("Device1", "12x") + HiveValue("Inode1", "5") + HiveValue("Path2", "/b")
              + HiveValue("Device2", "3") + HiveValue("Inode2", "4") + HiveValue("Birth2", "-9")
              + "\"Path3\"=dword:00000001\n" + HiveValue("Path4", "") + HiveValue("Path5", "/c")
              + "\"Device5\"=dword:00000003\n" + HiveValue("Inode5", "6") + HiveValue("Path6", "/beyond") + "\n");
    EXPECT_EQ(dustrel::ReadKeptPlaces(),
              (std::vector<KeptPlace>{{"/a", true, {}}, {"/b", false, {3, 4, 0}}, {"/c", false, {}}}));
}

TEST_F(KeptSettingsTest, AHugeCountReadsOnlyWhatIsStored)
{
    // Stepping through or reserving room for two billion entries would stall or exhaust the
    // process, so the result must depend on the values present.
    WriteHive(kHeader + kKept + HiveValue("Count", "2000000000") + HiveValue("Path1", "/a") + "\n");
    EXPECT_EQ(dustrel::ReadKeptPlaces(), (std::vector<KeptPlace>{{"/a", false, {}}}));
}

// Reading and adding report the damage with different exceptions. Adding must fail before it
// writes, or the text that could not be read would be lost.
TEST_F(KeptSettingsTest, ADamagedHiveIsNeitherReadNorWritten)
{
    const std::string damaged = kHeader + kKept + "this is no value\n";
    WriteHive(damaged);
    EXPECT_THROW(dustrel::ReadKeptPlaces(), dustrel::SettingsUnreadable);
    EXPECT_THROW(dustrel::AddKeptPlaces({{"/a", false, {}}}), dustrel::SettingsHiveDamaged);
    EXPECT_EQ(HiveText(), damaged);
}

} // namespace
