// Benchmark of large results, start-up and exit, each figure beside its
// target, with the median and min..max of the runs:
//
//   bench_large [folder] [--rows N] [--folders N] [--runs N] [--keep]
//
//   - memory: the whole process's peak (the kernel's own account of the
//     finished child) after a real sweep through the main window that lists
//     N rows (200,000 by default), and the heap that the rows hold, a row;
//   - views: each view style, a sort by each column, select-all and a scroll
//     on those rows, from the command to the view painted again;
//   - start-up: a process that builds the program's windows and is done
//     when its main window has painted, against one that shows a bare Qt
//     Widgets window, run in turn;
//   - exit: from the main window's close to the process reaped.
//
// Every run is a process of its own (this program, started again with
// --child). HOME and the XDG folders point into the benchmark's own
// temporary folder; the tree goes below folder (default $TMPDIR, else /tmp)
// and is removed at the end unless --keep. The windows are offscreen unless
// QT_QPA_PLATFORM says otherwise. Exits with 1 when a target is missed.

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

void MeasureRows(dustrel::TForm1& form)
{
    platform::ItemListView& list = *form.ListView;
    const std::size_t before = HeapInUse();
    const double start = NowMs();
    form.SpeedButton3Click();
    Report("sweep_ms", NowMs() - start);
    QCoreApplication::processEvents();
    const int rows = list.model()->RowCount();
    Report("rows", rows);
    Report("heap_per_row", rows ? static_cast<double>(HeapInUse() - before) / rows : 0);
    double pathBytes = 0;
    for (int i = 0; i < rows; ++i)
        pathBytes += static_cast<double>(dustrel::ResultsOf(list).ResultPath(i).size());
    Report("path_bytes_per_row", rows ? pathBytes / rows : 0);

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
// on the program file; the bare window on a plain application object.
int RunChild(int argc, char** argv, const std::string& kind)
{
    Report("main", NowMs());
    const bool isBare = kind == "bare";
    const std::string program = (fs::path(argv[0]).parent_path() / "Dustrel").string();
    std::optional<dustrel::EarlyStart> early;
    if (!isBare)
        early.emplace([program] { return platform::VerifyProgramFile(program); });
    std::optional<QApplication> plainApp;
    std::optional<platform::Application> programApp;
    if (isBare)
        plainApp.emplace(argc, argv);
    else
        programApp.emplace(argc, argv);
    Report("application", NowMs());
    std::unique_ptr<QWidget> bare;
    std::unique_ptr<dustrel::ProgramForms> forms;
    QWidget* window = nullptr;
    if (isBare) {
        bare = std::make_unique<QWidget>();
        bare->resize(549, 300);
        window = bare.get();
    } else {
        dustrel::SetUpApplication(*early);
        forms = std::make_unique<dustrel::ProgramForms>(dustrel::StartUpOptionsOf({program}, *early));
        window = &forms->Form1();
    }
    Report("built", NowMs());
    const auto closeWindow = [window] {
        window->close();
        Report("closed", NowMs());
    };
    FirstPaint painted(window, [&] {
        Report("shown", NowMs());
        if (kind == "rows")
            MeasureRows(forms->Form1());
        closeWindow();
    });
    if (forms) {
        if (forms->Form1().ShowMainWindow() == dustrel::StartOutcome::EndProgram)
            return 1;
    } else {
        window->show();
    }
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

struct Spread {
    double median = 0;
    double min = 0;
    double max = 0;
};

Spread SpreadOf(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

bool missed = false;

// One line: the figure's median and spread, its target, and whether it holds.
void Line(const std::string& what, const std::vector<double>& values, double target, const char* unit,
          bool atMost = true)
{
    const Spread s = SpreadOf(values);
    const bool holds = atMost ? s.median <= target : s.median >= target;
    missed = missed || !holds;
    std::printf("%-34s %10.2f %-5s (%.2f..%.2f)   target %s %.2f   %s\n", what.c_str(), s.median, unit, s.min, s.max,
                atMost ? "<=" : ">=", target, holds ? "ok" : "MISSED");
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
    long folders = 2000;
    int runs = 5;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto number = [&] { return i + 1 < argc ? std::strtol(argv[++i], nullptr, 10) : 0L; };
        if (arg == "--rows")
            rows = std::max(1L, number());
        else if (arg == "--folders")
            folders = std::max(1L, number());
        else if (arg == "--runs")
            runs = static_cast<int>(std::max(1L, number()));
        else if (arg == "--keep")
            keep = true;
        else
            parent = arg;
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

    std::printf("Making %ld files in %ld folders below %s ...\n", rows, folders, tree.c_str());
    std::fflush(stdout);
    MakeTree(tree, rows, folders);
    WriteSettings(home / "config", tree);

    // Start-up and exit: the program's windows and a bare window in turn.
    std::vector<double> startProgram, startBare, startRatio, exitProgram, exitBare;
    // Where the program's start goes: to main (loading), the application
    // object, the windows built, the first show (settings), the first paint.
    std::map<std::string, std::vector<double>> phases;
    for (int r = 0; r < runs + 1; ++r) {
        const ChildRun program = Spawn(self, "window");
        const ChildRun bareRun = Spawn(self, "bare");
        if (program.status != 0 || bareRun.status != 0 || program.shownMs == 0 || bareRun.shownMs == 0) {
            std::fprintf(stderr, "bench_large: a start-up run failed (exit %d and %d)\n", program.status,
                         bareRun.status);
            return 2;
        }
        if (r == 0)
            continue; // warm-up
        startProgram.push_back(program.shownMs - program.startedMs);
        startBare.push_back(bareRun.shownMs - bareRun.startedMs);
        startRatio.push_back(startProgram.back() / startBare.back());
        for (const ChildRun* run : {&program, &bareRun}) {
            const std::string who = run == &program ? "program" : "bare";
            const auto& f = run->figures;
            phases[who + ": to main"].push_back(f.at("main") - run->startedMs);
            phases[who + ": application"].push_back(f.at("application") - f.at("main"));
            phases[who + ": windows built"].push_back(f.at("built") - f.at("application"));
            phases[who + ": first show"].push_back(f.at("show_asked") - f.at("built"));
            phases[who + ": first paint"].push_back(f.at("shown") - f.at("show_asked"));
        }
        exitProgram.push_back(program.reapedMs - program.figures.at("closed"));
        exitBare.push_back(bareRun.reapedMs - bareRun.figures.at("closed"));
    }

    // Large results: the real sweep, then the views.
    std::vector<ChildRun> large;
    for (int r = 0; r < std::max(1, runs / 2); ++r) {
        large.push_back(Spawn(self, "rows"));
        if (large.back().status != 0 || large.back().figures["rows"] != static_cast<double>(rows)) {
            std::fprintf(stderr, "bench_large: the sweep run failed (exit %d, %.0f rows of %ld)\n", large.back().status,
                         large.back().figures["rows"], rows);
            return 2;
        }
    }
    const auto figure = [&](const std::string& key) {
        std::vector<double> values;
        for (const ChildRun& run : large)
            values.push_back(key == "peak" ? run.peakMiB : run.figures.at(key));
        return values;
    };

    std::printf("\n%ld rows, %d start-up runs in turn, %zu sweep runs; median (min..max)\n\n", rows, runs,
                large.size());
    const double pathBytes = SpreadOf(figure("path_bytes_per_row")).median;
    Line("peak memory, whole process", figure("peak"), 100.0 * static_cast<double>(rows) / 200000.0, "MiB");
    Line("heap a row (path " + std::to_string(static_cast<int>(pathBytes)) + " bytes)", figure("heap_per_row"),
         150.0 + pathBytes, "B");
    Line("sweep run, whole", figure("sweep_ms"), 1e9, "ms");
    for (const char* key : {"view_large_icons", "view_small_icons", "view_list", "view_details", "sort_column_0",
                            "sort_column_0_again", "sort_column_1", "sort_column_1_again", "sort_column_2",
                            "sort_column_2_again", "sort_column_3", "sort_column_3_again", "sort_column_4",
                            "sort_column_4_again", "select_all", "scroll_to_end", "sort_all_selected"})
        Line(key, figure(key), 100, "ms");
    Line("start-up, program windows", startProgram, 1e9, "ms");
    Line("start-up, bare Qt window", startBare, 1e9, "ms");
    for (const auto& [phase, values] : phases)
        Line("  " + phase, values, 1e9, "ms");
    Line("start-up ratio", startRatio, 1.2, "x");
    Line("exit after the close, program", exitProgram, 100, "ms");
    Line("exit after the close, bare window", exitBare, 1e9, "ms");

    if (!keep)
        fs::remove_all(root);
    return missed ? 1 : 0;
}
