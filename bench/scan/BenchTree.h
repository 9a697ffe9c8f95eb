#pragma once
// The generated tree that the benchmarks walk, so that the scan benchmark
// and the run benchmark measure on the very same tree.

#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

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

// The plain tree of the whole-process benchmarks: files spread evenly over
// three levels of folders, exactly hits of them named *.h (lower case), the
// others with names no "*.h" matches; no hidden name, no read-only file, no
// link, so that "*.h" means the same to every program. Sizes 0 to 1999
// bytes, last written at noon 40 to 400 days ago for half of them and 0 to
// 20 days ago for the rest.
struct PlainShape {
    long files = 300000;
    long folders = 10000;
    long hits = 50000;
};

struct PlainFile {
    std::string path;
    off_t size;
    std::time_t mtime;
};

struct PlainTree {
    long files = 0;
    long folders = 0; // every folder read, the root too
    long hits = 0;
    long agedHits = 0;               // of the hits, those under 1000 bytes and older than 30 days
    std::vector<PlainFile> hitFiles; // when kept: to put deleted files back
};

// Ends the program with a message when the tree cannot be made.
PlainTree MakePlainTree(const std::string& root, const PlainShape& shape, bool keepHits);

// Makes the file again as it was (for the deletion benchmarks).
bool RemakeFile(const PlainFile& file);

} // namespace benchtree
