#pragma once
// The generated tree that the benchmarks walk, so that the scan benchmark
// and the run benchmark measure on the very same tree.

#include <string>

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

} // namespace benchtree
