// Benchmark of TFileScan inside this process on a generated tree, against a
// floor walker in this process too that does the least any walk must do;
// find, bfs and fd with the same tests check that every walk finds the same
// files and are timed as whole processes, shown without a ratio: a scan in
// a running process and a whole process are not the same work. The
// whole-process ratios against the peers are bench_list's.
//
//   bench_scan [folder] [--files N] [--folders N] [--runs N] [--keep]
//
// The tree goes into a new folder below folder (default $TMPDIR, else /tmp)
// and is removed at the end unless --keep. Every program must find the same
// set of files; the medians of alternating warm runs are printed, those in
// this process with their ratio to the floor walker.

#include "bench/scan/BenchTree.h"
#include "main_program/engine/Tscnfile.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <malloc.h>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "bench_scan: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(1);
}

std::string LocalMidnightText(int daysFromToday)
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    parts.tm_mday += daysFromToday;
    parts.tm_hour = parts.tm_min = parts.tm_sec = 0;
    parts.tm_isdst = -1;
    const std::time_t t = std::mktime(&parts);
    localtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

// Runs a program and returns its standard output as lines.
std::vector<std::string> RunTool(const std::vector<std::string>& argv, bool& ok)
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        Fail("pipe");
    const pid_t child = fork();
    if (child < 0)
        Fail("fork");
    if (child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(pipeFds[1]);
    std::string out;
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        out.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < out.size()) {
        const std::size_t end = out.find('\n', start);
        lines.push_back(out.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// The floor: each folder read once through getdents64 on its descriptor,
// types from d_type, openat and fstatat relative to the folder, a stat only
// for names that match. Depth-first with an explicit stack. Nothing is
// allocated per entry: the folder path, the pending subfolder names and the
// found paths live in buffers that only grow.
struct FloorWalker {
    std::time_t cutoff = 0; // last-write before this
    // The found paths, each followed by a NUL; turned into lines only when
    // asked, after the walk.
    std::string found;
    long count = 0;

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (std::size_t at = 0; at < found.size();) {
            const std::size_t end = found.find('\0', at);
            lines.emplace_back(found, at, end - at);
            at = end + 1;
        }
        return lines;
    }

    void Walk(const std::string& root)
    {
        struct Folder {
            int fd;
            std::size_t pathLength; // of the folder's path in path, with its "/"
            std::size_t namesBegin; // its subfolders' names in names
            std::size_t namesEnd;
            std::size_t next; // the next of them to enter
        };
        std::vector<Folder> stack;
        stack.reserve(64);
        std::string path = root + "/";
        std::string names; // NUL-separated
        static char buffer[64 * 1024];
        const auto read = [&](int fd) {
            Folder folder{fd, path.size(), names.size(), 0, 0};
            for (;;) {
                const long got = getdents64(fd, buffer, sizeof buffer);
                if (got <= 0)
                    break;
                for (long pos = 0; pos < got;) {
                    auto* entry = reinterpret_cast<dirent64*>(buffer + pos);
                    pos += entry->d_reclen;
                    const char* name = entry->d_name;
                    const std::size_t length = std::strlen(name);
                    if (entry->d_type == DT_DIR) {
                        if (name[0] != '.')
                            names.append(name, length + 1);
                        continue;
                    }
                    if (entry->d_type != DT_REG || !benchtree::EndsWithTmp(name, length))
                        continue;
                    struct stat st {};
                    if (fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                        continue;
                    if (S_ISREG(st.st_mode) && st.st_size < 1000 && st.st_mtim.tv_sec < cutoff) {
                        found.append(path).append(name, length + 1);
                        ++count;
                    }
                }
            }
            folder.namesEnd = names.size();
            folder.next = folder.namesBegin;
            stack.push_back(folder);
        };
        const int rootFd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (rootFd < 0)
            return;
        read(rootFd);
        while (!stack.empty()) {
            Folder& top = stack.back();
            if (top.next >= top.namesEnd) {
                close(top.fd);
                names.resize(top.namesBegin);
                stack.pop_back();
                continue;
            }
            const char* name = names.c_str() + top.next;
            const std::size_t length = std::strlen(name);
            top.next += length + 1;
            const int fd = openat(top.fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0)
                continue;
            path.resize(top.pathLength);
            path.append(name, length).push_back('/');
            read(fd);
        }
    }
};

void SpinFor(std::chrono::nanoseconds cost)
{
    const Clock::time_point until = Clock::now() + cost;
    while (Clock::now() < until) {}
}

// The label the sweep's progress dialog gives: it keeps the bytes.
class CopyingLabel : public dustrel::InfoLabel {
public:
    void ShowEntry(std::string_view folder, std::string_view name) override
    {
        folder_.assign(folder);
        name_.assign(name);
    }

private:
    std::string folder_;
    std::string name_;
};

struct Contender {
    std::string name;
    std::function<std::vector<std::string>(bool&)> run;
    std::vector<double> seconds;
    std::string note;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    const benchtree::Options options = benchtree::ParseOptions(argc, argv, 7);

    std::string root = options.parent + "/dustrel-bench-XXXXXX";
    if (!mkdtemp(root.data()))
        Fail("mkdtemp in " + options.parent);
    const std::string tree = root + "/tree";
    std::printf("generating in %s ...\n", tree.c_str());
    const Clock::time_point made = Clock::now();
    long entries = 0;
    const long expected = benchtree::MakeTree(tree, options.shape, entries);
    std::printf("generated in %.1f s\n", std::chrono::duration<double>(Clock::now() - made).count());

    // The rule: "*.tmp", size < 1000 bytes, age > 30 days, subfolders, with
    // the main window's attribute kinds (hidden files count).
    const std::time_t cutoff = benchtree::LocalMidnight(-30);

    const auto scanWith = [&](dustrel::ThrottledPump pump, dustrel::InfoLabel* label) {
        return [&tree, pump, label](bool& ok) {
            dustrel::TFileScan scan;
            scan.FileType = {dustrel::TFileAttr::ftReadOnly, dustrel::TFileAttr::ftHidden,
                             dustrel::TFileAttr::ftArchive, dustrel::TFileAttr::ftNormal};
            scan.Directory = tree;
            scan.FileSpecs = "*.tmp";
            scan.IncSubDir = true;
            scan.FileSizeComp = dustrel::TFileCompType::fctLessThan;
            scan.FileSize = 1000;
            scan.FileAgeComp = dustrel::TFileCompType::fctGreaterThan;
            scan.FileAge = 30;
            scan.CurrInfoLabel = label;
            scan.Pump = pump;
            scan.SetStartScan(true);
            ok = true;
            return std::move(scan.FileList);
        };
    };
    CopyingLabel label;
    const dustrel::ThrottledPump idlePump([] { SpinFor(std::chrono::nanoseconds(1500)); });

    std::vector<Contender> contenders;
    // The found paths become lines only for the check that all agree, not
    // in the timed runs.
    bool floorLines = true;
    contenders.push_back({"floor walker",
                          [&](bool& ok) {
                              FloorWalker walker;
                              walker.cutoff = cutoff;
                              walker.Walk(tree);
                              ok = true;
                              return floorLines ? walker.Lines() : std::vector<std::string>{};
                          },
                          {},
                          "getdents64, d_type, openat/fstatat, stat on match only, no allocation per entry"});
    contenders.push_back({"TFileScan, no-op pump", scanWith(dustrel::ThrottledPump(), nullptr), {}, ""});
    contenders.push_back({"TFileScan, 1.5 us pump + label",
                          scanWith(idlePump, &label),
                          {},
                          "pump costs an idle processEvents(), throttled; label copies each entry"});
    const std::string days = "+30";
    contenders.push_back({"find",
                          [&](bool& ok) {
                              return RunTool({"find",  tree,    "-daystart", "-mindepth", "1",     "-type", "d",
                                              "-name", ".*",    "-prune",    "-o",        "-type", "f",     "-iname",
                                              "*.tmp", "-size", "-1000c",    "-mtime",    days,    "-print"},
                                             ok);
                          },
                          {},
                          "-daystart -mtime +30: 24-hour steps from tomorrow's midnight"});
    contenders.push_back({"bfs",
                          [&](bool& ok) {
                              return RunTool({"bfs",   tree,    "-daystart", "-mindepth", "1",     "-type", "d",
                                              "-name", ".*",    "-prune",    "-o",        "-type", "f",     "-iname",
                                              "*.tmp", "-size", "-1000c",    "-mtime",    days,    "-print"},
                                             ok);
                          },
                          {},
                          "same expression as find; breadth-first"});
    const std::string before = LocalMidnightText(-30);
    for (const char* threads : {"1", "0"}) {
        std::vector<std::string> args = {"fdfind",  "--hidden", "--no-ignore",      "--exclude", ".*/",
                                         "--type",  "f",        "--ignore-case",    "--glob",    "*.tmp",
                                         "--size",  "-999b",    "--changed-before", before,      "--absolute-path",
                                         "--color", "never",    "--search-path",    tree};
        if (std::string(threads) == "1") {
            args.insert(args.begin() + 1, {"--threads", "1"});
        }
        contenders.push_back({std::string("fd") + (std::string(threads) == "1" ? " -j1" : " (all threads)"),
                              [args](bool& ok) { return RunTool(args, ok); },
                              {},
                              "--changed-before the local midnight 30 days ago; --size -999b is <= 999"});
    }

    // Once each to warm the cache and to check the results agree.
    std::set<std::string> reference;
    bool mismatch = false;
    for (Contender& contender : contenders) {
        bool ok = false;
        const std::vector<std::string> found = contender.run(ok);
        std::set<std::string> set(found.begin(), found.end());
        if (contender.name == "floor walker")
            reference = set;
        if (!ok || set != reference || static_cast<long>(set.size()) != expected) {
            std::printf("MISMATCH: %s found %zu (expected %ld)%s\n", contender.name.c_str(), set.size(), expected,
                        ok ? "" : ", exit status not 0");
            mismatch = true;
        }
    }

    // Memory of a scan: what is still allocated while FileList is alive,
    // against the bytes of the lines themselves.
    {
        const std::size_t heapBefore = mallinfo2().uordblks;
        bool ok = false;
        std::vector<std::string> lines = scanWith(dustrel::ThrottledPump(), nullptr)(ok);
        const std::size_t heapAfter = mallinfo2().uordblks;
        std::size_t bytes = 0;
        for (const std::string& line : lines)
            bytes += line.size() + 1;
        std::printf("memory: %zu lines of %zu bytes; heap held after the scan %zu bytes\n", lines.size(), bytes,
                    heapAfter - heapBefore);
    }

    floorLines = false;
    // A new order each run, so that no contender always follows another (a
    // rotation keeps each one's predecessor: the floor would always come
    // after fd's threads).
    std::vector<std::size_t> order(contenders.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    std::mt19937 shuffle(7);
    for (int run = 0; run < options.runs; ++run) {
        std::shuffle(order.begin(), order.end(), shuffle);
        for (const std::size_t k : order) {
            Contender& contender = contenders[k];
            bool ok = false;
            const Clock::time_point start = Clock::now();
            const std::vector<std::string> found = contender.run(ok);
            contender.seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        }
    }

    const double floor = Median(contenders[0].seconds);
    std::printf("\nmedian and min..max of %d warm runs in shuffled order\n", options.runs);
    std::printf("%-34s %9s %13s %8s %8s  %s\n", "program", "ms", "min..max", "us/entry", "x floor", "note");
    for (std::size_t k = 0; k < contenders.size(); ++k) {
        const Contender& contender = contenders[k];
        const double median = Median(contender.seconds);
        const auto [lo, hi] = std::minmax_element(contender.seconds.begin(), contender.seconds.end());
        char spread[32];
        std::snprintf(spread, sizeof spread, "%.0f..%.0f", *lo * 1e3, *hi * 1e3);
        char ratio[16] = "-";
        // The first three run in this process; the rest are whole processes.
        if (k < 3)
            std::snprintf(ratio, sizeof ratio, "%.2f", median / floor);
        std::printf("%-34s %9.1f %13s %8.3f %8s  %s%s\n", contender.name.c_str(), median * 1e3, spread,
                    median * 1e6 / static_cast<double>(entries), ratio, k < 3 ? "" : "whole process; ",
                    contender.note.c_str());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident size of this process: %ld KiB\n", usage.ru_maxrss);

    if (!options.keep) {
        bool ok = false;
        RunTool({"rm", "-rf", "--", root}, ok);
    } else {
        std::printf("kept %s\n", tree.c_str());
    }
    return mismatch ? 2 : 0;
}
