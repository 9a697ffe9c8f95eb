#pragma once
// trash-cli (trash-list, trash-restore) as the independent judge of what we
// put into the trash. The tools follow XDG_DATA_HOME, which the test's
// TestHome has pointed at its private folder.

#include "tests/support/Process.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace trashtools {

struct ToolRun {
    int status = -1; // exit code, or -1 when the tool did not end normally
    std::string out;
};

inline ToolRun RunTool(const std::vector<std::string>& argv, const std::string& input = {})
{
    // UTF-8 output whatever the locale of the test run.
    testsupport::ProgramRun run = testsupport::RunProgram(argv, input, {.environment = {"LC_ALL=C.UTF-8"}});
    return {run.status, std::move(run.output)};
}

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The original paths trash-list shows ("YYYY-MM-DD hh:mm:ss PATH" lines).
// trash-cli shows a byte that is no UTF-8 as U+FFFD.
inline std::vector<std::string> TrashListPaths()
{
    std::vector<std::string> paths;
    for (const std::string& line : Lines(RunTool({"trash-list"}).out))
        if (line.size() > 20 && line[4] == '-' && line[10] == ' ' && line[19] == ' ')
            paths.push_back(line.substr(20));
    return paths;
}

inline bool TrashListShows(const std::string& path)
{
    for (const std::string& shown : TrashListPaths())
        if (shown == path)
            return true;
    return false;
}

// trash-restore is interactive: it lists the entries below a folder, then
// reads the number of the one to restore. A first run with no answer gives
// the list; a second restores the entry whose original path is `path`.
inline bool RestoreWithTool(const std::string& path)
{
    const std::string folder = path.substr(0, path.find_last_of('/'));
    int number = -1;
    // An empty answer makes it end without restoring anything.
    for (const std::string& line : Lines(RunTool({"trash-restore", folder}, "\n").out)) {
        // "   N YYYY-MM-DD hh:mm:ss PATH"
        const std::size_t digits = line.find_first_not_of(' ');
        if (digits == std::string::npos)
            continue;
        const std::size_t blank = line.find(' ', digits);
        if (blank == std::string::npos || line.size() < blank + 21)
            continue;
        if (line.substr(blank + 21) == path) {
            number = std::atoi(line.substr(digits, blank - digits).c_str());
            break;
        }
    }
    if (number < 0)
        return false;
    return RunTool({"trash-restore", folder}, std::to_string(number) + "\n").status == 0;
}

} // namespace trashtools
