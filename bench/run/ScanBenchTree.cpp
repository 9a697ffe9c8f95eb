// The scan benchmark's tree generator, compiled here from its own source
// (its main() renamed), so that both benchmarks walk the very same tree.

#include "bench/run/ScanBenchTree.h"

#define main ScanBenchMain
#include "bench/scan/ScanBench.cpp"
#undef main

long GenerateScanBenchTree(const std::string& root, long files, long folders, long& entries)
{
    Options options;
    options.files = files;
    options.folders = folders;
    return MakeTree(root, options, entries);
}
