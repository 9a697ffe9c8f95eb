// What a user waits for at log-in: the whole `Dustrel -a` process (start,
// sweep, deletion, settings saved, end), offscreen, and the same job from a
// terminal or a timer, `Dustrel --sweep --for-good --yes` and `Dustrel
// --sweep --trash --yes`, with a private home and one rule (*.h,
// subfolders), against peers that delete the same files, each a whole
// process with the plain expression it needs:
//
//   for good:        bfs TREE -name '*.h' -delete
//                    find TREE -name '*.h' -delete
//                    bench_floor_delete TREE (getdents64, d_type, unlinkat;
//                    nothing allocated, linked to nothing)
//   into the trash:  bfs TREE -name '*.h' -exec gio trash {} +
//
// With --aged the rule and the peers also ask for under 1000 bytes and older
// than 30 days (-size -1000c -daystart -mtime +30). --for-good-only leaves
// the trash out (gio trash takes seconds a run); --only a or --only sweep
// times one of the program's two ways alone.
//
//   bench_unattended [folder] [--cpus N] [--runs N] [--keep]
//                    [--deletes N,N,...] [--aged] [--for-good-only]
//                    [--only a|sweep]
//
// For each number of files deleted (10,000 and 50,000 by default) a tree of
// six times as many files, one folder to 30 files. Each ratio is paired and
// interleaved: in each round the program and the peer run back to back (the
// order alternating), the ratio taken pair by pair, after an untimed round.
// After every run the deleted files are judged (exactly the expected ones
// gone, into the trash when asked) and made again, untimed, and the trash is
// emptied. One run of each under strace -c -f gives the system calls a file,
// and beyond the walk (the calls of the same program with no rule, and an
// open, two getdents64 and a close per folder and a statx per file, taken
// off) beside the floors of a deletion: at most 3 calls a file for good
// (a move to a fresh name, a check, an unlink), 5 into the trash. Targets:
// for good at most 1.0x bfs on 4 processors or more, 1.3x on 2 or 3 (the
// sweep from the terminal at most 1.2x in any case); into the trash at most
// 0.3x. --cpus N pins everything to N processors. Exits 2 when a program deleted other
// files than expected, 3 when a target is missed.

#include "bench/scan/BenchTree.h"
#include "bench/scan/WholeProcess.h"
#include "main_program/engine/SweepRule.h"
#include "main_program/windows/SettingsStore.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using benchwhole::Process;

enum class Kind { NoRule, ForGood, IntoTrash };

struct Contender {
    std::string name;
    Process process;
    Kind kind; // what it does, and which settings the program needs
    bool program;
    std::vector<double> seconds;
    bool wrong = false;
};

struct Pair {
    std::size_t a;
    std::size_t b;
    double target;
    std::vector<double> ratios;
};

