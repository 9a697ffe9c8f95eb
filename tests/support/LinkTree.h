#pragma once
// Symbolic links of every kind, broken and not, and find -xtype l as the
// independent judge of which of them lead nowhere.

#include "tests/support/Files.h"
#include "tests/support/Process.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace testsupport {

// Below root, for the pattern "*.tmp": links that lead nowhere (a missing
// file, relative and absolute, a missing folder on the way, a file where a
// folder should be, a chain ending in nothing, a loop of two, a self-link,
// one climbing out of a subfolder, a hidden one), links whose target exists
// (a file, a folder, "/"), a link whose target's name matches but its own
// does not, and the regular files and folder they point at.
inline void LinkKinds(const std::filesystem::path& root)
{
    namespace fs = std::filesystem;
    fs::create_directories(root / "folder");
    fs::create_directories(root / "sub");
    WriteFile(root / "real.tmp", "12345");
    WriteFile(root / "folder" / "inner.tmp", "inner");
    fs::create_symlink("missing.tmp", root / "gone.tmp");
    fs::create_symlink(root / "nowhere" / "x.tmp", root / "absolute.tmp");
    fs::create_symlink("nofolder/x", root / "infolder.tmp");
    fs::create_symlink("real.tmp/x", root / "notdir.tmp");
    fs::create_symlink("chain1", root / "chain.tmp");
    fs::create_symlink("chain2", root / "chain1");
    fs::create_symlink("chain-end", root / "chain2");
    fs::create_symlink("loopb.tmp", root / "loopa.tmp");
    fs::create_symlink("loopa.tmp", root / "loopb.tmp");
    fs::create_symlink("self.tmp", root / "self.tmp");
    fs::create_symlink("../../gone-above", root / "sub" / "climbs.tmp");
    fs::create_symlink("missing", root / ".hidden.tmp");
    fs::create_symlink("missing", root / "UPPER.TMP");
    fs::create_symlink("real.tmp", root / "tofile.tmp");
    fs::create_directory_symlink("folder", root / "tofolder.tmp");
    fs::create_directory_symlink("folder", root / "intofolder");
    fs::create_directory_symlink("/", root / "toroot.tmp");
    fs::create_symlink("missing.tmp", root / "named.txt");
}

// What find says of the links below root whose names match the pattern
// (as -iname): those it lists as -xtype l, and those whose following it
// reports as going round (ELOOP), which count as broken here too.
struct FoundLinks {
    std::set<std::string> broken;
    std::set<std::string> loops;
    std::set<std::string> Both() const
    {
        std::set<std::string> both = broken;
        both.insert(loops.begin(), loops.end());
        return both;
    }
};

inline FoundLinks FindBrokenLinks(const std::filesystem::path& root, const std::string& pattern,
                                  const std::vector<std::string>& before = {})
{
    // find starts in root, so that a user named in `before` (a command that
    // runs find as another user) needs no way to it; the shell that writes
    // the errors is the test's own.
    const std::filesystem::path errors = root.parent_path() / ("find-errors-" + std::to_string(::getpid()));
    std::vector<std::string> argv = {
        "sh", "-c",
        "cd \"$1\" || exit 9; pattern=$2; errors=$3; shift 3; "
        "exec \"$@\" find . -xtype l -iname \"$pattern\" -print0 2>\"$errors\"",
        "sh", root.string(), pattern, errors.string()};
    argv.insert(argv.end(), before.begin(), before.end());
    const ProgramRun run = RunProgram(argv, {}, {.environment = {"LC_ALL=C"}});
    // "./NAME" below root.
    const auto inRoot = [&root](const std::string& shown) { return (root / shown.substr(2)).string(); };
    FoundLinks found;
    for (std::size_t from = 0, at; (at = run.output.find('\0', from)) != std::string::npos; from = at + 1)
        found.broken.insert(inRoot(run.output.substr(from, at - from)));
    // "find: 'PATH': Too many levels of symbolic links"
    const std::string text = ReadFile(errors);
    std::filesystem::remove(errors);
    const std::string head = "find: '";
    const std::string tail = "': Too many levels of symbolic links";
    for (std::size_t from = 0; from < text.size();) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(from, end - from);
        if (line.starts_with(head) && line.ends_with(tail))
            found.loops.insert(inRoot(line.substr(head.size(), line.size() - head.size() - tail.size())));
        from = end + 1;
    }
    return found;
}

} // namespace testsupport
