// Benchmark of large results, start-up and exit, each figure beside its
// target, with the median and min..max of the runs:
//
//   bench_large [folder] [--rows N] [--memory-rows N,N,...] [--folders N]
//               [--cpus N] [--runs N] [--keep]
//
//   - memory: the whole process's peak (VmHWM) just before a real sweep
//     through the main window and just after its rows are listed, and the
//     growth a row, at each of the --memory-rows sizes (100,000 and
//     1,000,000 by default; the target holds at 1,000,000 and more), and
//     the heap that the rows hold, a row; and the whole process's peak of
//     `Dustrel --list` over the same files, which holds no rows (at most
//     100 MiB, whatever their number);
//   - views: each view style, a sort by each column, select-all and a scroll
//     on N rows (200,000 by default), from the command to the view painted
//     again, and the whole process's peak after them;
//   - start-up phases of a process that builds the program's windows (to
//     main, the application object, the windows, the first show, the first
//     paint; the start-up target against a bare window is bench_startup's,
//     whole processes under Xvfb);
//   - exit: from the main window's close to the process reaped.
//
// Every run is a process of its own (this program, started again with
// --child). HOME and the XDG folders point into the benchmark's own
// temporary folder; the tree goes below folder (default $TMPDIR, else /tmp)
// and is removed at the end unless --keep. The windows are offscreen unless
// QT_QPA_PLATFORM says otherwise. Exits with 1 when a target is missed.

#include "bench/scan/WholeProcess.h"
#include "main_program/windows/EarlyStart.h"
#include "main_program/windows/MainSweepWindow.h"
#include "main_program/windows/Program.h"
#include "main_program/windows/main.h"

#include "platform/gui/ErrorDisplay.h"
#include "platform/gui/FlatButton.h"
#include "platform/gui/ItemListView.h"
#include "platform/integrity/ProgramIntegrity.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kReportFd = 3;

double NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void Report(const std::string& key, double value)
{
    char line[256];
    const int n = std::snprintf(line, sizeof line, "%s %.6f\n", key.c_str(), value);
    if (n > 0 && write(kReportFd, line, static_cast<std::size_t>(n)) < 0)
        std::_Exit(3);
}

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "bench_large: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(2);
}

// --- The child processes ------------------------------------------------------

// Calls `then` once, at the first paint of the widget.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* widget, std::function<void()> then) : then_(std::move(then))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && then_) {
            auto then = std::move(then_);
            then_ = nullptr;
            QTimer::singleShot(0, this, then);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> then_;
};

// From a command to its view painted again.
double Latency(platform::ItemListView& list, const std::function<void()>& command)
{
    const double start = NowMs();
    command();
    QCoreApplication::processEvents();
    list.currentView()->viewport()->repaint();
    return NowMs() - start;
}

std::size_t HeapInUse()
{
    return mallinfo2().uordblks + mallinfo2().hblkhd;
}

// The whole process's peak resident size so far, in KiB.
double PeakKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr);
    return 0;
}

