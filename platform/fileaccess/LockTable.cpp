/*
 * Turns the text of /proc/locks into sorted lists, without duplicates, of the files it names,
 * ready for binary search. ParseLockTable cuts the text at its newlines and hands each line to
 * ParseLockLine, which checks the form of every field and yields at most one holder or one lease.
 * Parsing is all or nothing: a single line of unknown form rejects the whole table, since skipping
 * it could hide a lock.
 */
#include "platform/fileaccess/LockTable.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <utility>

namespace platform {

namespace {

template <class Number>
bool ParseNumber(std::string_view text, Number& value, int base = 10)
{
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // from_chars also succeeds on a mere prefix, so without the end check "12x" would read as 12.
    // A number too large for the type comes back as an error.
    return error == std::errc() && end == text.data() + text.size();
}

bool IsDecimal(std::string_view text, bool maySign = false)
{
    // A lone "-" leaves an empty text here and so fails below.
    if (maySign && !text.empty() && text.front() == '-')
        text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool OneOf(std::string_view word, std::initializer_list<std::string_view> words)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

// One line: "ID: [->] KIND MODE TYPE PID MAJ:MIN:INODE START END". Sets
// holder when the line names a file a lock is held on, leased when it names
// one a lease or delegation is on.
bool ParseLockLine(std::string_view line, std::optional<LockedFile>& holder, std::optional<LockedFile>& leased)
{
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(' ', at);
        if (start == std::string_view::npos)
            break;
        // After the last word find gives npos, which min turns into the line's end.
        const std::size_t end = std::min(line.find(' ', start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    // Cleared before the first return: the caller reuses both for every line, and a file left from
    // the line before would be added again.
    holder.reset();
    leased.reset();
    if (words.empty() || words[0].size() < 2 || words[0].back() != ':'
        || !IsDecimal(words[0].substr(0, words[0].size() - 1)))
        return false;
    // k is the index of KIND: 1, or 2 behind "->". "1: POSIX ADVISORY WRITE 812 08:1f:131 0 EOF"
    // has k = 1 and k + 7 = 8 words, with the file in words[5].
    std::size_t k = 1;
    const bool waiter = k < words.size() && words[k] == "->";
    if (waiter)
        ++k;
    if (words.size() != k + 7)
        return false;
    const std::string_view kind = words[k];
    const std::string_view mode = words[k + 1];
    const std::string_view type = words[k + 2];
    if (OneOf(kind, {"POSIX", "OFDLCK", "ACCESS"})) {
        if (!OneOf(mode, {"ADVISORY", "MANDATORY", "*NOINODE*"}))
            return false;
    } else if (kind == "FLOCK") {
        if (mode != "ADVISORY")
            return false;
    } else if (OneOf(kind, {"LEASE", "DELEG"})) {
        if (!OneOf(mode, {"ACTIVE", "BREAKING", "BREAKER"}))
            return false;
    } else {
        return false;
    }
    // The PID may be negative, as the kernel shows -1 for open file description locks.
    if (!OneOf(type, {"READ", "WRITE", "UNLCK"}) || !IsDecimal(words[k + 3], true) || !IsDecimal(words[k + 5])
        || !(IsDecimal(words[k + 6]) || words[k + 6] == "EOF"))
        return false;

    const std::string_view identity = words[k + 4];
    // A well-formed line that names no file: accepted, with nothing set.
    if (identity == "<none>:0")
        return true;
    const std::size_t first = identity.find(':');
    const std::size_t second = first == std::string_view::npos ? first : identity.find(':', first + 1);
    if (second == std::string_view::npos)
        return false;
    LockedFile file;
    // The device numbers are hexadecimal, the inode decimal: "08:1f:131" gives 8, 31 and 131.
    if (!ParseNumber(identity.substr(0, first), file.major, 16)
        || !ParseNumber(identity.substr(first + 1, second - first - 1), file.minor, 16)
        || !ParseNumber(identity.substr(second + 1), file.inode))
        return false;
    // A waiter holds nothing; leases are found by the open itself, which
    // fails with EWOULDBLOCK against them: a check that would go without
    // the open sends a leased file to it.
    if (!waiter && OneOf(kind, {"POSIX", "OFDLCK", "FLOCK"}) && type != "UNLCK")
        holder = file;
    // A lease being broken still fails such an open until it is gone.
    if (OneOf(kind, {"LEASE", "DELEG"}))
        leased = file;
    return true;
}

} // namespace

namespace {

// Sorting brings equal entries together, as unique needs; several readers of one file give one
// entry each.
void SortUnique(std::vector<LockedFile>& files)
{
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
}

} // namespace

std::optional<std::vector<LockedFile>> ParseLockTable(std::string_view text, std::vector<LockedFile>* leased)
{
    std::vector<LockedFile> files;
    std::vector<LockedFile> leases;
    std::optional<LockedFile> holder;
    std::optional<LockedFile> lease;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos)
            return std::nullopt; // cut short
        if (!ParseLockLine(text.substr(0, end), holder, lease))
            return std::nullopt;
        if (holder)
            files.push_back(*holder);
        if (lease)
            leases.push_back(*lease);
        text.remove_prefix(end + 1);
    }
    SortUnique(files);
    // Written only once every line has parsed, so a failure leaves the caller's list as it was.
    if (leased) {
        SortUnique(leases);
        *leased = std::move(leases);
    }
    return files;
}

} // namespace platform
