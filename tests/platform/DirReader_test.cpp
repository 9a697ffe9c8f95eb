/*
 * Runs DirReader over real folders built under a TestHome: a folder is opened, Next is called
 * until it returns false, and Error then tells the end from a failure. The order is compared with
 * `ls -f`, the kinds of entries with a fixed table and with ResolveType. Other tests cover links,
 * unusual names, a folder removed while open and paths that cannot be opened. OpenAt and
 * ResolveType work relative to a reader's Fd, so that reader has to be open when they are called.
 */
#include "platform/files/DirReader.h"

#include "tests/support/Process.h"
#include "tests/support/TestHome.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testsupport::MakeFile;

// The folder's names as `ls -f` lists them: the directory's own order.
std::vector<std::string> ListedByLs(const fs::path& folder)
{
    std::vector<std::string> names;
    // The "--" ends the options, so a folder name starting with a dash could not be taken for one.
    const std::string listing = testsupport::RunProgram({"ls", "-f", "-1", "--", folder.string()}).output;
    std::size_t start = 0;
    while (start < listing.size()) {
        std::size_t end = listing.find('\n', start);
        // A last line without a line break runs to the end of the text; start then moves past the
        // end and the loop stops.
        if (end == std::string::npos)
            end = listing.size();
        const std::string name = listing.substr(start, end - start);
        // With -f the listing includes these two, which the reader leaves out.
        if (name != "." && name != "..")
            names.push_back(name);
        start = end + 1;
    }
    return names;
}

// Names are appended, so the caller passes an empty vector. The loop ends in the same way at the
// end of the folder and on a failure, which is why a caller that cares must look at Error
// afterwards.
std::vector<platform::DirEntry> ReadAll(platform::DirReader& reader, std::vector<std::string>& names)
{
    std::vector<platform::DirEntry> entries;
    platform::DirEntry entry;
    while (reader.Next(entry)) {
        names.emplace_back(entry.name);
        entries.push_back(entry);
    }
    return entries;
}

// Creation order is scrambled by i * 7919 % 3000. As 7919 shares no factor with 3000, each number
// from 0 to 2999 turns up exactly once: i = 1 gives 1919, i = 2 gives 838. No name is repeated, so
// 3000 files exist.
TEST(DirReader, ListsInTheFileSystemsOrder)
{
    testsupport::TestHome home;
    const fs::path folder = home.Root() / "order";
    // Enough names to span several reads of the buffer, in a shuffled
    // creation order so that no sorting can pass for the directory's order.
    for (int i = 0; i < 3000; ++i)
        MakeFile(folder / ("name-" + std::to_string((i * 7919) % 3000) + "-with-some-length.tmp"));
    platform::DirReader reader;
    ASSERT_TRUE(reader.Open(folder.c_str()));
    std::vector<std::string> names;
    ReadAll(reader, names);
    EXPECT_EQ(reader.Error(), 0);
    EXPECT_EQ(names, ListedByLs(folder));
}

TEST(DirReader, TellsEachKindOfEntryAndAgreesWithStat)
{
    testsupport::TestHome home;
    const fs::path folder = home.Root() / "kinds";
    testsupport::trees::Links(folder);
    fs::create_directory(folder / "sub");
    // A socket as well: nothing of it may be opened either.
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sockPath = (folder / "sock").string();
    // The path has to fit the fixed array with room to spare; the zeroed rest of the structure
    // then ends the string.
    ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
    std::copy(sockPath.begin(), sockPath.end(), addr.sun_path);
    // Binding is what creates the socket's entry in the folder.
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

    const std::map<std::string, platform::EntryType> expected = {
        {"real.tmp", platform::EntryType::Regular},     {"target", platform::EntryType::Directory},
        {"tofile.tmp", platform::EntryType::Symlink},   {"tofolder", platform::EntryType::Symlink},
        {"dangling.tmp", platform::EntryType::Symlink}, {"loop", platform::EntryType::Symlink},
        {"pipe.tmp", platform::EntryType::Other},       {"sock", platform::EntryType::Other},
        {"sub", platform::EntryType::Directory}};

    platform::DirReader reader;
    ASSERT_TRUE(reader.Open(folder.c_str()));
    std::map<std::string, platform::EntryType> got;
    platform::DirEntry entry;
    while (reader.Next(entry)) {
        got[std::string(entry.name)] = entry.type;
        // Without d_type the stat fallback gives the same answer.
        EXPECT_EQ(platform::ResolveType(reader.Fd(), entry.name.data(), DT_UNKNOWN), entry.type) << entry.name;
    }
    // Comparing the whole maps also catches a missing entry or an extra one, such as "." or "..".
    EXPECT_EQ(got, expected);
    close(sock);
}

