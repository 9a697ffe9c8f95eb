/*
 * Measures programs by starting them as child processes, then turns the timings into printed
 * figures. Run does the spawning, timing and reaping; CountCalls goes through it with strace in
 * front, and RemoveTree uses it for chmod and rm. Seconds from Run can pass through Ms or Ratios
 * into Line, which reduces them to a median and range and records a missed target in one flag that
 * AnyMissed reads. Pinning and ApplyEnvironment change this process itself, so they must come
 * before the runs they are meant to affect. Bad arguments, failed pinning and a failed temporary
 * folder end the whole program.
 */
#include "bench/scan/WholeProcess.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace benchwhole {

namespace {

using Clock = std::chrono::steady_clock;

// Set by Line and not cleared again, so one judged miss holds until the process ends.
bool missed = false;

// Builds the null-terminated array that exec-style calls expect. The pointers lead into the
// strings of texts, so texts must outlive the result and stay unchanged while it is in use.
std::vector<char*> Pointers(const std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (const std::string& text : texts)
        pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

// Children inherit the affinity mask, so this has to run before they are started. With processors
// 2, 3 and 6 allowed and count 2, the mask becomes 2 and 3. Asking for more than are allowed ends
// the program, so figures are not taken on fewer processors than requested. Returns 0 when the
// current mask cannot be read.
int PinToProcessors(int count)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return 0;
    if (count > 0) {
        cpu_set_t chosen;
        CPU_ZERO(&chosen);
        int taken = 0;
        for (int cpu = 0; cpu < CPU_SETSIZE && taken < count; ++cpu) {
            if (CPU_ISSET(cpu, &allowed)) {
                CPU_SET(cpu, &chosen);
                ++taken;
            }
        }
        if (taken < count) {
            std::fprintf(stderr, "only %d processors may be used, not %d\n", taken, count);
            std::exit(1);
        }
        if (sched_setaffinity(0, sizeof chosen, &chosen) != 0) {
            std::perror("sched_setaffinity");
            std::exit(1);
        }
        return taken;
    }
    return CPU_COUNT(&allowed);
}

std::string AllowedProcessors()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return "?";
    std::string text;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed))
            continue;
        int last = cpu;
        // Extends a run of neighbours as far as it goes. For 0, 1, 2 and 5, last stops at 2 and
        // gives "0-2"; the scan then resumes at 3 and adds ",5".
        while (last + 1 < CPU_SETSIZE && CPU_ISSET(last + 1, &allowed))
            ++last;
        if (!text.empty())
            text += ',';
        text += std::to_string(cpu);
        if (last > cpu)
            text += '-' + std::to_string(last);
        cpu = last;
    }
    return text;
}

// process.argv needs at least the program name, as argv[0] is what gets spawned. When the spawn
// fails, the Outcome keeps its defaults, so status stays -1.
Outcome Run(const Process& process, bool keepOut, bool toNull)
{
    Outcome outcome;
    int pipeFds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (toNull) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    } else {
        // Close-on-exec keeps the original pipe ends out of the started program. The copy that
        // dup2 makes on descriptor 1 does not carry the flag and stays open there.
        if (pipe2(pipeFds, O_CLOEXEC) != 0) {
            std::perror("pipe");
            std::exit(1);
        }
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    }
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv = Pointers(process.argv);
    std::vector<char*> envp = Pointers(process.env);
    const Clock::time_point start = Clock::now();
    pid_t pid = -1;
    const int failed =
        posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), process.env.empty() ? environ : envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed before the read loop: read reports the end only once
    // no write end is open, so the loop would otherwise never finish.
    if (pipeFds[1] >= 0)
        close(pipeFds[1]);
    if (failed != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(failed));
        if (pipeFds[0] >= 0)
            close(pipeFds[0]);
        return outcome;
    }
    if (pipeFds[0] >= 0) {
        static char buffer[1 << 16];
        for (;;) {
            const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            // Output is read even when it is not kept, since a full pipe would block the child in
            // its write.
            if (keepOut)
                outcome.out.append(buffer, static_cast<std::size_t>(got));
        }
        close(pipeFds[0]);
    }
    int status = 0;
    rusage usage{};
    // wait4 both reaps the child and fills in its resource usage; a signal that interrupts the
    // wait only makes it start again.
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {}
    outcome.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Follows the shell's convention: a process killed by signal 9 gives 137.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.peakKiB = usage.ru_maxrss;
    return outcome;
}

