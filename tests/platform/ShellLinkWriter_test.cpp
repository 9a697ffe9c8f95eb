// Links from our writer, read back by lnkinfo (liblnk-utils) as an
// independent reader and by our own reader.

#include "platform/shelllink/ShellLink.h"
#include "platform/shelllink/ShellLinkWriter.h"
#include "tests/support/CasePrinting.h"
#include "tests/support/Process.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {
using testsupport::PrintTo;

namespace fs = std::filesystem;

// Exit status and merged output of one lnkinfo run. The status starts at -1 so that a value nobody
// filled in cannot pass for an exit with 0.
struct ToolOutput {
    int status = -1;
    std::string text;
};

ToolOutput RunLnkinfo(const std::string& path)
{
    // The UTF-8 locale makes lnkinfo print names beyond ASCII as the same bytes the cases are
    // written in. Its error messages are merged in, so a failed check that prints the text also
    // shows why the tool gave up.
    testsupport::ProgramRun run =
        testsupport::RunProgram({"lnkinfo", path}, {}, {.mergeStderr = true, .environment = {"LC_ALL=C.UTF-8"}});
    return {run.status, std::move(run.output)};
}

// "\tName\t\t\t: value" lines; a name that repeats (shell items) keeps all values.
std::multimap<std::string, std::string> Fields(const std::string& text)
{
    // Equal keys in a multimap keep the order they were added in, so repeated names come out in
    // the order lnkinfo printed them. The check of the long names relies on that.
    std::multimap<std::string, std::string> fields;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline still counts: end becomes the text size, start goes one
        // beyond it, and the loop stops.
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        // Only the first colon followed by a blank splits the line. A value such as C:\Data has no
        // blank after its colon and stays whole; headings without the pair are skipped.
        const std::size_t colon = line.find(": ");
        if (colon == std::string::npos)
            continue;
        std::string name = line.substr(0, colon);
        // For "\tLocal path\t\t: C:\x", first is 1 and last is 10, so the ten characters "Local
        // path" become the key. Blanks are trimmed only at the end, tabs at both ends.
        const std::size_t first = name.find_first_not_of('\t');
        const std::size_t last = name.find_last_not_of("\t ");
        // A name that is empty or made of tabs has no first character, and has to be dropped
        // before the length is computed from npos.
        if (first == std::string::npos)
            continue;
        fields.emplace(name.substr(first, last - first + 1), line.substr(colon + 2));
    }
    return fields;
}

// Meant for names that occur once, as find may return any one of several equal keys. The marker
// "<missing>" keeps a field that was not printed apart from one printed with an empty value.
std::string Field(const std::multimap<std::string, std::string>& fields, const std::string& name)
{
    const auto it = fields.find(name);
    return it == fields.end() ? std::string("<missing>") : it->second;
}

// Gives an empty vector for a name that was not printed, so it can be compared directly with a
// case that expects no entries.
std::vector<std::string> All(const std::multimap<std::string, std::string>& fields, const std::string& name)
{
    std::vector<std::string> values;
    for (auto [it, end] = fields.equal_range(name); it != end; ++it)
        values.push_back(it->second);
    return values;
}

// Asking for the version needs no link file, so a status other than 0 here points at the tool and
// not at a link from our writer.
bool HaveLnkinfo()
{
    return testsupport::RunProgram({"lnkinfo", "-V"}).status == 0;
}

// One link to write, with what lnkinfo must report about it. An empty path means that the field
// must be absent from the output.
struct WriterCase {
    const char* what;
    platform::ShellLinkSpec spec;
    std::string localPath;              // lnkinfo's "Local path", empty for none
    std::string networkPath;            // lnkinfo's "Network path", empty for none
    // The drive is not among them: C:\Program Files\Dustrel\Dustrel.exe gives three names. An
    // empty list also turns off the checks of the volume name and of the ID list.
    std::vector<std::string> longNames; // the file entries of the ID list
};

