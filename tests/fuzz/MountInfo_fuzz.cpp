// Any bytes as /proc/self/mountinfo: the reader keeps the lines it can read
// and leaves out the others. The roots chosen for a scan of every drive are
// mount points of those lines, each once, none of a virtual or remote file
// system; and a line written back in the kernel's escaped form reads as the
// same mount.

#include "platform/files/MountTable.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void Mismatch(const char* what, std::string_view text)
{
    std::fprintf(stderr, "mountinfo: %s\n--- input ---\n%.*s\n--- end ---\n", what, static_cast<int>(text.size()),
                 text.data());
    std::abort();
}

// As the kernel writes a path: blank, tab, newline and backslash as \ooo.
std::string Escape(std::string_view field)
{
    std::string out;
    for (const char c : field) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\') {
            const auto byte = static_cast<unsigned char>(c);
            out += '\\';
            out += static_cast<char>('0' + (byte >> 6));
            out += static_cast<char>('0' + ((byte >> 3) & 7));
            out += static_cast<char>('0' + (byte & 7));
        } else {
            out += c;
        }
    }
    return out;
}

bool Plain(std::string_view field)
{
    return !field.empty() && field.find_first_of(std::string_view(" \t\n\\\0", 5)) == std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<platform::MountEntry> mounts = platform::ParseMountInfo(text);
    if (mounts.size() > static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1)
        Mismatch("more mounts than lines", text);

    const std::vector<std::string> roots = platform::LocalFileSystemRoots(mounts);
    for (std::size_t i = 0; i < roots.size(); ++i) {
        if (roots[i].empty() || roots[i][0] != '/')
            Mismatch("a root that is no absolute path", text);
        if (std::find(roots.begin(), roots.begin() + static_cast<std::ptrdiff_t>(i), roots[i])
            != roots.begin() + static_cast<std::ptrdiff_t>(i))
            Mismatch("a root chosen twice", text);
        const bool local = std::any_of(mounts.begin(), mounts.end(), [&](const platform::MountEntry& mount) {
            return mount.mountPoint == roots[i] && !platform::IsVirtualOrRemoteFileSystem(mount.fsType);
        });
        if (!local)
            Mismatch("a root that is no local mount point", text);
    }

    for (const platform::MountEntry& mount : mounts) {
        if (!Plain(mount.device) || !Plain(mount.fsType))
            continue;
        const std::string line = "1 2 " + mount.device + " " + Escape(mount.root) + " " + Escape(mount.mountPoint)
                                 + " rw - " + mount.fsType + " source rw\n";
        const std::vector<platform::MountEntry> again = platform::ParseMountInfo(line);
        if (again.size() != 1 || again[0].mountPoint != mount.mountPoint || again[0].root != mount.root
            || again[0].device != mount.device || again[0].fsType != mount.fsType)
            Mismatch("an escaped line reads as another mount", text);
    }
    return 0;
}
