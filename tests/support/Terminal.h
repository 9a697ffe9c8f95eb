#pragma once
// What a program shows on a pseudo-terminal, for tests that start it on one.

#include <cerrno>
#include <cstddef>
#include <functional>
#include <string>

#include <poll.h>
#include <unistd.h>

namespace testsupport {

// Reads from the terminal's master side until the program has closed its end
// (or a minute passes without a byte); after each read `seen` gets all that
// has come so far, so a test can answer a question once it is on the screen.
inline std::string ReadTerminal(int master, const std::function<void(const std::string&)>& seen = {})
{
    std::string output;
    for (;;) {
        pollfd ready{master, POLLIN, 0};
        if (poll(&ready, 1, 60000) <= 0)
            break;
        char buffer[4096];
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) // EIO once the program has closed its end
            break;
        output.append(buffer, static_cast<std::size_t>(got));
        if (seen)
            seen(output);
    }
    return output;
}

} // namespace testsupport