TEST(DirReader, OpenAtNeverFollowsALink)
{
    testsupport::TestHome home;
    const fs::path folder = home.Root() / "links";
    testsupport::trees::Links(folder);
    platform::DirReader parent;
    ASSERT_TRUE(parent.Open(folder.c_str()));
    // One reader is used for the whole series, so a failed open must not spoil the next one.
    platform::DirReader child;
    EXPECT_TRUE(child.OpenAt(parent.Fd(), "target"));
    // The link does lead to a folder, and it is refused just because it is a link; the regular
    // file below is refused as not being a folder.
    EXPECT_FALSE(child.OpenAt(parent.Fd(), "tofolder"));
    EXPECT_NE(child.Error(), 0);
    EXPECT_FALSE(child.OpenAt(parent.Fd(), "real.tmp"));
    EXPECT_FALSE(child.OpenAt(parent.Fd(), "missing"));
    EXPECT_EQ(child.Error(), ENOENT);
    // The starting folder itself may be reached through a link.
    EXPECT_TRUE(child.Open((folder / "tofolder").c_str()));
}

TEST(DirReader, KeepsNamesThatAreNotUtf8)
{
    testsupport::TestHome home;
    const fs::path folder = home.Root() / "bytes";
    // The first name can never be UTF-8, and in the second the byte \xc3 announces a continuation
    // byte that does not follow. The backslash is an ordinary character in a Linux file name.
    const std::set<std::string> names = {"\xff\xfe.tmp", "a\xc3(b", "\x01\x7f", "with blank", "C:\\TEMP"};
    for (const std::string& name : names)
        MakeFile(folder / name);
    platform::DirReader reader;
    ASSERT_TRUE(reader.Open(folder.c_str()));
    std::vector<std::string> read;
    ReadAll(reader, read);
    // Compared as sets, because the order in which the folder returns them is not known here.
    EXPECT_EQ(std::set<std::string>(read.begin(), read.end()), names);
}

TEST(DirReader, AFolderRemovedWhileOpenEndsQuietly)
{
    testsupport::TestHome home;
    const fs::path folder = home.Root() / "gone";
    fs::create_directories(folder);
    platform::DirReader reader;
    ASSERT_TRUE(reader.Open(folder.c_str()));
    // The descriptor stays valid after the removal, but Linux answers a read of a removed folder
    // with ENOENT. The reader must treat that as an empty folder and keep Error at 0.
    fs::remove(folder);
    platform::DirEntry entry;
    EXPECT_FALSE(reader.Next(entry));
    EXPECT_EQ(reader.Error(), 0);
}

TEST(DirReader, AFolderThatCannotBeOpenedReportsWhy)
{
    testsupport::TestHome home;
    platform::DirReader reader;
    EXPECT_FALSE(reader.Open((home.Root() / "nowhere").c_str()));
    EXPECT_EQ(reader.Error(), ENOENT);
    MakeFile(home.Root() / "file");
    EXPECT_FALSE(reader.Open((home.Root() / "file").c_str()));
    EXPECT_EQ(reader.Error(), ENOTDIR);
    platform::DirEntry entry;
    // After a failed open, Next must return false instead of delivering entries.
    EXPECT_FALSE(reader.Next(entry));
}

} // namespace
