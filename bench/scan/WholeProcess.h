#pragma once
// What the whole-process benchmarks share: running a program as a process
// of its own and timing it from its spawn to its reaping, counting its
// system calls under strace, pinning the benchmark (and so every program it
// starts) to a number of processors, and printing a figure with its median,
// its min..max and its target.

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace benchwhole {

// --- Processors ----------------------------------------------------------------

// Pins this process, and so every process it starts, to the first count
// processors it may run on now (count <= 0: leaves the set as it is; taskset
// around the benchmark does the same). Returns the processors then allowed.
int PinToProcessors(int count);
// The processors allowed now, as taskset -c would write them.
std::string AllowedProcessors();

// --- Processes -------------------------------------------------------------------

struct Process {
    std::vector<std::string> argv;
    // The whole environment of the process; empty: this process's own.
    std::vector<std::string> env;
};

struct Outcome {
    double seconds = 0; // from the spawn to the reaping
    int status = -1;    // the exit code, or 128 + the signal
    std::string out;    // standard output, when asked for
    long peakKiB = 0;   // the kernel's account of its peak resident size
};

// Runs the process with standard error on /dev/null and standard output
// into a pipe that is read as the process writes (kept when keepOut, else
// only counted into lines), or on /dev/null when toNull.
Outcome Run(const Process& process, bool keepOut, bool toNull = false);

// The lines of a program's output, each record ended by '\n'.
std::vector<std::string> Lines(const std::string& out);

// --- System calls ----------------------------------------------------------------

struct CallCount {
    bool ok = false;
    long total = 0;
    std::vector<std::pair<std::string, long>> calls; // most first
};

// One run of the process under strace -c -f (children included).
CallCount CountCalls(const Process& process);

// "openat 2.00, close 2.00, statx 1.00, ..." per unit, the first few.
std::string CallsPer(const CallCount& count, double units, std::size_t first = 6);

// --- Figures ----------------------------------------------------------------------

struct Spread {
    double median = 0;
    double min = 0;
    double max = 0;
};
Spread SpreadOf(std::vector<double> values);

// Whether any judged figure has missed its target so far.
bool AnyMissed();

// One line: the figure's median (min..max) in unit, and, when target > 0,
// "target <= target" with ok or MISSED (which counts for AnyMissed when
// judged; an unjudged target is printed as "(not judged)").
void Line(const std::string& what, const std::vector<double>& values, const char* unit, double target = 0,
          bool judged = true, const std::string& note = {});

// A figure given once, beside a floor it is compared with.
void FloorLine(const std::string& what, double value, double floor, const std::string& note = {});

// The ratio pair by pair: a[i] / b[i].
std::vector<double> Ratios(const std::vector<double>& a, const std::vector<double>& b);

// Milliseconds of each run.
std::vector<double> Ms(const std::vector<double>& seconds);

// One round of a pair, back to back, the first alternating with `turn` so
// that neither always runs on the other's warm cache: the seconds of a and
// of b, each a callable giving the seconds of one run.
template <class RunA, class RunB>
std::pair<double, double> InTurn(int turn, RunA&& a, RunB&& b)
{
    if (turn % 2 == 0) {
        const double ta = a();
        return {ta, b()};
    }
    const double tb = b();
    return {a(), tb};
}

// The command line shared by the whole-process benchmarks:
//   [folder] [--cpus N] [--runs N] [--keep] and the benchmark's own options,
// which `own` is given (with the argument index, to take a value after it)
// and answers true when it took the argument.
struct CommonOptions {
    std::string parent; // default $TMPDIR, else /tmp
    int cpus = 0;
    int runs = 7;
    bool keep = false;
};
// A number after argv[i] (i advanced), or the end of the program with a message.
long NumberAfter(int argc, char** argv, int& i);
// Comma-separated numbers after argv[i].
std::vector<long> NumbersAfter(int argc, char** argv, int& i);
std::string DefaultParent();
[[noreturn]] void Usage(const char* program, const char* own);

template <typename Own>
CommonOptions ParseCommon(int argc, char** argv, int runs, const char* usage, Own own)
{
    CommonOptions options;
    options.parent = DefaultParent();
    options.runs = runs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--cpus")
            options.cpus = static_cast<int>(NumberAfter(argc, argv, i));
        else if (arg == "--runs")
            options.runs = static_cast<int>(std::max(1L, NumberAfter(argc, argv, i)));
        else if (arg == "--keep")
            options.keep = true;
        else if (own(arg, i))
            continue;
        else if (!arg.starts_with("--"))
            options.parent = arg;
        else
            Usage(argv[0], usage);
    }
    return options;
}

// Removes a folder tree (rm -rf), write rights first.
void RemoveTree(const std::string& path);

// A new folder below parent named prefix-XXXXXX; ends the program when it
// cannot be made.
std::string MakeTempFolder(const std::string& parent, const std::string& prefix);

// The environment of a program run with a private home below home: HOME and
// the XDG folders, PATH, C.UTF-8, and the local GIO without a session bus.
std::vector<std::string> PrivateEnvironment(const std::string& home, const std::string& display = {});
// Sets those variables in this process too (for the settings writer).
void ApplyEnvironment(const std::vector<std::string>& env);

} // namespace benchwhole