void MeasureRows(dustrel::TForm1& form, bool views)
{
    platform::ItemListView& list = *form.ListView;
    QCoreApplication::processEvents();
    const std::size_t before = HeapInUse();
    Report("peak_before_kib", PeakKiB());
    const double start = NowMs();
    form.SpeedButton3Click();
    Report("sweep_ms", NowMs() - start);
    QCoreApplication::processEvents();
    list.currentView()->viewport()->repaint();
    Report("peak_after_kib", PeakKiB());
    const int rows = list.model()->RowCount();
    Report("rows", rows);
    Report("heap_per_row", rows ? static_cast<double>(HeapInUse() - before) / rows : 0);
    double pathBytes = 0;
    for (int i = 0; i < rows; ++i)
        pathBytes += static_cast<double>(dustrel::ResultsOf(list).ResultPath(i).size());
    Report("path_bytes_per_row", rows ? pathBytes / rows : 0);
    if (!views)
        return;

    const std::pair<const char*, platform::FlatButton * dustrel::TForm1::*> styles[] = {
        {"view_large_icons", &dustrel::TForm1::EBLargeIcons},
        {"view_small_icons", &dustrel::TForm1::EBSmallIcons},
        {"view_list", &dustrel::TForm1::EBList},
        {"view_details", &dustrel::TForm1::EBDetails},
    };
    for (const auto& [name, button] : styles)
        Report(name, Latency(list, [&form, button = button] { (form.*button)->click(); }));
    for (int column = 0; column < list.model()->columnCount(); ++column) {
        const std::string name = "sort_column_" + std::to_string(column);
        Report(name, Latency(list, [&list, column] { list.model()->ColumnClicked(column); }));
        Report(name + "_again", Latency(list, [&list, column] { list.model()->ColumnClicked(column); }));
    }
    Report("select_all", Latency(list, [&list] { list.SelectAll(); }));
    Report("scroll_to_end", Latency(list, [&list] {
               QScrollBar* bar = list.currentView()->verticalScrollBar();
               bar->setValue(bar->maximum());
           }));
    Report("sort_all_selected", Latency(list, [&list] { list.model()->ColumnClicked(2); }));
}

// The program's windows are started as the program starts them (its entry
// point and RunProgram), with no arguments and the program file's own check
// on the program file.
int RunChild(int argc, char** argv, const std::string& kind)
{
    Report("main", NowMs());
    const std::string program = (fs::path(argv[0]).parent_path() / "Dustrel").string();
    dustrel::EarlyStart early([program] { return platform::VerifyProgramFile(program); });
    platform::Application programApp(argc, argv);
    Report("application", NowMs());
    dustrel::SetUpApplication(early);
    auto forms = std::make_unique<dustrel::ProgramForms>(dustrel::StartUpOptionsOf({program}, early));
    QWidget* window = &forms->Form1();
    Report("built", NowMs());
    const auto closeWindow = [window] {
        window->close();
        Report("closed", NowMs());
    };
    FirstPaint painted(window, [&] {
        Report("shown", NowMs());
        if (kind == "rows" || kind == "memory")
            MeasureRows(forms->Form1(), kind == "rows");
        closeWindow();
    });
    if (forms->Form1().ShowMainWindow() == dustrel::StartOutcome::EndProgram)
        return 1;
    Report("show_asked", NowMs());
    return QApplication::exec();
}

// --- The parent -------------------------------------------------------------

struct ChildRun {
    std::map<std::string, double> figures;
    double startedMs = 0;
    double shownMs = 0; // the parent's clock when "shown" arrived
    double reapedMs = 0;
    double peakMiB = 0;
    int status = -1;
};