std::vector<std::string> Lines(const std::string& out)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < out.size()) {
        const std::size_t end = out.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(out.substr(start));
            break;
        }
        lines.push_back(out.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

CallCount CountCalls(const Process& process)
{
    CallCount count;
    // mkstemp writes the final name over the X's in this string, so report is afterwards the real
    // path, used for strace, the reading and the unlink.
    std::string report = DefaultParent() + "/dustrel-bench-strace-XXXXXX";
    const int fd = mkstemp(report.data());
    if (fd < 0)
        return count;
    close(fd);
    Process traced = process;
    // strace writes its table to the report file, apart from the program's own output. The "--"
    // stops strace from taking the program's options as its own.
    traced.argv = {"strace", "-f", "-c", "-o", report, "--"};
    traced.argv.insert(traced.argv.end(), process.argv.begin(), process.argv.end());
    const Outcome outcome = Run(traced, false, true);
    std::ifstream in(report);
    std::string line;
    // "% time  seconds  usecs/call  calls  errors syscall": the calls are the
    // fourth column, the name the last; errors may be empty.
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::string> columns;
        for (std::string word; words >> word;)
            columns.push_back(word);
        // Drops the heading, which starts with '%', and the dashed rules. A row without errors has
        // five words and one with errors six, so the name is taken from the back.
        if (columns.size() < 5 || columns[0].empty() || !std::isdigit(static_cast<unsigned char>(columns[0][0])))
            continue;
        const long calls = std::strtol(columns[3].c_str(), nullptr, 10);
        if (columns.back() == "total")
            count.total = calls;
        else
            count.calls.emplace_back(columns.back(), calls);
    }
    unlink(report.c_str());
    std::sort(count.calls.begin(), count.calls.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    // strace passes on the exit code of the traced program, so ok also requires that program to
    // have ended with 0.
    count.ok = outcome.status == 0 && count.total > 0;
    return count;
}

// Divides each count by units: 20 calls over 10 units print as 2.00. The calls come sorted by
// CountCalls, so the first few are the most frequent.
std::string CallsPer(const CallCount& count, double units, std::size_t first)
{
    std::string text;
    for (std::size_t i = 0; i < count.calls.size() && i < first; ++i) {
        char part[64];
        std::snprintf(part, sizeof part, "%s%s %.2f", i ? ", " : "", count.calls[i].first.c_str(),
                      static_cast<double>(count.calls[i].second) / units);
        text += part;
    }
    return text;
}

// Takes a copy because it sorts. An even count averages the middle two: 1, 2, 3, 4 gives 2.5. No
// values give all zeros.
Spread SpreadOf(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

bool AnyMissed()
{
    return missed;
}

void Line(const std::string& what, const std::vector<double>& values, const char* unit, double target, bool judged,
          const std::string& note)
{
    const Spread s = SpreadOf(values);
    // Larger medians lose a decimal: 123.456 prints as 123.5, while 12.344 prints as 12.34. The
    // range uses the same digits as the median.
    const int digits = s.median >= 100 ? 1 : 2;
    char spread[64];
    std::snprintf(spread, sizeof spread, "(%.*f..%.*f)", digits, s.min, digits, s.max);
    std::printf("  %-48s %9.*f %-3s %-17s", what.c_str(), digits, s.median, unit, spread);
    if (target > 0) {
        const bool holds = s.median <= target;
        if (judged)
            missed = missed || !holds;
        std::printf(" target <= %-6g %s", target,
                    !judged ? (holds ? "ok (not judged)" : "over (not judged)") : (holds ? "ok" : "MISSED"));
    }
    if (!note.empty())
        std::printf("  %s", note.c_str());
    std::printf("\n");
}

void FloorLine(const std::string& what, double value, double floor, const std::string& note)
{
    std::printf("  %-48s %9.2f     floor %.2f%s%s\n", what.c_str(), value, floor, note.empty() ? "" : "  ",
                note.c_str());
}

// Pairs stop at the shorter list, and a divisor that is not positive gives 0 instead of a division
// by zero.
std::vector<double> Ratios(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        ratios.push_back(b[i] > 0 ? a[i] / b[i] : 0);
    return ratios;
}

std::vector<double> Ms(const std::vector<double>& seconds)
{
    std::vector<double> ms;
    for (const double s : seconds)
        ms.push_back(s * 1e3);
    return ms;
}

long NumberAfter(int argc, char** argv, int& i)
{
    if (i + 1 >= argc) {
        std::fprintf(stderr, "missing number after %s\n", argv[i]);
        std::exit(1);
    }
    char* end = nullptr;
    // Advancing i here makes the caller's loop skip the value. In the messages below, argv[i - 1]
    // is therefore the option and argv[i] its value.
    const long value = std::strtol(argv[++i], &end, 10);
    // strtol stops at the first character it cannot use, so "12x" leaves end on the x and is
    // refused.
    if (!end || *end) {
        std::fprintf(stderr, "not a number after %s: %s\n", argv[i - 1], argv[i]);
        std::exit(1);
    }
    return value;
}

std::vector<long> NumbersAfter(int argc, char** argv, int& i)
{
    if (i + 1 >= argc) {
        std::fprintf(stderr, "missing numbers after %s\n", argv[i]);
        std::exit(1);
    }
    std::vector<long> values;
    std::istringstream in(argv[++i]);
    for (std::string part; std::getline(in, part, ',');) {
        char* end = nullptr;
        const long value = std::strtol(part.c_str(), &end, 10);
        // Each part must be a whole positive number: "1,4,8" gives three values, while "1,,8" or
        // "0" ends the program.
        if (part.empty() || *end || value <= 0) {
            std::fprintf(stderr, "not a list of numbers after %s: %s\n", argv[i - 1], argv[i]);
            std::exit(1);
        }
        values.push_back(value);
    }
    return values;
}

std::string DefaultParent()
{
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return tmp && *tmp ? tmp : "/tmp";
}

void Usage(const char* program, const char* own)
{
    std::fprintf(stderr, "usage: %s [folder] [--cpus N] [--runs N] [--keep]%s%s\n", program, *own ? " " : "", own);
    std::exit(1);
}

void RemoveTree(const std::string& path)
{
    // rm cannot delete entries from a folder without write and search rights, so the owner's
    // rights are restored first. Neither outcome is checked.
    Run({{"chmod", "-R", "u+rwx", "--", path}, {}}, false, true);
    Run({{"rm", "-rf", "--", path}, {}}, false, true);
}

std::string MakeTempFolder(const std::string& parent, const std::string& prefix)
{
    std::string path = parent + "/" + prefix + "-XXXXXX";
    if (!mkdtemp(path.data())) {
        std::fprintf(stderr, "cannot make a folder in %s: %s\n", parent.c_str(), std::strerror(errno));
        std::exit(1);
    }
    return path;
}

std::vector<std::string> PrivateEnvironment(const std::string& home, const std::string& display)
{
    // Parents come before their subfolders because mkdir makes one level at a time; the parent of
    // home must already exist. Results are ignored, so folders already there are simply reused.
    for (const char* sub : {"", "/.config", "/.local", "/.local/share", "/.local/state", "/.cache", "/runtime"})
        mkdir((home + sub).c_str(), 0700);
    std::vector<std::string> env = {"PATH=/usr/bin:/bin",
                                    "HOME=" + home,
                                    "XDG_CONFIG_HOME=" + home + "/.config",
                                    "XDG_DATA_HOME=" + home + "/.local/share",
                                    "XDG_STATE_HOME=" + home + "/.local/state",
                                    "XDG_CACHE_HOME=" + home + "/.cache",
                                    "XDG_RUNTIME_DIR=" + home + "/runtime",
                                    "LC_ALL=C.UTF-8",
                                    "GIO_USE_VFS=local",
                                    "GIO_USE_VOLUME_MONITOR=unix",
                                    "DBUS_SESSION_BUS_ADDRESS=disabled:"};
    if (display.empty())
        env.push_back("QT_QPA_PLATFORM=offscreen");
    else
        env.push_back("DISPLAY=" + display), env.push_back("QT_QPA_PLATFORM=xcb");
    return env;
}

void ApplyEnvironment(const std::vector<std::string>& env)
{
    for (const std::string& e : env) {
        // Splits at the first '=', so a value may contain more of them. Existing variables are
        // overwritten and those not listed stay. A later Run with an empty env inherits the
        // result.
        const std::size_t eq = e.find('=');
        setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
}

} // namespace benchwhole
