/*
 * Keeps the latest deletion into the trash as a small text file and puts its files back on
 * request. Saving runs from LastDeletionText through a temporary file to a rename; loading runs
 * from ReadWhole to ParseLastDeletion, which takes a record whole or not at all. Nothing stays in
 * memory between calls, so the file on disk is the only shared state. RestoreTrashedFiles does not
 * touch that file: its stillInTrash list has to go through WriteLastDeletion before a later undo
 * can start from it.
 */
#include "main_program/engine/LastDeletion.h"

#include "platform/trash/Trash.h"
#include "platform/trash/TrashRestore.h"
#include "platform/xdg/XdgPaths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dustrel {

namespace {

constexpr std::string_view kHeader = "[Dustrel Last Deletion 1]\n";
// Far above any real record (10,000 files take about 2 MB), far below what
// would strain the memory.
constexpr std::size_t kMaxRecordSize = 256 * 1024 * 1024;

std::string RecordFolder()
{
    return platform::StateHome() + "/dustrel";
}

bool MakeFolders(const std::string& path)
{
    // Starting at 1 skips the leading slash: "/a/b" makes "/a", then "/a/b". The step at
    // path.size() stands for the last folder, which no slash ends.
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/')
            continue;
        if (::mkdir(path.substr(0, at).c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

bool WriteWhole(int fd, std::string_view text)
{
    // One write may take only part of the text, so the loop goes on with what is left.
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool ReadWhole(const std::string& path, std::string& text, int& error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // The max turns a failed read's -1 into 0, which would otherwise become a huge size in the
        // cast. The limit is checked before the append, so text never grows past it.
        if (n < 0 || text.size() + static_cast<std::size_t>(std::max<ssize_t>(n, 0)) > kMaxRecordSize) {
            error = n < 0 ? errno : EFBIG;
            ok = false;
            break;
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ok;
}

// The name must be a single path component: a slash or ".." would point outside the trash folder's
// files/ and info/.
bool ValidName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

std::optional<std::string> Field(std::string_view encoded)
{
    std::optional<std::string> decoded = platform::PercentDecodePath(encoded);
    // A decoded zero byte would end the path early in any C call, which would then act on another
    // path than the one checked.
    if (decoded && decoded->find('\0') != std::string::npos)
        return std::nullopt;
    return decoded;
}

} // namespace

std::string LastDeletionRecordPath()
{
    return RecordFolder() + "/last-deletion";
}

std::string LastDeletionText(const std::vector<TrashedFile>& files)
{
    std::string text(kHeader);
    // ParseLastDeletion splits at blanks and line feeds, so the format relies on the encoding
    // leaving neither in a field.
    for (const TrashedFile& file : files) {
        text += platform::PercentEncodePath(file.trashFolder);
        text += ' ';
        text += platform::PercentEncodePath(file.name);
        text += ' ';
        text += platform::PercentEncodePath(file.original);
        text += '\n';
    }
    return text;
}

bool ParseLastDeletion(const std::string& text, std::vector<TrashedFile>& files, std::string& error)
{
    files.clear();
    if (!text.starts_with(kHeader)) {
        error = "line 1 is not the record's header";
        return false;
    }
    std::size_t at = kHeader.size();
    int line = 1;
    while (at < text.size()) {
        ++line;
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            error = "line " + std::to_string(line) + " is cut off";
            files.clear();
            return false;
        }
        const std::string_view row(text.data() + at, end - at);
        at = end + 1;
        const std::size_t first = row.find(' ');
        // Without the test, npos + 1 would wrap to 0 and search the row from its start.
        const std::size_t second = first == std::string_view::npos ? first : row.find(' ', first + 1);
        std::optional<std::string> folder;
        std::optional<std::string> name;
        std::optional<std::string> original;
        // Exactly two blanks make three fields. With one or three, the optionals stay empty and
        // the row is refused below.
        if (second != std::string_view::npos && row.find(' ', second + 1) == std::string_view::npos) {
            folder = Field(row.substr(0, first));
            name = Field(row.substr(first + 1, second - first - 1));
            original = Field(row.substr(second + 1));
        }
        // The order matters: the optionals are tested before they are read. A path such as
        // "/home/" is refused, as nothing follows its last slash.
        if (!folder || !name || !original || !folder->starts_with('/') || !ValidName(*name)
            || !original->starts_with('/') || !ValidName(original->substr(original->find_last_of('/') + 1))) {
            error = "line " + std::to_string(line) + " names no trashed file";
            files.clear();
            return false;
        }
        files.push_back({std::move(*folder), std::move(*name), std::move(*original)});
    }
    if (files.empty()) {
        error = "it names no file";
        return false;
    }
    return true;
}

LastDeletion ReadLastDeletion()
{
    LastDeletion record;
    const std::string path = LastDeletionRecordPath();
    std::string text;
    int error = 0;
    if (!ReadWhole(path, text, error)) {
        // A missing file is the normal case of nothing to undo, so the state stays None; other
        // failures count as damage.
        if (error == ENOENT)
            return record;
        record.state = LastDeletion::State::Damaged;
        record.error = path + ": " + std::strerror(error);
        return record;
    }
    std::string reason;
    if (!ParseLastDeletion(text, record.files, reason)) {
        record.state = LastDeletion::State::Damaged;
        record.error = path + ": " + reason;
        return record;
    }
    record.state = LastDeletion::State::Read;
    return record;
}

bool WriteLastDeletion(const std::vector<TrashedFile>& files)
{
    if (files.empty())
        return ClearLastDeletion();
    const std::string folder = RecordFolder();
    if (!MakeFolders(folder))
        return false;
    const std::string path = LastDeletionRecordPath();
    // Unique to the process: two programs saving at once never share one.
    const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
    // O_TRUNC empties a leftover from an earlier process with the same id, and O_NOFOLLOW refuses
    // a link at that name.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The data is flushed before the rename, or a crash could leave the new name on incomplete
    // contents. The close stands apart so that it also runs after a failed write.
    const bool written = WriteWhole(fd, LastDeletionText(files)) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

// One failure does not end the pass. If, of three files, one returns, one finds its place taken
// and one has left the trash, restored is 1, failed is 2 and stillInTrash holds one.
UndoOutcome RestoreTrashedFiles(const std::vector<TrashedFile>& files)
{
    UndoOutcome outcome;
    platform::TrashRestorer restorer;
    for (const TrashedFile& file : files) {
        const platform::RestoreResult result = restorer.Restore(file.trashFolder, file.name, file.original);
        if (result.restored) {
            ++outcome.restored;
            continue;
        }
        ++outcome.failed;
        // An entry whose info file names another place is no longer ours.
        if (result.inTrash && result.error != ESTALE && result.error != EINVAL)
            outcome.stillInTrash.push_back(file);
    }
    return outcome;
}

bool ClearLastDeletion()
{
    // A record already absent counts as cleared, so a repeated call succeeds too.
    return ::unlink(LastDeletionRecordPath().c_str()) == 0 || errno == ENOENT;
}

bool SetAsideLastDeletion()
{
    const std::string path = LastDeletionRecordPath();
    // The rename replaces an earlier damaged copy, so only the latest is kept.
    return ::rename(path.c_str(), (path + ".damaged").c_str()) == 0 || errno == ENOENT;
}

} // namespace dustrel
