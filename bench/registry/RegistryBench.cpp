// Benchmark of the settings store on a large rule list, each figure the time
// of a whole process that does one thing and ends:
//
//   bench_registry [folder] [--rules N] [--nested N] [--runs N] [--keep]
//
//   read         ReadSettings of a hive of N rules
//   write        WriteSettings of N rules into an empty registry folder
//   read+write   both in one process with one option changed, as a start
//                and a close of the main window do (target: under 100 ms)
//   nested       N keys each inside the one before, made, written, read back
//   Dustrel -a   the real program's log-in sweep with N rules on an empty
//                folder, against the same with no rule
//
// A process that only starts and ends is timed too, as the floor. The runs
// alternate between the figures; each prints its median and min..max of
// wall time (the target's measure) and of processor time. The
// home of the runs goes into a new folder below folder (default $TMPDIR,
// else /tmp) and is removed at the end unless --keep. Exits 1 when the
// read+write target or the log-in sweep's (at most 300 ms with 10,000 rules)
// is missed; bench_startup times the same sweep on a real X server.

#include "main_program/engine/SweepRule.h"
#include "main_program/windows/SettingsStore.h"
#include "platform/registry/Registry.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kTargetMs = 100;
// The whole log-in sweep with 10,000 rules on an empty folder.
constexpr double kSweepTargetMs = 300;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

dustrel::StoredSettings ManyRules(long count, const std::string& folder)
{
    dustrel::StoredSettings settings;
    settings.Confirm = false;
    using dustrel::TFileCompType;
    for (long n = 1; n <= count; ++n)
        settings.Rules.push_back(
            {folder + "/", n % 3 ? "*.tmp" : "*.~*",
             n % 2 ? dustrel::FormatAgeText(TFileCompType::fctGreaterThanOrEqual, 7) : " ",
             n % 5 ? " "
                   : dustrel::FormatSizeText(TFileCompType::fctGreaterThan, 100, dustrel::TSizeUnit::suKBytes, ","),
             dustrel::FormatSubDirText(n % 2 != 0)});
    return settings;
}

// What one child process does; returns its exit code.
int Child(const std::string& what, long count, const std::string& folder)
{
    try {
        if (what == "empty")
            return 0;
        if (what == "read")
            return dustrel::ReadSettings().Rules.size() == static_cast<std::size_t>(count) ? 0 : 2;
        if (what == "write") {
            dustrel::WriteSettings(ManyRules(count, folder), true);
            return 0;
        }
        if (what == "read+write") {
            dustrel::StoredSettings settings = dustrel::ReadSettings();
            settings.Recycle = !settings.Recycle;
            dustrel::WriteSettings(settings, true);
            return settings.Rules.size() == static_cast<std::size_t>(count) ? 0 : 2;
        }
        if (what == "nested") {
            using namespace platform;
            RegistryError error;
            {
                RegistryKey key =
                    RegistryKey::Open(RegistryRoot::CurrentUser, "Software", RegistryAccess::Write, true, error);
                for (long n = 1; n <= count && key.IsOpen(); ++n) {
                    key = key.OpenSubkey("Level" + std::to_string(n), true, error);
                    key.SetStringValue("Depth", std::to_string(n), error);
                }
                if (!key.IsOpen() || !key.Close(error))
                    return 2;
            }
            std::string deepest = "Software";
            for (long n = 1; n <= count; ++n)
                deepest += "\\Level" + std::to_string(n);
            const RegistryKey read =
                RegistryKey::Open(RegistryRoot::CurrentUser, deepest, RegistryAccess::Read, false, error);
            const auto depth = read.QueryValue("Depth");
            return depth && depth->Text == std::to_string(count) ? 0 : 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", what.c_str(), e.what());
        return 2;
    }
    return 3;
}

// The wall time of one whole process; its processor time (user and
// system) goes to cpuMs, which a busy machine stretches less.
double TimeProcess(const std::vector<std::string>& arguments, double* cpuMs = nullptr)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(2);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    const double ms = Ms(Clock::now() - start);
    if (cpuMs)
        *cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
                 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s %s failed (status %d)\n", argv[0], argv.size() > 2 ? argv[2] : "", status);
        std::exit(2);
    }
    return ms;
}

struct Figure {
    std::string name;
    std::function<void()> prepare; // before each run, untimed
    std::vector<std::string> arguments;
    std::vector<double> ms;
    std::vector<double> cpu;
};

