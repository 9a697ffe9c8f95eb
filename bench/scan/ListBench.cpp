// What a user waits for when listing: the whole `Dustrel --list` process
// against bfs, find and fd, each a whole process, on the same generated tree,
// with the plain expression each needs for the same files:
//
//   Dustrel --list (rule *.h, subfolders)    bfs TREE -name '*.h'
//                                            find TREE -name '*.h'
//                                            fdfind -u -j N -g '*.h' TREE
//
// and with --aged the rule and every peer also ask for under 1000 bytes and
// older than 30 days (-size -1000c -daystart -mtime +30; fd --size -999b
// --changed-before the local midnight 30 days ago). A rule that finds
// nothing (*.zz against bfs -name '*.zz') shows what the walk alone costs.
//
//   bench_list [folder] [--cpus N] [--runs N] [--keep]
//              [--files N] [--folders N] [--hits N] [--aged]
//
// Each ratio is paired and interleaved: in each round the program and the
// peer run back to back (the order alternating from round to round) and the
// ratio is taken pair by pair; warm cache (one untimed round first, which
// also checks that every program finds the same files). Standard output goes
// into a pipe that the benchmark reads as it comes. One run of each under
// strace -c -f gives the system calls per file found, beside the floor of a
// walk (an open, two getdents64 and a close per folder, a statx per file
// found). --cpus N pins the benchmark and every program to N processors (as
// taskset does); the targets depend on the processors allowed. Exits 3 when a
// target is missed, 2 when the programs disagree.

#include "bench/scan/BenchTree.h"
#include "bench/scan/WholeProcess.h"
#include "main_program/engine/SweepRule.h"
#include "main_program/windows/SettingsStore.h"

#include <cstdio>
#include <ctime>
#include <set>
#include <string>
#include <vector>

