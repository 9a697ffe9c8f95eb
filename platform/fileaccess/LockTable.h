#pragma once
// The kernel's lock table, /proc/locks, read once for many files: the open
// check looks a file up in it instead of asking the kernel about each one.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

// A file on which some process holds a record lock or an flock, as the
// kernel's lock table names it.
struct LockedFile {
    unsigned major = 0;
    unsigned minor = 0;
    std::uint64_t inode = 0;

    friend auto operator<=>(const LockedFile&, const LockedFile&) = default;
};

// The files that the text of /proc/locks shows held by a POSIX record lock,
// an open file description lock or an flock (waiters and leases are not
// holders). Nothing when any line is not of the table's form. With leased,
// the files that a lease or a delegation is on (which an open for writing
// would have to break) are set there, sorted.
std::optional<std::vector<LockedFile>> ParseLockTable(std::string_view text,
                                                      std::vector<LockedFile>* leased = nullptr);

} // namespace platform