void Print(const Figure& figure, const char* note)
{
    const auto [low, high] = std::minmax_element(figure.ms.begin(), figure.ms.end());
    const auto [cpuLow, cpuHigh] = std::minmax_element(figure.cpu.begin(), figure.cpu.end());
    std::printf("  %-26s median %7.1f ms (%.1f..%.1f), processor %6.1f ms (%.1f..%.1f)%s\n", figure.name.c_str(),
                Median(figure.ms), *low, *high, Median(figure.cpu), *cpuLow, *cpuHigh, note);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 5 && std::strcmp(argv[1], "--child") == 0)
        return Child(argv[2], std::atol(argv[3]), argv[4]);

    fs::path base = std::getenv("TMPDIR") ? fs::path(std::getenv("TMPDIR")) : fs::path("/tmp");
    long rules = 10000;
    // The deepest the hive takes: "Software" and 511 levels below it.
    long nested = 511;
    int runs = 11;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--rules" && i + 1 < argc)
            rules = std::atol(argv[++i]);
        else if (argument == "--nested" && i + 1 < argc)
            nested = std::atol(argv[++i]);
        else if (argument == "--runs" && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (argument == "--keep")
            keep = true;
        else if (!argument.starts_with("--"))
            base = argument;
        else {
            std::fprintf(stderr, "usage: %s [folder] [--rules N] [--nested N] [--runs N] [--keep]\n", argv[0]);
            return 2;
        }
    }

    std::string pattern = (base / "dustrel-bench-registry-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 2;
    }
    const fs::path root = pattern;
    const fs::path home = root / "home";
    const fs::path config = home / ".config";
    const std::string empty = (root / "empty").string();
    fs::create_directories(config);
    fs::create_directories(empty);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    fs::create_directories(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const fs::path registry = config / "dustrel/registry";

    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const auto child = [&](const char* what, long count) {
        return std::vector<std::string>{self, "--child", what, std::to_string(count), empty};
    };
    const auto freshRegistry = [&] { fs::remove_all(registry); };
    const auto storedRules = [&](long count) {
        return [&, count] {
            fs::remove_all(registry);
            dustrel::WriteSettings(ManyRules(count, empty), true);
        };
    };

    std::vector<Figure> figures = {
        {"empty process", [] {}, child("empty", 0), {}, {}},
        {"read", storedRules(rules), child("read", rules), {}, {}},
        {"write", freshRegistry, child("write", rules), {}, {}},
        {"read+write", storedRules(rules), child("read+write", rules), {}, {}},
        {"nested", freshRegistry, child("nested", nested), {}, {}},
        {"Dustrel -a, no rule", storedRules(0), {DUSTREL_PROGRAM, "-a"}, {}, {}},
        {"Dustrel -a, " + std::to_string(rules) + " rules", storedRules(rules), {DUSTREL_PROGRAM, "-a"}, {}, {}},
    };
    // One untimed round first: caches warm, every child known to work.
    for (Figure& figure : figures) {
        figure.prepare();
        TimeProcess(figure.arguments);
    }
    for (int run = 0; run < runs; ++run) {
        for (Figure& figure : figures) {
            figure.prepare();
            double cpu = 0;
            figure.ms.push_back(TimeProcess(figure.arguments, &cpu));
            figure.cpu.push_back(cpu);
        }
    }

    std::printf("Settings store, %ld rules, %ld nested keys, %d runs each (whole processes):\n", rules, nested, runs);
    Print(figures[0], "  floor");
    Print(figures[1], "");
    Print(figures[2], "");
    const double both = Median(figures[3].ms);
    const bool met = both < kTargetMs;
    char note[192];
    std::snprintf(note, sizeof note, "  target < %.0f ms: %s", kTargetMs, met ? "met" : "MISSED");
    Print(figures[3], note);
    Print(figures[4], "");
    Print(figures[5], "");
    // The log-in sweep's target holds for up to 10,000 rules.
    const double sweep = Median(figures[6].ms);
    const bool sweepMet = rules > 10000 || sweep <= kSweepTargetMs;
    std::snprintf(note, sizeof note, "  %+.1f ms for the rules; target <= %.0f ms%s: %s", sweep - Median(figures[5].ms),
                  kSweepTargetMs, rules > 10000 ? " (for 10,000 rules, not judged)" : "",
                  sweep <= kSweepTargetMs ? "met" : "MISSED");
    Print(figures[6], note);

    if (!keep)
        fs::remove_all(root);
    return met && sweepMet ? 0 : 1;
}
