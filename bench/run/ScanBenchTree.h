#pragma once

#include <string>

// Makes the scan benchmark's tree at root; returns the number of files that
// match its rule (*.tmp, under 1000 bytes, older than 30 days, subfolders),
// readable or not, and sets entries to the number of files and folders.
long GenerateScanBenchTree(const std::string& root, long files, long folders, long& entries);
