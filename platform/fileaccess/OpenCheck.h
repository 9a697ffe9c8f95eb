#pragma once
// Whether a found file may be written and removed, checked by opening it for
// reading and writing as another program would, before it is offered for
// deletion. Only files that a deletion can really remove pass.

#include <cstdint>
#include <string>

namespace platform {

enum class OpenCheckFailure {
    None,
    Gone,           // no such file (any more)
    NotRegularFile, // a link, folder, device, FIFO or socket: never opened
    ReadOnly,       // the permission bits deny the user writing (root too), or immutable
    Locked,         // a running program's file, or another process holds an advisory lock
    FolderDenied,   // the user may not write and search the file's folder
    StickyFolder,   // sticky folder, and the user owns neither it nor the file
    Other,
};

struct OpenCheckResult {
    OpenCheckFailure failure = OpenCheckFailure::Other;
    int error = 0; // errno of the system call that failed, where one did
    // Of the opened file, from one fstat.
    std::int64_t size = 0;
    std::int64_t lastWriteSeconds = 0; // since the epoch
    std::int32_t lastWriteNanoseconds = 0;

    bool Passed() const { return failure == OpenCheckFailure::None; }
};

// Opens the file (raw bytes path) for reading and writing without following
// a link, without blocking and without taking any lock, examines it and
// closes it again.
OpenCheckResult CheckFileOpen(const std::string& path);

} // namespace platform
