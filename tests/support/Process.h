#pragma once
// Running another program from a test, directly (no shell between), and
// capturing what it prints: the independent tools that judge our files, and
// the programs that an Exec line or a shortcut names.

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

struct ProgramRun {
    int status = -1; // exit code, or -1 when the program did not end normally
    std::string output;
};

struct RunOptions {
    // Stderr goes into output as well; otherwise it stays the test's own.
    bool mergeStderr = false;
    // "NAME=value" entries set for the program only, e.g. "LC_ALL=C.UTF-8"
    // for output in UTF-8 whatever the locale of the test run.
    std::vector<std::string> environment{};
    // Names taken out of the program's environment, e.g. "DISPLAY".
    std::vector<std::string> unset{};
};

namespace detail {

inline void ExecArgv(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

inline int ExitCode(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace detail

// Runs argv with `input` on its stdin (closed after it) and stdout captured.
inline ProgramRun RunProgram(const std::vector<std::string>& argv, const std::string& input = {},
                             const RunOptions& options = {})
{
    if (argv.empty())
        return {};
    // Close-on-exec: a program started from another test thread keeps none
    // of these ends open.
    int in[2];
    int out[2];
    if (pipe2(in, O_CLOEXEC) != 0)
        return {};
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return {};
    }
    const pid_t pid = fork();
    if (pid < 0) {
        for (int fd : {in[0], in[1], out[0], out[1]})
            close(fd);
        return {};
    }
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        if (options.mergeStderr)
            dup2(out[1], 2);
        for (const std::string& name : options.unset)
            unsetenv(name.c_str());
        for (const std::string& entry : options.environment) {
            const std::size_t equals = entry.find('=');
            if (equals != std::string::npos)
                setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
        }
        detail::ExecArgv(argv);
    }
    close(in[0]);
    close(out[1]);
    // The input is a line or two: it fits the pipe before the program reads it.
    if (!input.empty())
        (void)!write(in[1], input.data(), input.size());
    close(in[1]);
    ProgramRun run;
    char buffer[4096];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            run.output.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    run.status = detail::ExitCode(status);
    return run;
}

// Starts argv as a desktop does (no shell, the test's own stdin and output)
// and waits for it to end; gives its exit code, or -1.
inline int StartAndWait(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return -1;
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0)
        detail::ExecArgv(argv);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    return detail::ExitCode(status);
}

} // namespace testsupport
