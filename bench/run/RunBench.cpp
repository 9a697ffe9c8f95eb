// Benchmark of the whole sweep run against the scanner alone, offscreen, on
// the scan benchmark's generated tree:
//
//   bench_run [folder] [--files N] [--folders N] [--runs N] [--keep]
//
// The run goes through the progress dialog TForm3 with the real message-loop
// pump, the Status label's paint timer and the shell icon lookups; the
// scanner alone gets the same rule and the same pump, no label. Then a stop
// command is posted from a QTimer at a given time into a scan, for both, and
// the time until the scan returns is measured from the moment the timer was
// due. The tree goes into a new folder below folder (default $TMPDIR, else
// /tmp) and is removed at the end unless --keep. Exits 2 when the run lists
// other files than the scanner finds, 3 when a target is missed. The run's
// target (1.3x the scanner) is meant for the default tree and for one three
// times its size: --files 903000 --folders 30000.

#include "bench/scan/BenchTree.h"
#include "main_program/engine/SweepRun.h"
#include "main_program/windows/ProgressDialog.h"
#include "main_program/windows/SweepPump.h"
#include "platform/fileaccess/OpenCheck.h"
#include "platform/fileaccess/OpenCheckRun.h"
#include "platform/gui/SystemImageList.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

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

// The main window's part of the run: rows into a vector, and the moment a
// scan returns (the run enables EBStart right after each scan).
class BenchWindow : public dustrel::SweepWindow {
public:
    std::vector<dustrel::SweepRule> RuleRows() const override { return rules; }
    void ClearResults() override { rows.clear(); }
    void AppendResults(std::vector<dustrel::FoundFileRow> more) override
    {
        rows.insert(rows.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    std::string StatusPanelText(int panel) const override { return panels[panel]; }
    void SetStatusPanelText(int panel, std::string_view text) override { panels[panel] = std::string(text); }
    void SetStartEnabled(bool enabled) override
    {
        if (enabled && !inAbort)
            scanReturned = Clock::now();
    }

    std::vector<dustrel::SweepRule> rules;
    std::vector<dustrel::FoundFileRow> rows;
    std::string panels[2];
    bool inAbort = false;
    Clock::time_point scanReturned;
};

// Counts the paints of one widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

struct StopSample {
    double fromDue = 0;   // scan returned, after the stop was due
    double fromGiven = 0; // scan returned, after the stop handler ran
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const benchtree::Options options = benchtree::ParseOptions(argc, argv, 7);
    const benchtree::TreeShape shape = options.shape;
    const int runs = options.runs;
    const bool keep = options.keep;
    std::string root = options.parent + "/dustrel-run-bench-XXXXXX";
    if (!mkdtemp(root.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string tree = root + "/tree";
    long entries = 0;
    const Clock::time_point made = Clock::now();
    const long expected = benchtree::MakeTree(tree, shape, entries);
    std::printf("generated in %.1f s\n", std::chrono::duration<double>(Clock::now() - made).count());

    // The scan benchmark's rule: *.tmp, under 1000 bytes, older than 30 days,
    // subfolders included.
    const dustrel::SweepRule rule{tree, "*.tmp", dustrel::FormatAgeText(dustrel::TFileCompType::fctGreaterThan, 30),
                                  dustrel::FormatSizeText(dustrel::TFileCompType::fctLessThan, 1000,
                                                          dustrel::TSizeUnit::suBytes),
                                  "Yes"};
    dustrel::TForm3 form;
    BenchWindow window;
    window.rules = {rule};
    dustrel::SweepRun run(window, form, dustrel::WindowSweepServices());
    QObject::connect(&form, &dustrel::TForm3::stopCommand, [&] { run.EBAbortClick(); });
    PaintCounter statusPaints;
    form.findChild<QLabel*>(QStringLiteral("Status"))->installEventFilter(&statusPaints);

    // The scanner as the run sets it up for the rule, without the label.
    dustrel::TFileScan alone;
    alone.FileType = run.FileScan().FileType;
    alone.Directory = tree;
    alone.FileSpecs = "*.tmp";
    alone.IncSubDir = true;
    alone.FileAgeComp = dustrel::TFileCompType::fctGreaterThan;
    alone.FileAge = 30;
    alone.FileSizeComp = dustrel::TFileCompType::fctLessThan;
    alone.FileSize = 1000;
    alone.Pump = dustrel::MessageLoopPump();

    // Warm the cache, and check what both find.
    alone.SetStartScan(true);
    run.RunSweep();
    std::printf("tree: %ld entries; the scanner collects %zu (expected %ld), the run lists %zu "
                "(the others are read-only)\n",
                entries, alone.FileList.size(), expected, window.rows.size());
    const bool mismatch = static_cast<long>(alone.FileList.size()) != expected
                          || window.rows.size() > alone.FileList.size() || window.rows.empty();
    if (mismatch)
        std::printf("MISMATCH\n");

    std::vector<double> scanTimes;
    std::vector<double> runTimes;
    std::vector<double> runRatios; // each run against the scan beside it
    std::vector<double> paintRates;
    std::vector<double> examineTimes;
    for (int i = 0; i < runs; ++i) {
        // Alternate the order so that neither always follows the other.
        for (int k = 0; k < 2; ++k) {
            const bool scanner = (i + k) % 2 == 0;
            const int paintsBefore = statusPaints.paints;
            const Clock::time_point start = Clock::now();
            if (scanner)
                alone.SetStartScan(true);
            else
                run.RunSweep();
            const Clock::time_point end = Clock::now();
            const double ms = Ms(end - start);
            (scanner ? scanTimes : runTimes).push_back(ms);
            if (!scanner) {
                paintRates.push_back((statusPaints.paints - paintsBefore) * 1000.0 / ms);
                examineTimes.push_back(Ms(end - window.scanReturned));
            }
        }
        runRatios.push_back(runTimes.back() / scanTimes.back());
    }
    const double scanMedian = Median(scanTimes);
    const double runMedian = Median(runTimes);
    const auto spread = [](const std::vector<double>& times) {
        const auto [lo, hi] = std::minmax_element(times.begin(), times.end());
        return std::to_string(static_cast<long>(*lo)) + ".." + std::to_string(static_cast<long>(*hi)) + " ms";
    };
    constexpr double kRunTarget = 1.30;
    // The machine's speed drifts between runs: the ratio is taken pair by
    // pair, each run against the scan run next to it.
    const double runRatio = Median(runRatios);
    const auto [ratioLow, ratioHigh] = std::minmax_element(runRatios.begin(), runRatios.end());
    const bool runMissed = runRatio > kRunTarget;
    std::printf("\nmedian (min..max) of %d warm runs\n", runs);
    std::printf("%-40s %9.1f ms (%s) %8.3f us/entry\n", "scanner alone (real pump)", scanMedian,
                spread(scanTimes).c_str(), scanMedian * 1e3 / static_cast<double>(entries));
    std::printf("%-40s %9.1f ms (%s) %8.3f us/entry\n", "whole run (dialog, pump, label, icons)", runMedian,
                spread(runTimes).c_str(), runMedian * 1e3 / static_cast<double>(entries));
    std::printf("%-40s %9.2f x (%.2f..%.2f)  target <= %.2f%s\n", "whole run / scanner alone, pair by pair", runRatio,
                *ratioLow, *ratioHigh, kRunTarget, runMissed ? "  MISSED" : "");
    std::printf("%-40s %9.1f ms (from the scan's return to the run's end)\n", "  of which the examination",
                Median(examineTimes));
    std::printf("Status label painted %.1f times a second during the run (median)\n", Median(paintRates));

    // Where the examination of the collected files goes, part by part.
    {
        const std::vector<std::string>& found = alone.FileList;
        const auto perFile = [&](const char* what, const std::function<void(const std::string&)>& part) {
            const Clock::time_point start = Clock::now();
            for (const std::string& path : found)
                part(path);
            const double ms = Ms(Clock::now() - start);
            std::printf("  %-28s %8.1f ms %8.2f us/file\n", what, ms, ms * 1e3 / static_cast<double>(found.size()));
        };
        std::printf("examination of the %zu collected files:\n", found.size());
        perFile("open check, per file", [](const std::string& path) { (void)platform::CheckFileOpen(path); });
        for (const bool snapshot : {true, false}) {
            const Clock::time_point checkerStart = Clock::now();
            platform::FileOpenChecker checker(found.size(), snapshot ? "/proc/locks" : "");
            std::printf("  %-28s %8.1f ms\n", snapshot ? "lock table snapshot" : "no snapshot",
                        Ms(Clock::now() - checkerStart));
            perFile(snapshot ? "open check, one checker" : "open check, checker, probes",
                    [&](const std::string& path) { (void)checker.Check(path); });
        }
        for (const unsigned workers : {0u, platform::OpenCheckRun::WorkersFor(found.size())}) {
            const Clock::time_point start = Clock::now();
            platform::OpenCheckRun check(found, 0, workers, "/proc/locks");
            for (std::size_t i = 0; i < found.size(); ++i)
                (void)check.Next();
            const double ms = Ms(Clock::now() - start);
            const std::string what = "open check run, " + std::to_string(workers) + " workers";
            std::printf("  %-28s %8.1f ms %8.2f us/file (the snapshot read beside it)\n", what.c_str(), ms,
                        ms * 1e3 / static_cast<double>(found.size()));
        }
        const auto icons = platform::ShellIconLookup();
        perFile("icon lookup", [&](const std::string& path) { (void)icons(path); });
        perFile("row", [&](const std::string& path) { (void)dustrel::MakeFoundFileRow(path, 1234, 1700000000, 0); });
    }

    // Stop commands posted from a timer at t into a scan.
    const auto stopAt = [&](int delayMs, bool wholeRun) -> std::optional<StopSample> {
        std::optional<Clock::time_point> given;
        const Clock::time_point posted = Clock::now();
        QTimer::singleShot(delayMs, [&] {
            given = Clock::now();
            if (wholeRun) {
                window.inAbort = true;
                run.EBAbortClick();
                window.inAbort = false;
            } else {
                alone.StopScan = true;
            }
        });
        Clock::time_point returned;
        if (wholeRun) {
            run.RunSweep();
            returned = window.scanReturned;
        } else {
            alone.SetStartScan(true);
            returned = Clock::now();
        }
        if (!given) {
            // The scan ended before the timer was due: let it fire now.
            QCoreApplication::processEvents();
            if (wholeRun)
                run.EBAbortClick();
            return std::nullopt;
        }
        const Clock::time_point due = posted + std::chrono::milliseconds(delayMs);
        return StopSample{Ms(returned - due), Ms(returned - *given)};
    };
    std::printf("\nstop command from a QTimer at t: until StartScan returns (target <= 50 ms from t)\n");
    std::printf("%-14s %6s %12s %12s %14s\n", "", "t ms", "median ms", "max ms", "max from given");
    bool slowStop = false;
    for (const bool wholeRun : {false, true}) {
        for (const int delay : {5, 20, 50, 100, 150}) {
            std::vector<double> fromDue;
            double worst = 0;
            double worstGiven = 0;
            int ended = 0;
            for (int rep = 0; rep < 5; ++rep) {
                if (const std::optional<StopSample> sample = stopAt(delay, wholeRun)) {
                    fromDue.push_back(sample->fromDue);
                    worst = std::max(worst, sample->fromDue);
                    worstGiven = std::max(worstGiven, sample->fromGiven);
                } else {
                    ++ended;
                }
            }
            slowStop = slowStop || worst > 50;
            std::printf("%-14s %6d %12.2f %12.2f %14.2f%s\n", wholeRun ? "whole run" : "scanner alone", delay,
                        Median(fromDue), worst, worstGiven,
                        ended ? (" (" + std::to_string(ended) + " scans ended before t)").c_str() : "");
        }
    }

    if (!keep) {
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(root, ec);
    } else {
        std::printf("kept %s\n", tree.c_str());
    }
    // The deletion and the process start are measured by bench_unattended.
    return mismatch ? 2 : (slowStop || runMissed ? 3 : 0);
}