namespace {

using benchwhole::Process;

std::string LocalMidnightText(int daysFromToday)
{
    const std::time_t t = benchtree::LocalMidnight(daysFromToday);
    std::tm parts{};
    localtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

// The found paths of a run; the program's records are "size\ttime\tpath".
std::set<std::string> Paths(const std::string& out, bool records)
{
    std::set<std::string> paths;
    for (std::string line : benchwhole::Lines(out)) {
        if (records) {
            const std::size_t first = line.find('\t');
            const std::size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
            line = second == std::string::npos ? std::string() : line.substr(second + 1);
        }
        std::string clean;
        for (const char c : line)
            if (!(c == '/' && !clean.empty() && clean.back() == '/'))
                clean.push_back(c);
        paths.insert(clean);
    }
    return paths;
}

struct Contender {
    std::string name;
    Process process;
    bool records = false; // the program's own records
    bool none = false;    // the rule that finds nothing
    std::vector<double> seconds;
};

struct Pair {
    std::size_t a; // the program
    std::size_t b; // the peer
    double target;
    std::string note;
    std::vector<double> ratios;
};

void WriteRule(const std::vector<std::string>& env, const std::string& tree, const std::string& spec, bool aged)
{
    benchwhole::ApplyEnvironment(env);
    dustrel::StoredSettings stored;
    stored.Confirm = false;
    stored.Rules = {
        {tree, spec, aged ? dustrel::FormatAgeText(dustrel::TFileCompType::fctGreaterThan, 30) : " ",
         aged ? dustrel::FormatSizeText(dustrel::TFileCompType::fctLessThan, 1000, dustrel::TSizeUnit::suBytes) : " ",
         "Yes"}};
    dustrel::WriteSettings(stored, true);
}

} // namespace

int main(int argc, char** argv)
{
    // A line at a time, also into a file: a long run shows how far it is.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    benchtree::PlainShape shape;
    bool aged = false;
    const benchwhole::CommonOptions options =
        benchwhole::ParseCommon(argc, argv, 11, "[--files N] [--folders N] [--hits N] [--aged]",
                                [&](const std::string& arg, int& i) {
                                    if (arg == "--files")
                                        shape.files = benchwhole::NumberAfter(argc, argv, i);
                                    else if (arg == "--folders")
                                        shape.folders = benchwhole::NumberAfter(argc, argv, i);
                                    else if (arg == "--hits")
                                        shape.hits = benchwhole::NumberAfter(argc, argv, i);
                                    else if (arg == "--aged")
                                        aged = true;
                                    else
                                        return false;
                                    return true;
                                });
    if (shape.files <= 0 || shape.hits <= 0 || shape.hits > shape.files || shape.folders <= 0) {
        std::fprintf(stderr, "bench_list: need 0 < hits <= files and folders > 0\n");
        return 1;
    }
    const int processors = benchwhole::PinToProcessors(options.cpus);
    const std::string root = benchwhole::MakeTempFolder(options.parent, "dustrel-list-bench");
    const std::string tree = root + "/tree";
    std::printf("processors: %d (%s)\n", processors, benchwhole::AllowedProcessors().c_str());
    std::printf("making %ld files in %ld folders below %s ...\n", shape.files, shape.folders, tree.c_str());
    std::fflush(stdout);
    const benchtree::PlainTree made = benchtree::MakePlainTree(tree, shape, false);
    const long hits = aged ? made.agedHits : made.hits;
    std::printf("tree: %ld folders, %ld files, %ld found by the rule%s\n", made.folders, made.files, hits,
                aged ? " (*.h, under 1000 bytes, older than 30 days)" : " (*.h)");

    const std::vector<std::string> envHit = benchwhole::PrivateEnvironment(root + "/home");
    const std::vector<std::string> envNone = benchwhole::PrivateEnvironment(root + "/home-none");
    WriteRule(envHit, tree, "*.h", aged);
    WriteRule(envNone, tree, "*.zz", false);

    std::vector<std::string> findAge;
    std::vector<std::string> fdAge;
    if (aged) {
        findAge = {"-size", "-1000c", "-daystart", "-mtime", "+30"};
        fdAge = {"--size", "-999b", "--changed-before", LocalMidnightText(-30)};
    }
    const auto with = [](std::vector<std::string> a, const std::vector<std::string>& more) {
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };
    const std::string jobs = std::to_string(processors);
    // With age and size the peers' names say so.
    const std::string also = aged ? " (+ age, size)" : "";
    std::vector<Contender> contenders;
    contenders.push_back({"Dustrel --list", {{DUSTREL_PROGRAM, "--list"}, envHit}, true, false, {}});
    contenders.push_back(
        {"bfs -name '*.h'" + also, {with({"bfs", tree, "-name", "*.h"}, findAge), envHit}, false, false, {}});
    contenders.push_back(
        {"find -name '*.h'" + also, {with({"find", tree, "-name", "*.h"}, findAge), envHit}, false, false, {}});
    contenders.push_back({"fdfind -u -j " + jobs + " -g '*.h'" + also,
                          {with(with({"fdfind", "-u", "-j", jobs, "-g", "*.h"}, fdAge), {tree}), envHit},
                          false,
                          false,
                          {}});
    contenders.push_back({"Dustrel --list, no file found", {{DUSTREL_PROGRAM, "--list"}, envNone}, true, true, {}});
    contenders.push_back({"bfs -name '*.zz'", {{"bfs", tree, "-name", "*.zz"}, envNone}, false, true, {}});

    const double bfsTarget = processors >= 4 ? 0.7 : processors >= 2 ? 1.0 : 0;
    std::vector<Pair> pairs = {
        {0, 1, bfsTarget, processors >= 2 ? "" : "no target on one processor", {}},
        {0, 2, 0, "", {}},
        {0, 3, processors >= 2 ? 1.0 : 0, "", {}},
        {4, 5, 0, "", {}},
    };

    // The untimed round: caches warm, and every program finds the same files.
    bool disagree = false;
    std::set<std::string> reference;
    for (std::size_t k :
         {std::size_t{1}, std::size_t{0}, std::size_t{2}, std::size_t{3}, std::size_t{4}, std::size_t{5}}) {
        Contender& contender = contenders[k];
        const benchwhole::Outcome outcome = benchwhole::Run(contender.process, true);
        const std::set<std::string> found = Paths(outcome.out, contender.records);
        if (k == 1)
            reference = found;
        const std::size_t want = contender.none ? 0 : static_cast<std::size_t>(hits);
        const bool same = contender.none ? found.empty() : found == reference;
        if (outcome.status != 0 || found.size() != want || !same) {
            std::printf("MISMATCH: %s found %zu files (expected %zu)%s, exit %d\n", contender.name.c_str(),
                        found.size(), want, same ? "" : ", not the same as bfs's", outcome.status);
            disagree = true;
        }
    }
    if (disagree) {
        if (!options.keep)
            benchwhole::RemoveTree(root);
        return 2;
    }

    for (int run = 0; run < options.runs; ++run) {
        for (std::size_t p = 0; p < pairs.size(); ++p) {
            Pair& pair = pairs[p];
            const auto [ta, tb] = benchwhole::InTurn(
                run + static_cast<int>(p), [&] { return benchwhole::Run(contenders[pair.a].process, false).seconds; },
                [&] { return benchwhole::Run(contenders[pair.b].process, false).seconds; });
            contenders[pair.a].seconds.push_back(ta);
            contenders[pair.b].seconds.push_back(tb);
            pair.ratios.push_back(ta / tb);
        }
    }

    std::printf("\nwhole processes, warm, %d rounds; median (min..max)\n", options.runs);
    for (const Contender& contender : contenders)
        benchwhole::Line(contender.name, benchwhole::Ms(contender.seconds), "ms");
    std::printf("\nratios pair by pair, on %d processors\n", processors);
    for (const Pair& pair : pairs)
        benchwhole::Line(contenders[pair.a].name + " / " + contenders[pair.b].name, pair.ratios, "x", pair.target, true,
                         pair.note);

    std::printf("\nsystem calls of one run under strace -c -f, a file found (%ld found, %ld folders);\n"
                "floor: an open, two getdents64 and a close a folder, a statx a file found\n",
                hits, made.folders);
    const double walkFloor =
        (4.0 * static_cast<double>(made.folders) + static_cast<double>(hits)) / static_cast<double>(hits);
    for (const std::size_t k : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
        const benchwhole::CallCount count = benchwhole::CountCalls(contenders[k].process);
        if (!count.ok) {
            std::printf("  %-48s (strace failed)\n", contenders[k].name.c_str());
            continue;
        }
        benchwhole::FloorLine(contenders[k].name, static_cast<double>(count.total) / static_cast<double>(hits),
                              walkFloor,
                              std::to_string(count.total)
                                  + " calls: " + benchwhole::CallsPer(count, static_cast<double>(hits)));
    }
    for (const std::size_t k : {std::size_t{4}, std::size_t{5}}) {
        const benchwhole::CallCount count = benchwhole::CountCalls(contenders[k].process);
        if (count.ok)
            benchwhole::FloorLine(contenders[k].name + ", a folder",
                                  static_cast<double>(count.total) / static_cast<double>(made.folders), 4.0,
                                  std::to_string(count.total)
                                      + " calls: " + benchwhole::CallsPer(count, static_cast<double>(made.folders)));
    }

    if (!options.keep)
        benchwhole::RemoveTree(root);
    else
        std::printf("kept %s\n", root.c_str());
    return benchwhole::AnyMissed() ? 3 : 0;
}
