/*
 * Table-driven checks of the path helpers in platform, where / is the separator. Each row of the
 * first table goes through four helpers that split a path or close it with a separator, and then
 * folder plus name must rebuild the path byte for byte. A second table covers joining a folder and
 * a name. The rows don't depend on each other, so a new case is just another row.
 */
#include "platform/files/Paths.h"
#include "tests/support/CasePrinting.h"

#include <gtest/gtest.h>

#include <string>

namespace {
using testsupport::PrintTo;

using namespace std::string_literals;

// The fields are std::string rather than C strings so that a row can hold a nul byte: "/a/b\0c"s
// keeps six bytes, where a const char* would end after /a/b.
struct PathCase {
    std::string path;
    std::string withSeparator;
    std::string withoutSeparator;
    std::string name;
    std::string folder;
};

class PathsTest : public testing::TestWithParam<PathCase> {};

TEST_P(PathsTest, SplitsAndClosesAtTheSeparator)
{
    const PathCase& c = GetParam();
    EXPECT_EQ(platform::IncludeTrailingSeparator(c.path), c.withSeparator);
    // At most one separator comes off, and a lone / stays: // gives /, and / gives / again.
    EXPECT_EQ(platform::ExcludeTrailingSeparator(c.path), c.withoutSeparator);
    EXPECT_EQ(platform::ExtractFileName(c.path), c.name);
    EXPECT_EQ(platform::ExtractFilePath(c.path), c.folder);
    // Folder and name give the path back.
    EXPECT_EQ(std::string(platform::ExtractFilePath(c.path)) + std::string(platform::ExtractFileName(c.path)), c.path);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathsTest,
    testing::Values(PathCase{"", "/", "", "", ""}, PathCase{"/", "/", "/", "", "/"},
                    PathCase{"//", "//", "/", "", "//"}, PathCase{"/tmp", "/tmp/", "/tmp", "tmp", "/"},
                    PathCase{"/tmp/", "/tmp/", "/tmp", "", "/tmp/"},
                    PathCase{"/tmp/a.tmp", "/tmp/a.tmp/", "/tmp/a.tmp", "a.tmp", "/tmp/"},
                    PathCase{"rel/x", "rel/x/", "rel/x", "x", "rel/"}, PathCase{"name", "name/", "name", "name", ""},
                    // A backslash and a colon are ordinary name bytes here.
                    PathCase{"/mnt/C:\\TEMP\\a.tmp", "/mnt/C:\\TEMP\\a.tmp/", "/mnt/C:\\TEMP\\a.tmp", "C:\\TEMP\\a.tmp",
                             "/mnt/"},
                    // Not UTF-8: bytes pass through untouched.
                    PathCase{"/d\xff\xfe/n\xc3(", "/d\xff\xfe/n\xc3(/", "/d\xff\xfe/n\xc3(", "n\xc3(", "/d\xff\xfe/"},
                    PathCase{"/a/b\0c"s, "/a/b\0c/"s, "/a/b\0c"s, "b\0c"s, "/a/"}));

struct JoinCase {
    const char* folder;
    const char* name;
    const char* expected;
};

class JoinPathTest : public testing::TestWithParam<JoinCase> {};

TEST_P(JoinPathTest, PutsExactlyOneSeparatorBetween)
{
    // An empty folder adds no separator, so the name stays relative, while an empty name still
    // leaves the folder closed: /tmp gives /tmp/.
    EXPECT_EQ(platform::JoinPath(GetParam().folder, GetParam().name), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, JoinPathTest,
                         testing::Values(JoinCase{"/tmp", "a", "/tmp/a"}, JoinCase{"/tmp/", "a", "/tmp/a"},
                                         JoinCase{"/", "a", "/a"}, JoinCase{"", "a", "a"},
                                         JoinCase{"/tmp", "", "/tmp/"}));

} // namespace
