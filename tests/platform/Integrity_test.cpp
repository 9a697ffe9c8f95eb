/*
 * Checks the SHA-256 code against well-known digests and the sha256sum program, then the sealing
 * of program files. SealProgramFile puts a 64-byte trailer behind the content, and
 * VerifyProgramFile reports a file as Intact, Altered, NoTrailer or Unreadable. The sealing tests
 * take a copy of a program or random bytes, seal it, change the content or the trailer and verify
 * again. The last test seals through the separate dustrel-seal program and checks its work with
 * the same function.
 */
#include "platform/integrity/ProgramIntegrity.h"
#include "platform/integrity/Sha256.h"

#include "tests/support/Files.h"
#include "tests/support/Process.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using platform::ProgramFileState;
using testsupport::ReadFile;
using testsupport::WriteBytes;

namespace {

std::string RandomBytes(std::size_t size, unsigned seed)
{
    // The standard fixes this generator's output for a given seed, so a failing size can be
    // reproduced with the same bytes.
    std::mt19937 gen(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = char(gen() & 0xff);
    return bytes;
}

// Reports the reason for a failure here and also returns the result, so that callers can stop with
// ASSERT_TRUE; a failed EXPECT alone would let them go on with an unsealed file.
bool Seal(const fs::path& path)
{
    std::string error;
    const bool ok = platform::SealProgramFile(path.string(), error);
    EXPECT_TRUE(ok) << error;
    return ok;
}

class IntegrityTest : public ::testing::Test {
protected:
    fs::path Copy(const fs::path& from, const char* name)
    {
        const fs::path to = home_.Root() / name;
        // Throws if the name is already taken, so a test has to use a new name for each copy. The
        // permissions are copied along, which keeps a copied program executable.
        fs::copy_file(from, to);
        return to;
    }
    fs::path Make(const char* name, const std::string& bytes)
    {
        const fs::path path = home_.Root() / name;
        // Unlike Copy, this is called again with the same name inside loops and relies on the
        // earlier contents being replaced.
        WriteBytes(path, bytes);
        return path;
    }
    testsupport::TestHome home_;
};

} // namespace

struct Sha256Vector {
    std::string message;
    // In lower case, 64 digits, the form Hex returns.
    const char* digest;
};

TEST(Sha256, KnownVectors)
{
    const std::vector<Sha256Vector> vectors = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqr"
         "stu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    using Rounds = platform::Sha256::Rounds;
    for (const auto& v : vectors) {
        // Both implementations must give the same digest, so the portable one is tested even on a
        // machine where the fastest is another.
        for (const Rounds rounds : {Rounds::Fastest, Rounds::Portable}) {
            EXPECT_EQ(platform::Sha256::Hex(platform::Sha256::Of(v.message, rounds)), v.digest)
                << "message of " << v.message.size() << " bytes";
            // Fed in uneven pieces, across the 64-byte block boundaries.
            platform::Sha256 sha(rounds);
            // The pieces are 1, 14, 27, 40 bytes and so on up to 105, then 21, and continue
            // unevenly between 13 and 109, so block boundaries fall at many places inside a piece.
            // The last piece is cut to what is left. For the empty message the loop does not run
            // and Final is called without an Update.
            for (std::size_t at = 0, step = 1; at < v.message.size(); at += step, step = step % 97 + 13)
                sha.Update(std::string_view(v.message).substr(at, step));
            EXPECT_EQ(platform::Sha256::Hex(sha.Final()), v.digest);
        }
    }
}

TEST_F(IntegrityTest, DigestAgreesWithSha256sumAroundThePaddingBoundaries)
{
    // SHA-256 appends one marker byte and an 8-byte length before filling up to 64. A message of
    // 55 bytes therefore just fits one block (55 + 1 + 8 = 64), while 56 needs a second; 119 and
    // 120 are the same step one block later.
    for (std::size_t size : {1u, 55u, 56u, 63u, 64u, 65u, 119u, 120u, 128u, 70001u}) {
        const std::string bytes = RandomBytes(size, unsigned(size));
        const fs::path file = Make("random.bin", bytes);
        // The digest is the first 64 characters of the line; the file name follows it.
        const std::string expected = testsupport::RunProgram({"sha256sum", file.string()}).output.substr(0, 64);
        EXPECT_EQ(platform::Sha256::Hex(platform::Sha256::Of(bytes)), expected) << size << " bytes";
        EXPECT_EQ(platform::Sha256::Hex(platform::Sha256::Of(bytes, platform::Sha256::Rounds::Portable)), expected)
            << size << " bytes";
    }
}

TEST_F(IntegrityTest, SealedProgramIsIntactAndStillRuns)
{
    const fs::path program = Copy("/bin/true", "true-sealed");
    const auto before = fs::file_size(program);
    // Confirms the starting point: an answer other than NoTrailer here would make the later
    // results meaningless.
    ASSERT_EQ(platform::VerifyProgramFile(program.string()), ProgramFileState::NoTrailer);
    ASSERT_TRUE(Seal(program));
    EXPECT_EQ(fs::file_size(program), before + 64);
    EXPECT_EQ(platform::VerifyProgramFile(program.string()), ProgramFileState::Intact);

    // Bytes behind the end of an ELF program do not disturb its loading, and this shows that the
    // sealed copy really starts.
    EXPECT_EQ(testsupport::RunProgram({program.string()}).status, 0);
}

TEST_F(IntegrityTest, AnyChangedByteIsFound)
{
    const fs::path original = Copy("/bin/true", "true-original");
    ASSERT_TRUE(Seal(original));
    const std::string sealed = ReadFile(original);
    // The length before the trailer, and so the offset at which the trailer begins. The offsets
    // below count from here: version at 16, trailer size at 20, sealed length at 24 and the digest
    // from 32 to 63.
    const std::size_t content = sealed.size() - 64;

    struct Case {
        const char* where;
        std::size_t offset;
    };
    const std::vector<Case> cases = {
        {"first byte", 0},
        {"middle", content / 2},
        {"last byte before the trailer", content - 1},
        {"version", content + 16},
        {"trailer size", content + 20},
        {"sealed length", content + 24},
        {"first byte of the digest", content + 32},
        {"last byte of the digest", content + 63},
    };
    for (const Case& c : cases) {
        std::string bytes = sealed;
        // Flipping the lowest bit is certain to change the byte, whatever its value; writing a
        // fixed value might not.
        bytes[c.offset] = char(bytes[c.offset] ^ 0x01);
        const fs::path file = Make("changed", bytes);
        EXPECT_EQ(platform::VerifyProgramFile(file.string()), ProgramFileState::Altered) << c.where;
    }
}

TEST_F(IntegrityTest, DamagedTrailerCountsAsAltered)
{
    const fs::path original = Copy("/bin/true", "true-original");
    ASSERT_TRUE(Seal(original));
    const std::string sealed = ReadFile(original);

    struct Case {
        const char* what;
        std::string bytes;
        ProgramFileState expected;
    };
    // Cutting 48 bytes leaves the 16 bytes of the magic, which is enough for the file to count as
    // altered instead of never sealed. Cutting all 64 restores the unsealed file, hence NoTrailer.
    // With a second trailer appended, or with nothing but the trailer left, the trailer at the end
    // is whole but no longer fits what stands before it.
    const std::vector<Case> cases = {
        {"one byte cut off", sealed.substr(0, sealed.size() - 1), ProgramFileState::Altered},
        {"all but the magic cut off", sealed.substr(0, sealed.size() - 48), ProgramFileState::Altered},
        {"one byte appended", sealed + 'x', ProgramFileState::Altered},
        {"a second trailer's worth appended", sealed + sealed.substr(sealed.size() - 64), ProgramFileState::Altered},
        {"the whole trailer cut off", sealed.substr(0, sealed.size() - 64), ProgramFileState::NoTrailer},
        {"only the trailer", sealed.substr(sealed.size() - 64), ProgramFileState::Altered},
    };
    for (const Case& c : cases) {
        const fs::path file = Make("damaged", c.bytes);
        EXPECT_EQ(platform::VerifyProgramFile(file.string()), c.expected) << c.what;
    }
}

TEST_F(IntegrityTest, FilesWithoutTrailerAreNotChecked)
{
    // The empty file and the single byte are shorter than a trailer; they must count as having
    // none, not as damaged or unreadable.
    for (const std::string& bytes : {std::string(), std::string("x"), RandomBytes(100000, 7)}) {
        const fs::path file = Make("plain", bytes);
        EXPECT_EQ(platform::VerifyProgramFile(file.string()), ProgramFileState::NoTrailer) << bytes.size() << " bytes";
    }
}

TEST_F(IntegrityTest, UnreadableFiles)
{
    EXPECT_EQ(platform::VerifyProgramFile((home_.Root() / "missing").string()), ProgramFileState::Unreadable);
    // A folder exists but has no contents to read as a file, so it gets the same answer as a
    // missing one.
    EXPECT_EQ(platform::VerifyProgramFile(home_.Root().string()), ProgramFileState::Unreadable);
    std::string error;
    EXPECT_FALSE(platform::SealProgramFile((home_.Root() / "missing").string(), error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

TEST_F(IntegrityTest, FileWithoutReadPermissionIsUnreadable)
{
    // Permission bits do not keep root from reading, so the file would be found Intact and the
    // test would fail for no good reason.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    const fs::path file = Copy("/bin/true", "locked");
    // Sealing has to come before the permissions are taken away, as it needs access to the file.
    ASSERT_TRUE(Seal(file));
    fs::permissions(file, fs::perms::none);
    EXPECT_EQ(platform::VerifyProgramFile(file.string()), ProgramFileState::Unreadable);
}

TEST_F(IntegrityTest, SealingAgainReplacesTheTrailer)
{
    const fs::path file = Make("program", RandomBytes(5000, 3));
    ASSERT_TRUE(Seal(file));
    const std::string once = ReadFile(file);
    ASSERT_TRUE(Seal(file));
    // The second seal must cover the content alone and replace the old trailer; sealing content
    // and trailer together would make the file 64 bytes longer.
    EXPECT_EQ(ReadFile(file), once);

    // Content changed after sealing, then sealed anew: one fresh trailer.
    std::string changed = once;
    // Byte 10 lies within the 5000 bytes of content, so the old trailer stays whole and merely
    // stops matching.
    changed[10] = char(changed[10] ^ 0x40);
    WriteBytes(file, changed);
    ASSERT_EQ(platform::VerifyProgramFile(file.string()), ProgramFileState::Altered);
    ASSERT_TRUE(Seal(file));
    // The outdated trailer is still recognized and replaced, so the size stays at 5064 instead of
    // growing to 5128.
    EXPECT_EQ(fs::file_size(file), 5000u + 64u);
    EXPECT_EQ(platform::VerifyProgramFile(file.string()), ProgramFileState::Intact);
}

TEST_F(IntegrityTest, SealToolSealsEachFileAndReportsFailures)
{
    // The tool is looked up beside the folder named by the build, in "tools", so it has to be
    // built before this test runs.
    const fs::path tool = fs::path(DUSTREL_BIN_DIR).parent_path() / "tools" / "dustrel-seal";
    ASSERT_TRUE(fs::exists(tool)) << tool;
    const fs::path a = Copy("/bin/true", "a");
    const fs::path b = Make("b", RandomBytes(300, 1));
    EXPECT_EQ(testsupport::RunProgram({tool.string(), a.string(), b.string()}).status, 0);
    EXPECT_EQ(platform::VerifyProgramFile(a.string()), ProgramFileState::Intact);
    EXPECT_EQ(platform::VerifyProgramFile(b.string()), ProgramFileState::Intact);

    // Standard error is merged into the output, so the message is found whichever stream the tool
    // writes it to.
    const testsupport::ProgramRun failed =
        testsupport::RunProgram({tool.string(), (home_.Root() / "missing").string()}, {}, {.mergeStderr = true});
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.output.find("cannot seal"), std::string::npos) << failed.output;
}
