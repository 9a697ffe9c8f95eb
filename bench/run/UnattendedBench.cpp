// Benchmark of what a user waits for at log-in: the whole `Dustrel -a`
// process (start, sweep, deletion, settings saved, end), offscreen, on the
// scan benchmark's generated tree, against peers that delete the same files:
//
//   for good:       bfs ... -delete, find ... -delete, and a floor walker of
//                   our own (getdents64, d_type, fstatat on matches only,
//                   unlinkat; nothing allocated per entry)
//   into the trash: gio trash with every matching path, as many to a
//                   command as xargs would put (libglib2.0-bin)
//
//   bench_unattended [folder] [--files N] [--folders N] [--runs N] [--keep]
//
// Every contender runs as a process of its own, timed from its start to its
// end, in alternating order; after each run the deleted files are made
// again (untimed) and the run is judged: exactly the expected files must be
// gone. Prints the median and min..max of each, and the ratios of medians.
// Exit status: 2 when a contender deleted other files than expected, 3 when
// a target is missed (Dustrel for good at most 1.5 x bfs; into the trash at
// most 1.0 x gio trash).
//
// The floor walker is a program of its own (bench_floor_delete DIR CUTOFF),
// linked to nothing, so its start costs what a small tool's start costs.

#include "bench/scan/BenchTree.h"
#include "main_program/engine/SweepRule.h"
#include "main_program/windows/SettingsStore.h"

#include <QApplication>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Expected {
    std::string path;
    off_t size;
    std::time_t mtime;
    mode_t mode;
};

void Collect(const std::string& folder, std::time_t cutoff, std::vector<Expected>& out, long& files)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> subs;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat st {};
        if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            if (name != "." && name != "..")
                subs.push_back(name);
            continue;
        }
        if (!S_ISREG(st.st_mode))
            continue;
        ++files;
        if (folder.find("/.", 0) == std::string::npos && benchtree::EndsWithTmp(name.c_str(), name.size())
            && benchtree::DeletableByRule(st, cutoff))
            out.push_back({folder + "/" + name, st.st_size, st.st_mtim.tv_sec, st.st_mode & 07777});
    }
    closedir(dir);
    for (const std::string& sub : subs) {
        // Files in a hidden folder belong to nobody's rule but count.
        if (sub[0] == '.') {
            std::vector<Expected> ignored;
            Collect(folder + "/" + sub, 0, ignored, files);
        } else {
            Collect(folder + "/" + sub, cutoff, out, files);
        }
    }
}

long CountFiles(const std::string& folder)
{
    std::vector<Expected> ignored;
    long files = 0;
    Collect(folder, 0, ignored, files);
    return files;
}

// Runs a program and waits; the seconds from spawn to its end.
double RunTimed(const std::vector<std::string>& argv, const std::vector<std::string>& env, int& status);

// Runs the commands one after another, as xargs would; the seconds of all,
// and the first status that is not 0.
double RunAllTimed(const std::vector<std::vector<std::string>>& commands, const std::vector<std::string>& env,
                   int& status)
{
    double seconds = 0;
    status = 0;
    for (const std::vector<std::string>& argv : commands) {
        int one = 0;
        seconds += RunTimed(argv, env, one);
        if (status == 0)
            status = one;
    }
    return seconds;
}

double RunTimed(const std::vector<std::string>& argv, const std::vector<std::string>& env, int& status)
{
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        status = -1;
        return 0;
    }
    waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return seconds;
}

struct Contender {
    std::string name;
    bool intoTrash;
    bool deletes;
    // The commands, run one after another.
    std::function<std::vector<std::vector<std::string>>()> commands;
    std::vector<double> seconds;
    bool wrong = false;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void RemoveTree(const std::string& path)
{
    int status = 0;
    RunTimed({"rm", "-rf", "--", path}, {"PATH=/usr/bin:/bin"}, status);
}

} // namespace

