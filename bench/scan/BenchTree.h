#pragma once
// The generated tree that the benchmarks walk, so that the scan benchmark
// and the run benchmark measure on the very same tree.

#include <cstddef>
#include <ctime>
#include <string>

#include <sys/stat.h>

namespace benchtree {

struct TreeShape {
    long files = 300000;
    long folders = 10000;
};

// Makes the tree at root and returns how many of its files match the
// benchmarks' rule (*.tmp, under 1000 bytes, older than 30 days, subfolders
// included, hidden files too), readable or not; entries is set to the number
// of files and folders. Ends the program with a message when the tree
// cannot be made.
long MakeTree(const std::string& root, const TreeShape& shape, long& entries);

// The benchmarks' command line: [folder] [--files N] [--folders N]
// [--runs N] [--keep]; folder defaults to $TMPDIR, else /tmp.
struct Options {
    std::string parent;
    TreeShape shape;
    int runs = 7;
    bool keep = false;
};
Options ParseOptions(int argc, char** argv, int runs);

// The local midnight days from today (negative: in the past). "Older than
// 30 days" is last written before LocalMidnight(-30), as the sweep and
// find's -daystart -mtime +30 read it.
std::time_t LocalMidnight(int daysFromToday);

// "*.tmp" in any case.
bool EndsWithTmp(const char* name, std::size_t length);

// The rest of the rule a deletion applies: a regular file under 1000 bytes,
// last written before cutoff, and writable by its owner (the open check
// lists no read-only file).
bool DeletableByRule(const struct stat& st, std::time_t cutoff);

} // namespace benchtree
