#pragma once
// Settings written by hand, for tests that start the real program on a hive
// of their own.

#include <string>

namespace testsupport {

// A hive value line, "Name"="text", with '\' and '"' escaped.
inline std::string HiveValue(const std::string& name, const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        if (c == '\\' || c == '"')
            escaped += '\\';
        escaped += c;
    }
    return "\"" + name + "\"=\"" + escaped + "\"\n";
}

} // namespace testsupport