int main(int argc, char** argv)
{
    const benchtree::Options options = benchtree::ParseOptions(argc, argv, 5);
    const int runs = options.runs;
    const bool keep = options.keep;
    std::string root = options.parent + "/dustrel-unattended-bench-XXXXXX";
    if (!mkdtemp(root.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string tree = root + "/tree";
    const std::string home = root + "/home";
    const std::string config = home + "/.config";
    const std::string data = home + "/.local/share";
    const std::string runtime = root + "/runtime";
    for (const std::string& folder : {home, home + "/.local", config, data, runtime})
        mkdir(folder.c_str(), 0700);
    long entries = 0;
    benchtree::MakeTree(tree, options.shape, entries);

    // "Older than 30 days": before the local midnight 30 days ago, as the
    // sweep and find's -daystart -mtime +30 read it.
    const std::time_t cutoff = benchtree::LocalMidnight(-30);
    std::vector<Expected> expected;
    long files = 0;
    Collect(tree, cutoff, expected, files);
    std::printf("tree: %ld entries, %ld files; %zu deletable matches (writable, not in hidden folders)\n", entries,
                files, expected.size());

    const std::vector<std::string> env = {"PATH=/usr/bin:/bin",
                                          "HOME=" + home,
                                          "XDG_CONFIG_HOME=" + config,
                                          "XDG_DATA_HOME=" + data,
                                          "XDG_CACHE_HOME=" + home + "/.cache",
                                          "XDG_RUNTIME_DIR=" + runtime,
                                          "QT_QPA_PLATFORM=offscreen",
                                          "LC_ALL=C.UTF-8",
                                          "GIO_USE_VFS=local",
                                          "GIO_USE_VOLUME_MONITOR=unix"};
    for (const std::string& e : env) {
        const std::size_t eq = e.find('=');
        setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const auto writeSettings = [&](bool recycle, bool withRule) {
        dustrel::StoredSettings stored;
        stored.Confirm = false;
        stored.Recycle = recycle;
        if (withRule)
            stored.Rules = {
                {tree, "*.tmp", dustrel::FormatAgeText(dustrel::TFileCompType::fctGreaterThan, 30),
                 dustrel::FormatSizeText(dustrel::TFileCompType::fctLessThan, 1000, dustrel::TSizeUnit::suBytes),
                 "Yes"}};
        dustrel::WriteSettings(stored, true);
    };

    const std::vector<std::string> expression = {"-daystart", "-mindepth", "1",      "-type",  "f",      "-iname",
                                                 "*.tmp",     "-size",     "-1000c", "-mtime", "+30",    "-perm",
                                                 "-u+w",      "-not",      "-path",  "*/.*/*", "-delete"};
    std::vector<Contender> contenders;
    contenders.push_back({"Dustrel -a, no rule (start, end)",
                          false,
                          false,
                          [] {
                              return std::vector<std::vector<std::string>>{{DUSTREL_PROGRAM, "-a"}};
                          },
                          {}});
    contenders.push_back({"Dustrel -a, for good",
                          false,
                          true,
                          [] {
                              return std::vector<std::vector<std::string>>{{DUSTREL_PROGRAM, "-a"}};
                          },
                          {}});
    contenders.push_back({"bfs -delete",
                          false,
                          true,
                          [&] {
                              std::vector<std::string> a = {"bfs", tree};
                              a.insert(a.end(), expression.begin(), expression.end());
                              return std::vector<std::vector<std::string>>{a};
                          },
                          {}});
    contenders.push_back({"find -delete",
                          false,
                          true,
                          [&] {
                              std::vector<std::string> a = {"find", tree};
                              a.insert(a.end(), expression.begin(), expression.end());
                              return std::vector<std::vector<std::string>>{a};
                          },
                          {}});
    contenders.push_back(
        {"floor walker",
         false,
         true,
         [&] {
             return std::vector<std::vector<std::string>>{{FLOOR_PROGRAM, tree, std::to_string(cutoff)}};
         },
         {}});
    contenders.push_back({"Dustrel -a, into the trash",
                          true,
                          true,
                          [] {
                              return std::vector<std::vector<std::string>>{{DUSTREL_PROGRAM, "-a"}};
                          },
                          {}});
    contenders.push_back({"gio trash",
                          true,
                          true,
                          [&] {
                              // As xargs would: the command line has room for
                              // some 100,000 paths at most.
                              std::vector<std::vector<std::string>> all;
                              std::size_t bytes = 0;
                              for (const Expected& file : expected) {
                                  if (all.empty() || bytes > 256 * 1024) {
                                      all.push_back({"gio", "trash"});
                                      bytes = 0;
                                  }
                                  all.back().push_back(file.path);
                                  bytes += file.path.size() + 1;
                              }
                              return all;
                          },
                          {}});

    // Puts the deleted files back and empties the trash; false when a file
    // was not deleted, or some other file was.
    const long filesBefore = files;
    const auto judgeAndRestore = [&](bool deletes) {
        bool right = true;
        for (const Expected& file : expected) {
            if (!deletes) {
                struct stat st {};
                right = right && lstat(file.path.c_str(), &st) == 0;
                continue;
            }
            const int fd = open(file.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, file.mode);
            if (fd < 0) {
                right = false;
                continue;
            }
            if (ftruncate(fd, file.size) != 0)
                right = false;
            const timespec times[2] = {{file.mtime, 0}, {file.mtime, 0}};
            futimens(fd, times);
            fchmod(fd, file.mode);
            close(fd);
        }
        RemoveTree(data + "/Trash");
        return right && CountFiles(tree) == filesBefore;
    };

    // Once each, to warm the caches and to see that each deletes the right files.
    // Then a new order each run, so that none always follows another.
    bool wrong = false;
    std::vector<std::size_t> order(contenders.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    std::mt19937 shuffle(7);
    for (int run = 0; run <= runs; ++run) {
        if (run > 0)
            std::shuffle(order.begin(), order.end(), shuffle);
        for (const std::size_t k : order) {
            Contender& contender = contenders[k];
            writeSettings(contender.intoTrash, contender.deletes);
            int status = 0;
            const double seconds = RunAllTimed(contender.commands(), env, status);
            const bool right = judgeAndRestore(contender.deletes) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            if (!right) {
                contender.wrong = true;
                wrong = true;
            }
            if (run > 0)
                contender.seconds.push_back(seconds);
        }
    }

    const auto median = [&](std::size_t i) { return Median(contenders[i].seconds); };
    std::printf("\nwhole processes, %d alternating warm runs each, %zu files deleted a run\n", runs, expected.size());
    std::printf("%-30s %10s %20s %10s  %s\n", "program", "median ms", "min..max ms", "us/file", "");
    for (const Contender& contender : contenders) {
        const auto [lo, hi] = std::minmax_element(contender.seconds.begin(), contender.seconds.end());
        const double m = Median(contender.seconds);
        char spread[64];
        std::snprintf(spread, sizeof spread, "%.0f..%.0f", *lo * 1e3, *hi * 1e3);
        std::printf("%-30s %10.1f %20s %10.2f  %s\n", contender.name.c_str(), m * 1e3, spread,
                    m * 1e6 / static_cast<double>(std::max<std::size_t>(1, expected.size())),
                    contender.wrong ? "WRONG FILES" : "");
    }
    // The ratio of medians, and its spread: the slowest and fastest run of
    // one against the other's median.
    const auto ratio = [&](std::size_t a, std::size_t b, double target, const char* what) {
        const auto [lo, hi] = std::minmax_element(contenders[a].seconds.begin(), contenders[a].seconds.end());
        const double r = median(a) / median(b);
        std::printf("%-44s %5.2f x (%.2f..%.2f)", what, r, *lo / median(b), *hi / median(b));
        if (target > 0)
            std::printf("  target <= %.2f%s", target, r > target ? "  MISSED" : "");
        std::printf("\n");
        return target <= 0 || r <= target;
    };
    std::printf("\nratios of medians (the run-to-run range against the other's median)\n");
    bool met = ratio(1, 2, 1.5, "Dustrel -a for good / bfs -delete");
    ratio(1, 3, 0, "Dustrel -a for good / find -delete");
    ratio(1, 4, 0, "Dustrel -a for good / floor walker");
    ratio(2, 4, 0, "bfs -delete / floor walker");
    met = ratio(5, 6, 1.0, "Dustrel -a into the trash / gio trash") && met;

    if (!keep)
        RemoveTree(root);
    else
        std::printf("kept %s\n", root.c_str());
    return wrong ? 2 : met ? 0 : 3;
}