// Each block sets only the fields its case is about. The rest keep the defaults of the spec, which
// also tests that unset strings are left out of the link.
std::vector<WriterCase> Cases()
{
    std::vector<WriterCase> cases;
    {
        platform::ShellLinkSpec spec;
        spec.targetPath = R"(C:\Program Files\Dustrel\Dustrel.exe)";
        spec.arguments = "-a";
        spec.workingDir = R"(C:\Program Files\Dustrel)";
        spec.description = "Sweeps the disk at every start";
        spec.iconLocation = R"(C:\Program Files\Dustrel\Dustrel.exe)";
        spec.iconIndex = 1;
        spec.showCommand = platform::SW_SHOWMINNOACTIVE;
        // The low byte 0x44 is the key D; the high byte 0x06 is Ctrl (0x02) plus Alt (0x04).
        spec.hotKey = 0x0644; // Ctrl+Alt+D
        cases.push_back({"program with every field",
                         spec,
                         R"(C:\Program Files\Dustrel\Dustrel.exe)",
                         "",
                         {"Program Files", "Dustrel", "Dustrel.exe"}});
    }
    {
        // The target mixes Cyrillic letters with the euro sign and the oe ligature. Windows-1251
        // lacks the ligature and Windows-1252 lacks the Cyrillic, so neither code page can hold
        // the whole path.
        platform::ShellLinkSpec spec;
        // Characters beyond 16 bits are left out: lnkinfo 20181227 decodes
        // surrogate pairs wrongly (our reader's test covers them).
        spec.targetPath = "C:\\Users\\\xd0\x94\xd0\xb8\xd0\xbc\xd0\xb0\\Notes \xe2\x82\xac \xc5\x93.txt";
        spec.description = "\xe6\x92\xad\xe6\x94\xbe";
        spec.workingDir = "C:\\Users\\\xd0\x94\xd0\xb8\xd0\xbc\xd0\xb0";
        spec.showCommand = platform::SW_SHOWMAXIMIZED;
        cases.push_back({"names beyond the ANSI code page",
                         spec,
                         spec.targetPath,
                         "",
                         {"Users", "\xd0\x94\xd0\xb8\xd0\xbc\xd0\xb0", "Notes \xe2\x82\xac \xc5\x93.txt"}});
    }
    {
        platform::ShellLinkSpec spec;
        spec.targetPath = R"(D:\Data)";
        // Nothing in the text D:\Data tells a folder from a file without an extension, so the spec
        // has to say it.
        spec.targetIsFolder = true;
        // A negative index shows that the sign survives: lnkinfo has to print -3, not a large
        // unsigned number.
        spec.iconIndex = -3;
        cases.push_back({"folder", spec, R"(D:\Data)", "", {"Data"}});
    }
    {
        platform::ShellLinkSpec spec;
        spec.targetPath = R"(\\server\share\dir\file.txt)";
        // The quotes and the dollar sign must come back as they are, neither stripped nor
        // expanded.
        spec.arguments = R"("quoted arg" $HOME)";
        cases.push_back({"network share", spec, "", R"(\\server\share\dir\file.txt)", {}});
    }
    {
        platform::ShellLinkSpec spec;
        spec.targetPath =
            "\\\\\xd1\x81\xd0\xb5\xd1\x80\xd0\xb2\xd0\xb5\xd1\x80\\share\\\xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb";
        cases.push_back({"network share beyond the ANSI code page", spec, "", spec.targetPath, {}});
    }
    {
        platform::ShellLinkSpec spec;
        // With no target, both path fields are expected to be missing and the long names to be
        // empty, while the description must still be readable.
        spec.description = "No target";
        cases.push_back({"nothing but a description", spec, "", "", {}});
    }
    return cases;
}

// GoogleTest builds a new fixture for each test and parameter, so the tests can share the name
// written.lnk without reading each other's link.
class ShellLinkWriterTest : public testing::TestWithParam<WriterCase> {
protected:
    testsupport::TestHome home_;
};

