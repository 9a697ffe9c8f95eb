#pragma once
// Whole files read and written as bytes, for tests that set up a file or
// check what a unit left in one.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

namespace testsupport {

// The whole file; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the file with content, making the folders above it first.
inline void WriteFile(const std::filesystem::path& path, std::string_view content)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

// Replaces the file with content in a folder that must exist already: a
// missing or closed folder leaves nothing written, as the test meant.
inline void WriteBytes(const std::filesystem::path& path, std::string_view content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

// Every path below root, for a test that checks a step left a tree as it was.
inline std::set<std::filesystem::path> TreeOf(const std::filesystem::path& root)
{
    std::set<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        entries.insert(entry.path());
    return entries;
}

} // namespace testsupport