long CountEntries(const std::string& folder, bool filesOnly)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return 0;
    long count = 0;
    std::vector<std::string> subs;
    while (dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        if (entry->d_type == DT_DIR)
            subs.push_back(folder + "/" + entry->d_name);
        else
            ++count;
    }
    closedir(dir);
    if (filesOnly)
        for (const std::string& sub : subs)
            count += CountEntries(sub, true);
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    // A line at a time, also into a file: a long run shows how far it is.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::vector<long> deletes = {10000, 50000};
    bool aged = false;
    bool forGoodOnly = false;
    bool timeA = true;
    bool timeSweep = true;
    const benchwhole::CommonOptions options =
        benchwhole::ParseCommon(argc, argv, 5, "[--deletes N,N,...] [--aged] [--for-good-only] [--only a|sweep]",
                                [&](const std::string& arg, int& i) {
                                    if (arg == "--deletes")
                                        deletes = benchwhole::NumbersAfter(argc, argv, i);
                                    else if (arg == "--aged")
                                        aged = true;
                                    else if (arg == "--for-good-only")
                                        forGoodOnly = true;
                                    else if (arg == "--only" && i + 1 < argc
                                             && (std::strcmp(argv[i + 1], "a") == 0
                                                 || std::strcmp(argv[i + 1], "sweep") == 0)) {
                                        timeA = std::strcmp(argv[++i], "a") == 0;
                                        timeSweep = !timeA;
                                    } else
                                        return false;
                                    return true;
                                });
    const int processors = benchwhole::PinToProcessors(options.cpus);
    std::printf("processors: %d (%s)\n", processors, benchwhole::AllowedProcessors().c_str());
    const double goodTarget = processors >= 4 ? 1.0 : processors >= 2 ? 1.3 : 0;
    const double sweepTarget = std::min(goodTarget, 1.2);
    const double trashTarget = 0.3;
    bool anyWrong = false;

    for (const long wanted : deletes) {
        const std::string root = benchwhole::MakeTempFolder(options.parent, "dustrel-unattended-bench");
        const std::string tree = root + "/tree";
        const std::string home = root + "/home";
        const std::vector<std::string> env = benchwhole::PrivateEnvironment(home);
        const std::string trash = home + "/.local/share/Trash";
        benchtree::PlainShape shape;
        // With --aged about a quarter of the *.h files are found.
        shape.hits = aged ? wanted * 4 : wanted;
        shape.files = 6 * shape.hits;
        shape.folders = std::max(1L, shape.files / 30);
        if (shape.hits > shape.files)
            shape.hits = shape.files;
        std::printf("\nmaking %ld files in %ld folders below %s ...\n", shape.files, shape.folders, tree.c_str());
        std::fflush(stdout);
        benchtree::PlainTree made = benchtree::MakePlainTree(tree, shape, true);
        const std::time_t cutoff = benchtree::LocalMidnight(-30);
        if (aged) {
            std::erase_if(made.hitFiles,
                          [cutoff](const benchtree::PlainFile& f) { return f.size >= 1000 || f.mtime >= cutoff; });
        }
        const long hits = static_cast<long>(made.hitFiles.size());
        std::printf("tree: %ld folders, %ld files; %ld deleted a run%s\n", made.folders, made.files, hits,
                    aged ? " (*.h, under 1000 bytes, older than 30 days)" : " (*.h)");

        benchwhole::ApplyEnvironment(env);
        const auto writeSettings = [&](Kind kind) {
            dustrel::StoredSettings stored;
            stored.Confirm = false;
            stored.Recycle = kind == Kind::IntoTrash;
            if (kind != Kind::NoRule)
                stored.Rules = {{tree, "*.h",
                                 aged ? dustrel::FormatAgeText(dustrel::TFileCompType::fctGreaterThan, 30) : " ",
                                 aged ? dustrel::FormatSizeText(dustrel::TFileCompType::fctLessThan, 1000,
                                                                dustrel::TSizeUnit::suBytes)
                                      : " ",
                                 "Yes"}};
            dustrel::WriteSettings(stored, true);
        };

        std::vector<std::string> findAge;
        if (aged)
            findAge = {"-size", "-1000c", "-daystart", "-mtime", "+30"};
        const auto with = [](std::vector<std::string> a, const std::vector<std::string>& more) {
            a.insert(a.end(), more.begin(), more.end());
            return a;
        };
        const std::string also = aged ? " (+ age, size)" : "";
        std::vector<Contender> contenders;
        contenders.push_back({"Dustrel -a, for good", {{DUSTREL_PROGRAM, "-a"}, env}, Kind::ForGood, true, {}});
        contenders.push_back({"bfs -name '*.h' -delete" + also,
                              {with(with({"bfs", tree, "-name", "*.h"}, findAge), {"-delete"}), env},
                              Kind::ForGood,
                              false,
                              {}});
        contenders.push_back({"find -name '*.h' -delete" + also,
                              {with(with({"find", tree, "-name", "*.h"}, findAge), {"-delete"}), env},
                              Kind::ForGood,
                              false,
                              {}});
        std::vector<std::string> floorArgs = {FLOOR_PROGRAM, tree};
        if (aged)
            floorArgs.push_back(std::to_string(cutoff));
        contenders.push_back({"floor walker, for good", {floorArgs, env}, Kind::ForGood, false, {}});
        contenders.push_back({"Dustrel -a, into the trash", {{DUSTREL_PROGRAM, "-a"}, env}, Kind::IntoTrash, true, {}});
        contenders.push_back(
            {"bfs -name '*.h' -exec gio trash {} +" + also,
             {with(with({"bfs", tree, "-name", "*.h"}, findAge), {"-exec", "gio", "trash", "{}", "+"}), env},
             Kind::IntoTrash,
             false,
             {}});
        contenders.push_back({"Dustrel -a, no rule", {{DUSTREL_PROGRAM, "-a"}, env}, Kind::NoRule, true, {}});
        constexpr std::size_t kSweepGood = 7, kSweepTrash = 8, kSweepNoRule = 9;
        contenders.push_back({"Dustrel --sweep --for-good --yes",
                              {{DUSTREL_PROGRAM, "--sweep", "--for-good", "--yes"}, env},
                              Kind::ForGood,
                              true,
                              {}});
        contenders.push_back({"Dustrel --sweep --trash --yes",
                              {{DUSTREL_PROGRAM, "--sweep", "--trash", "--yes"}, env},
                              Kind::IntoTrash,
                              true,
                              {}});
        contenders.push_back({"Dustrel --sweep, no rule",
                              {{DUSTREL_PROGRAM, "--sweep", "--for-good", "--yes"}, env},
                              Kind::NoRule,
                              true,
                              {}});
        // Which contenders run at all, and which start is taken off whose
        // system calls.
        const auto runs = [&](std::size_t k) {
            const Contender& c = contenders[k];
            if (forGoodOnly && c.kind == Kind::IntoTrash)
                return false;
            const bool sweep = k >= kSweepGood;
            return !c.program || (sweep ? timeSweep : timeA);
        };
        std::vector<Pair> pairs;
        if (timeA) {
            pairs = {{0, 1, goodTarget, {}}, {0, 2, 0, {}}, {0, 3, 0, {}}};
            if (!forGoodOnly)
                pairs.push_back({4, 5, trashTarget, {}});
        }
        if (timeSweep) {
            pairs.push_back({kSweepGood, 1, sweepTarget, {}});
            if (!forGoodOnly)
                pairs.push_back({kSweepTrash, 5, trashTarget, {}});
        }

        const long filesBefore = made.files;
        // Judges the run and puts the tree back; false when other files
        // than the expected ones went, or not where they should.
        const auto judgeAndRestore = [&](const Contender& contender) {
            bool right = true;
            if (contender.kind != Kind::NoRule) {
                for (const benchtree::PlainFile& file : made.hitFiles) {
                    struct stat st {};
                    if (lstat(file.path.c_str(), &st) == 0)
                        right = false;
                    else if (!benchtree::RemakeFile(file))
                        right = false;
                }
                if (contender.kind == Kind::IntoTrash)
                    right = right && CountEntries(trash + "/files", false) == hits
                            && CountEntries(trash + "/info", false) == hits;
                else
                    right = right && CountEntries(trash + "/files", false) == 0;
                benchwhole::RemoveTree(trash);
            }
            return right && CountEntries(tree, true) == filesBefore;
        };
        const auto runOnce = [&](Contender& contender, bool timed) {
            if (contender.program)
                writeSettings(contender.kind);
            const benchwhole::Outcome outcome = benchwhole::Run(contender.process, false, true);
            const bool right = outcome.status == 0 && judgeAndRestore(contender);
            if (!right && !contender.wrong) {
                std::printf("WRONG: %s (exit %d) did not delete exactly the expected files\n", contender.name.c_str(),
                            outcome.status);
                contender.wrong = true;
                anyWrong = true;
            }
            if (timed && contender.kind == Kind::NoRule)
                contender.seconds.push_back(outcome.seconds);
            return outcome.seconds;
        };

        for (std::size_t k = 0; k < contenders.size(); ++k)
            if (runs(k))
                runOnce(contenders[k], false);
        for (int run = 0; run < options.runs; ++run) {
            for (std::size_t p = 0; p < pairs.size(); ++p) {
                Pair& pair = pairs[p];
                const auto [ta, tb] = benchwhole::InTurn(
                    run + static_cast<int>(p), [&] { return runOnce(contenders[pair.a], true); },
                    [&] { return runOnce(contenders[pair.b], true); });
                contenders[pair.a].seconds.push_back(ta);
                contenders[pair.b].seconds.push_back(tb);
                pair.ratios.push_back(ta / tb);
            }
            if (timeA)
                runOnce(contenders[6], true);
            if (timeSweep)
                runOnce(contenders[kSweepNoRule], true);
        }

        std::printf("\n%ld files deleted a run, whole processes, warm, %d rounds; median (min..max)\n", hits,
                    options.runs);
        for (std::size_t k = 0; k < contenders.size(); ++k)
            if (const Contender& contender = contenders[k]; runs(k))
                benchwhole::Line(contender.name, benchwhole::Ms(contender.seconds), "ms", 0, true,
                                 contender.wrong ? "WRONG FILES" : "");
        std::printf("\nratios pair by pair, on %d processors, %ld files\n", processors, hits);
        for (const Pair& pair : pairs)
            benchwhole::Line(contenders[pair.a].name + " / " + contenders[pair.b].name, pair.ratios, "x", pair.target);

        std::printf("\nsystem calls of one run under strace -c -f, a file deleted (%ld files, %ld folders);\n"
                    "floor: the walk (an open, two getdents64 and a close a folder, a statx a file) and\n"
                    "3 calls a file for good, 5 into the trash\n",
                    hits, made.folders);
        writeSettings(Kind::NoRule);
        const benchwhole::CallCount startA = timeA ? benchwhole::CountCalls(contenders[6].process) : benchwhole::CallCount{};
        const benchwhole::CallCount startSweep =
            timeSweep ? benchwhole::CountCalls(contenders[kSweepNoRule].process) : benchwhole::CallCount{};
        const double perFile = static_cast<double>(hits);
        const double walk = 4.0 * static_cast<double>(made.folders) + perFile;
        for (const std::size_t k : {std::size_t{0}, kSweepGood, std::size_t{1}, std::size_t{3}, std::size_t{4}, kSweepTrash,
                                    std::size_t{5}}) {
            Contender& contender = contenders[k];
            if (!runs(k))
                continue;
            const benchwhole::CallCount& start = k >= kSweepGood ? startSweep : startA;
            if (contender.program)
                writeSettings(contender.kind);
            const benchwhole::CallCount count = benchwhole::CountCalls(contender.process);
            judgeAndRestore(contender);
            if (!count.ok) {
                std::printf("  %-48s (strace failed)\n", contender.name.c_str());
                continue;
            }
            const double floor = contender.kind == Kind::IntoTrash ? 5 : 3;
            benchwhole::FloorLine(contender.name + ", all", static_cast<double>(count.total) / perFile,
                                  floor + walk / perFile,
                                  std::to_string(count.total) + " calls: " + benchwhole::CallsPer(count, perFile));
            if (contender.program && start.ok)
                benchwhole::FloorLine(contender.name + ", beyond start and walk",
                                      (static_cast<double>(count.total - start.total) - walk) / perFile, floor,
                                      "start and end alone: " + std::to_string(start.total) + " calls");
        }
        if (!options.keep)
            benchwhole::RemoveTree(root);
        else
            std::printf("kept %s\n", root.c_str());
    }
    return anyWrong ? 2 : benchwhole::AnyMissed() ? 3 : 0;
}