ChildRun Spawn(const std::string& self, const std::string& kind)
{
    int report[2];
    if (pipe(report) != 0)
        Fail("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The read end may sit at the report's number: it goes first.
    posix_spawn_file_actions_addclose(&actions, report[0]);
    posix_spawn_file_actions_adddup2(&actions, report[1], kReportFd);
    const std::string child = "--child";
    std::vector<char*> args = {const_cast<char*>(self.c_str()), const_cast<char*>(child.c_str()),
                               const_cast<char*>(kind.c_str()), nullptr};
    ChildRun run;
    run.startedMs = NowMs();
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), &actions, nullptr, args.data(), environ) != 0)
        Fail("spawn " + self);
    posix_spawn_file_actions_destroy(&actions);
    close(report[1]);
    std::string pending;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(report[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        pending.append(buffer, static_cast<std::size_t>(n));
        std::size_t end = 0;
        while ((end = pending.find('\n')) != std::string::npos) {
            std::istringstream line(pending.substr(0, end));
            pending.erase(0, end + 1);
            std::string key;
            double value = 0;
            line >> key >> value;
            run.figures[key] = value;
            if (key == "shown")
                run.shownMs = NowMs();
        }
    }
    close(report[0]);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {}
    run.reapedMs = NowMs();
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// The whole process's peak of `Dustrel --list` with the settings written,
// its output thrown away, in MiB; negative where it failed.
double ListPeakMiB(const std::string& program)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const std::string list = "--list";
    std::vector<char*> args = {const_cast<char*>(program.c_str()), const_cast<char*>(list.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {}
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

using benchwhole::Spread;
using benchwhole::SpreadOf;

bool missed = false;

// One line: the figure's median and spread, its target, and whether it holds.
// A target of 1e9 or more is no target: the figure is only shown. A target
// not judged (it holds at another size) is shown beside the figure all the
// same.
void Line(const std::string& what, const std::vector<double>& values, double target, const char* unit,
          bool atMost = true, bool judged = true)
{
    const Spread s = SpreadOf(values);
    std::printf("%-44s %10.2f %-5s (%.2f..%.2f)", what.c_str(), s.median, unit, s.min, s.max);
    if (target < 1e9) {
        const bool holds = atMost ? s.median <= target : s.median >= target;
        if (judged)
            missed = missed || !holds;
        std::printf("   target %s %.2f   %s", atMost ? "<=" : ">=", target,
                    judged ? (holds ? "ok" : "MISSED")
                           : (holds ? "ok (judged at 1,000,000)" : "over (judged at 1,000,000)"));
    }
    std::printf("\n");
}

// rows files named like a temporary file of a program, in folders of
// rows / folders each.
void MakeTree(const fs::path& root, long rows, long folders)
{
    const long perFolder = std::max(1L, (rows + folders - 1) / folders);
    long made = 0;
    for (long f = 0; made < rows; ++f) {
        const fs::path folder = root / ("cache-" + std::to_string(f)) / "tmp";
        fs::create_directories(folder);
        const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0)
            Fail("open " + folder.string());
        for (long i = 0; i < perFolder && made < rows; ++i, ++made) {
            const std::string name = "session-" + std::to_string(made) + ".tmp";
            const int fd = openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0)
                Fail("create " + name);
            if (ftruncate(fd, (made * 7919) % 100000) != 0)
                Fail("size " + name);
            const std::time_t when = 1700000000 - (made % 1000) * 86400 - (made % 1440) * 60;
            const timespec times[2] = {{when, 0}, {when, 0}};
            futimens(fd, times);
            close(fd);
        }
        close(dir);
    }
}

// Confirm off, and one rule: every *.tmp below root.
void WriteSettings(const fs::path& configHome, const fs::path& root)
{
    const fs::path hive = configHome / "dustrel/registry/HKEY_CURRENT_USER.reg";
    fs::create_directories(hive.parent_path());
    std::ofstream out(hive, std::ios::binary);
    out << "Windows Registry Editor Version 5.00\n\n"
        << "[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel\\Settings]\n\"Confirm\"=\"0\"\n\"Save\"=\"0\"\n\n"
        << "[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel\\Files]\n\"Count\"=\"1\"\n"
        << "\"Path1\"=\"" << root.string() << "/\"\n\"Spec1\"=\"*.tmp\"\n\"Age1\"=\" \"\n\"Size1\"=\" \"\n"
        << "\"Sub1\"=\"Yes\"\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(argc, argv, argv[2]);

    std::string parent = qEnvironmentVariableIsEmpty("TMPDIR") ? "/tmp" : qEnvironmentVariable("TMPDIR").toStdString();
    long rows = 200000;
    std::vector<long> memoryRows = {100000, 1000000};
    long folders = 2000;
    int runs = 5;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto number = [&] { return i + 1 < argc ? std::strtol(argv[++i], nullptr, 10) : 0L; };
        if (arg == "--rows") {
            rows = std::max(1L, number());
        } else if (arg == "--memory-rows") {
            memoryRows.clear();
            std::istringstream list(i + 1 < argc ? argv[++i] : "");
            for (std::string part; std::getline(list, part, ',');)
                memoryRows.push_back(std::max(1L, std::strtol(part.c_str(), nullptr, 10)));
        } else if (arg == "--folders") {
            folders = std::max(1L, number());
        } else if (arg == "--runs") {
            runs = static_cast<int>(std::max(1L, number()));
        } else if (arg == "--cpus") {
            benchwhole::PinToProcessors(static_cast<int>(number()));
        } else if (arg == "--keep") {
            keep = true;
        } else if (!arg.starts_with("--")) {
            parent = arg;
        } else {
            std::fprintf(stderr,
                         "usage: %s [folder] [--rows N] [--memory-rows N,N,...] [--folders N] [--cpus N] [--runs N] "
                         "[--keep]\n",
                         argv[0]);
            return 2;
        }
    }
    std::string base = parent + "/dustrel-large-bench-XXXXXX";
    if (!mkdtemp(base.data()))
        Fail("mkdtemp " + base);
    const fs::path root = base;
    const fs::path home = root / "home";
    const fs::path tree = root / "tree";
    for (const char* sub : {"config", "data", "state", "cache", "runtime"})
        fs::create_directories(home / sub);
    fs::permissions(home / "runtime", fs::perms::owner_all);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
    const std::string self = fs::canonical("/proc/self/exe").string();
    std::printf("processors: %s\n", benchwhole::AllowedProcessors().c_str());

    // One tree for every size, nested: the folder for a size holds the
    // folder for the next smaller size and files of its own, so that a rule
    // on it lists exactly that many rows.
    std::vector<long> sizes = memoryRows;
    sizes.push_back(rows);
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    const double filesPerFolder = std::max(1.0, static_cast<double>(rows) / static_cast<double>(folders));
    std::map<long, fs::path> folderFor;
    {
        fs::path folder = tree;
        for (std::size_t k = sizes.size(); k-- > 0;) {
            folder /= "n";
            folderFor[sizes[k]] = folder;
        }
        long below = 0;
        for (const long size : sizes) {
            const long own = size - below;
            std::printf("Making %ld files below %s ...\n", own, folderFor[size].c_str());
            std::fflush(stdout);
            MakeTree(folderFor[size], own, std::max(1L, static_cast<long>(static_cast<double>(own) / filesPerFolder)));
            below = size;
        }
    }

    // Start-up phases and exit.
    WriteSettings(home / "config", folderFor[rows]);
    std::vector<double> exitProgram;
    // Where the program's start goes: to main (loading), the application
    // object, the windows built, the first show (settings), the first paint.
    std::map<std::string, std::vector<double>> phases;
    for (int r = 0; r < runs + 1; ++r) {
        const ChildRun program = Spawn(self, "window");
        if (program.status != 0 || program.shownMs == 0) {
            std::fprintf(stderr, "bench_large: a start-up run failed (exit %d)\n", program.status);
            return 2;
        }
        if (r == 0)
            continue; // warm-up
        const auto& f = program.figures;
        phases["total: spawn to first paint"].push_back(program.shownMs - program.startedMs);
        phases["to main"].push_back(f.at("main") - program.startedMs);
        phases["application"].push_back(f.at("application") - f.at("main"));
        phases["windows built"].push_back(f.at("built") - f.at("application"));
        phases["first show"].push_back(f.at("show_asked") - f.at("built"));
        phases["first paint"].push_back(f.at("shown") - f.at("show_asked"));
        exitProgram.push_back(program.reapedMs - program.figures.at("closed"));
    }

    // Large results: the real sweep, then the views.
    const auto sweepRuns = [&](long count, const char* kind) {
        WriteSettings(home / "config", folderFor[count]);
        std::vector<ChildRun> done;
        for (int r = 0; r < std::max(1, runs / 2); ++r) {
            done.push_back(Spawn(self, kind));
            if (done.back().status != 0 || done.back().figures["rows"] != static_cast<double>(count)) {
                std::fprintf(stderr, "bench_large: the sweep run failed (exit %d, %.0f rows of %ld)\n",
                             done.back().status, done.back().figures["rows"], count);
                std::exit(2);
            }
        }
        return done;
    };
    const auto figure = [](const std::vector<ChildRun>& done, const std::string& key) {
        std::vector<double> values;
        for (const ChildRun& run : done)
            values.push_back(key == "peak" ? run.peakMiB : run.figures.at(key));
        return values;
    };
    std::map<long, std::vector<ChildRun>> memory;
    for (const long count : memoryRows)
        memory[count] = sweepRuns(count, "memory");
    // --list keeps no rows: its peak stays the same at every size.
    const std::string program = (fs::path(self).parent_path() / "Dustrel").string();
    std::map<long, std::vector<double>> listPeaks;
    for (const long count : memoryRows) {
        WriteSettings(home / "config", folderFor[count]);
        for (int r = 0; r < std::max(1, runs / 2); ++r) {
            const double peak = ListPeakMiB(program);
            if (peak < 0) {
                std::fprintf(stderr, "bench_large: Dustrel --list failed\n");
                return 2;
            }
            listPeaks[count].push_back(peak);
        }
    }
    const std::vector<ChildRun> large = sweepRuns(rows, "rows");

    std::printf("\n%d start-up runs, %zu sweep runs a size; median (min..max)\n\n", runs, large.size());
    for (const auto& [count, done] : memory) {
        std::vector<double> before, after, perRow;
        for (const ChildRun& run : done) {
            before.push_back(run.figures.at("peak_before_kib") / 1024.0);
            after.push_back(run.figures.at("peak_after_kib") / 1024.0);
            perRow.push_back((run.figures.at("peak_after_kib") - run.figures.at("peak_before_kib")) * 1024.0
                             / static_cast<double>(count));
        }
        const std::string size = std::to_string(count) + " rows";
        Line("peak before the sweep, " + size, before, 1e9, "MiB");
        Line("peak after the rows, " + size, after, 1e9, "MiB");
        Line("whole-process growth a row, " + size, perRow, 200, "B", true, count >= 1000000);
        Line("heap a row, " + size, figure(done, "heap_per_row"), 1e9, "B");
    }
    for (const auto& [count, peaks] : listPeaks)
        Line("--list peak, whole process, " + std::to_string(count) + " files", peaks, 100, "MiB");
    const double pathBytes = SpreadOf(figure(large, "path_bytes_per_row")).median;
    const std::string viewRows = std::to_string(rows) + " rows";
    Line("peak memory, whole process, " + viewRows, figure(large, "peak"), 100.0 * static_cast<double>(rows) / 200000.0,
         "MiB");
    Line("heap a row (path " + std::to_string(static_cast<int>(pathBytes)) + " bytes)", figure(large, "heap_per_row"),
         150.0 + pathBytes, "B");
    Line("sweep run, whole", figure(large, "sweep_ms"), 1e9, "ms");
    for (const char* key : {"view_large_icons", "view_small_icons", "view_list", "view_details", "sort_column_0",
                            "sort_column_0_again", "sort_column_1", "sort_column_1_again", "sort_column_2",
                            "sort_column_2_again", "sort_column_3", "sort_column_3_again", "sort_column_4",
                            "sort_column_4_again", "select_all", "scroll_to_end", "sort_all_selected"})
        Line(key, figure(large, key), 100, "ms");
    for (const auto& [phase, values] : phases)
        Line("start-up, " + phase, values, 1e9, "ms");
    Line("exit after the close", exitProgram, 100, "ms");

    if (!keep)
        fs::remove_all(root);
    return missed ? 1 : 0;
}