TEST_P(ShellLinkWriterTest, LnkinfoReadsWhatWasWritten)
{
    // A missing tool fails the test instead of skipping it, so the independent check cannot drop
    // out unnoticed.
    ASSERT_TRUE(HaveLnkinfo()) << "lnkinfo (Debian liblnk-utils) is missing; scripts/install-deps.sh installs it";
    const WriterCase& c = GetParam();
    const std::string path = (home_.Root() / "written.lnk").string();
    ASSERT_TRUE(platform::WriteShellLink(path, c.spec));

    const ToolOutput out = RunLnkinfo(path);
    ASSERT_EQ(out.status, 0) << out.text;
    const auto fields = Fields(out.text);
    EXPECT_EQ(Field(fields, "Local path"), c.localPath.empty() ? "<missing>" : c.localPath) << out.text;
    EXPECT_EQ(Field(fields, "Network path"), c.networkPath.empty() ? "<missing>" : c.networkPath) << out.text;
    // Pairs each string of the spec with the label lnkinfo prints for it. Pointers avoid copying
    // the strings, and stay valid because the parameter outlives the loop.
    const std::pair<const std::string*, const char*> strings[] = {{&c.spec.description, "Description"},
                                                                  {&c.spec.workingDir, "Working directory"},
                                                                  {&c.spec.arguments, "Command line arguments"},
                                                                  {&c.spec.iconLocation, "Icon location"}};
    for (const auto& [text, name] : strings)
        EXPECT_EQ(Field(fields, name), text->empty() ? "<missing>" : *text) << out.text;
    // Unlike the strings, the icon index is expected in the output even when the spec leaves it at
    // its default.
    EXPECT_EQ(Field(fields, "Icon index"), std::to_string(c.spec.iconIndex)) << out.text;
    EXPECT_EQ(All(fields, "Long name"), c.longNames) << out.text;
    if (!c.longNames.empty()) {
        // The first three characters are the drive with its backslash, "C:\" for the first case.
        // The guard keeps network paths and the empty target out of this.
        EXPECT_EQ(Field(fields, "Volume name"), c.spec.targetPath.substr(0, 3)) << out.text;
    }
}

// lnkinfo 20181227 prints the file size in place of the show command and the
// hot key, so those two are checked with our own reader only.
TEST_P(ShellLinkWriterTest, OurReaderReadsWhatWasWritten)
{
    const WriterCase& c = GetParam();
    const std::string path = (home_.Root() / "written.lnk").string();
    ASSERT_TRUE(platform::WriteShellLink(path, c.spec));
    // Our reader is compared field by field with the spec, and a string that was not set has to
    // come back empty.
    const platform::ShellLink link = platform::ShellLinkReader().Read(path);
    EXPECT_EQ(link.targetPath, c.spec.targetPath);
    EXPECT_EQ(link.name, c.spec.description);
    EXPECT_EQ(link.workingDir, c.spec.workingDir);
    EXPECT_EQ(link.arguments, c.spec.arguments);
    EXPECT_EQ(link.iconLocation, c.spec.iconLocation);
    EXPECT_EQ(link.iconIndex, c.spec.iconIndex);
    EXPECT_EQ(link.showCommand, c.spec.showCommand);
    EXPECT_EQ(link.hotKey, c.spec.hotKey);
    // Without this flag the strings of a link are in the ANSI code page of the machine that wrote
    // it, and the Cyrillic and Chinese cases could not be read back reliably.
    EXPECT_TRUE(link.linkFlags & platform::linkflags::IsUnicode);
    if (!c.longNames.empty()) {
        // Stops here when there is no ID list, as the next line dereferences it.
        ASSERT_TRUE(link.idList);
        EXPECT_EQ(platform::PathFromIDList(*link.idList), c.spec.targetPath);
    }
}

INSTANTIATE_TEST_SUITE_P(Links, ShellLinkWriterTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<WriterCase>& test) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so "network share" becomes "network_share". Two
                             // cases whose texts differ only in other characters would collide.
                             std::string name;
                             for (const char ch : std::string(test.param.what))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

TEST(ShellLinkWriterFileTest, ReplacesAnOldLinkAndLeavesNoTemporaryFile)
{
    testsupport::TestHome home;
    const fs::path path = home.Root() / "Dustrel.lnk";
    platform::ShellLinkSpec spec;
    spec.targetPath = R"(C:\old.exe)";
    ASSERT_TRUE(platform::WriteShellLink(path.string(), spec));
    spec.targetPath = R"(C:\new.exe)";
    // The second write goes to a path that already holds a link, so it has to replace the first
    // instead of failing on it.
    ASSERT_TRUE(platform::WriteShellLink(path.string(), spec));
    EXPECT_EQ(platform::ShellLinkReader().Read(path.string()).targetPath, R"(C:\new.exe)");
    std::vector<std::string> names;
    // Only plain files count here, so folders inside the test home do not disturb the comparison.
    for (const auto& entry : fs::directory_iterator(home.Root()))
        if (entry.is_regular_file())
            names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Dustrel.lnk"});
    // A parent folder that does not exist has to be reported as false.
    EXPECT_FALSE(platform::WriteShellLink((home.Root() / "no/such/folder/x.lnk").string(), spec));
}

} // namespace
