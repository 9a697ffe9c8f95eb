/*
 * Builds on disk the folder trees that the benchmarks search, and holds the date, name and
 * deletion tests they share. Both builders use fixed random seeds and take their times from
 * LocalNoon, counted from today, so ages stay the same whatever day a tree is made. They count the
 * expected matches while creating the files, which lets a caller check a search without a second
 * walk. A folder or file that cannot be made ends the process through Fail, whereas RemakeFile
 * reports failure to its caller.
 */
#include "bench/scan/BenchTree.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace benchtree {

namespace {

// Prints the text for the current errno, so it belongs right after the failing call, before
// another call can change errno.
[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "bench tree: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(1);
}

std::time_t LocalNoon(int daysFromToday)
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    // The day may leave the month's range, even below zero; mktime normalises it. 5 March minus 40
    // gives day -35, which becomes 24 January in a common year.
    parts.tm_mday += daysFromToday;
    parts.tm_hour = 12;
    parts.tm_min = parts.tm_sec = 0;
    // -1 lets mktime work out whether daylight saving applies on the target day; today's flag
    // could shift the result by an hour.
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

} // namespace

// Three levels of folders (about shape.folders in all), files spread
// evenly, a tenth of them named *.tmp in mixed case, some hidden, some
// read-only, sizes below and above 1000, mtimes old (40 to 400 days) and new
// (0 to 20 days) at noon so that no day boundary is near. Hidden folders
// hold matches that must not count; folders with a dot inside their name
// hold matches that must.
long MakeTree(const std::string& root, const TreeShape& shape, long& entries)
{
    std::mt19937 random(42);
    // Smallest branching whose cube holds all leaf folders: for 10000 the cube root is about 21.5,
    // so 22, and 22 cubed is 10648.
    const long top = std::max(1L, static_cast<long>(std::ceil(std::cbrt(static_cast<double>(shape.folders)))));
    // Rounds up, so the tree can hold more files than asked: 25 files in 10 folders gives 3 each,
    // 30 in all.
    const long perFolder = std::max(1L, (shape.files + shape.folders - 1) / shape.folders);
    long folders = 0;
    long files = 0;
    long expected = 0;
    std::vector<std::string> leaves;
    for (long a = 0; a < top; ++a)
        for (long b = 0; b < top; ++b)
            for (long c = 0; c < top && folders < shape.folders; ++c)
                leaves.push_back("/t" + std::to_string(a) + "/m" + std::to_string(b) + "/l" + std::to_string(c)),
                    ++folders;
    const std::time_t oldTimes[] = {LocalNoon(-40), LocalNoon(-100), LocalNoon(-400)};
    const std::time_t newTimes[] = {LocalNoon(0), LocalNoon(-5), LocalNoon(-20)};
    const char* const others[] = {".txt", ".dat", ".log", ".o", ".cpp", ".h", ".json", ".png", ".tmpx"};
    std::uniform_int_distribution<int> percent(0, 99);
    const auto makeFolder = [](const std::string& path) {
        if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
            Fail("mkdir " + path);
    };
    makeFolder(root);
    for (const std::string& leaf : leaves) {
        std::string path = root;
        // Creates each prefix of the leaf path in turn, parents first: for /t0/m0/l0 it stops at
        // 3, 6 and 9. Leaves share parents, so makeFolder has to accept EEXIST.
        for (std::size_t from = 1; from <= leaf.size(); ++from) {
            if (from == leaf.size() || leaf[from] == '/') {
                makeFolder(root + leaf.substr(0, from));
            }
        }
        path = root + leaf;
        const int dir = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0)
            Fail("open " + path);
        for (long i = 0; i < perFolder; ++i) {
            // The order of the random draws is part of the tree's definition: adding, dropping or
            // moving one changes every later file.
            const int kind = percent(random);
            std::string name = "file" + std::to_string(files);
            bool match = false;
            // Of the values 0 to 99, 0 to 9 give a visible match, 10 and 11 a hidden one, and the
            // rest another ending, among them .tmpx, which only a careless pattern would match.
            if (kind < 10) {
                name += (kind % 3 == 0) ? ".TMP" : (kind % 3 == 1 ? ".tmp" : ".Tmp");
                match = true;
            } else if (kind < 12) {
                name = "." + name + ".tmp"; // hidden, collected with the hidden kind
                match = true;
            } else {
                name += others[kind % 9];
            }
            const bool small = percent(random) < 60;
            const bool old = percent(random) < 50;
            const bool readOnly = percent(random) < 10;
            // Mode 0444 applies to later opens; this descriptor stays writable, so the size can
            // still be set.
            const int fd = openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, readOnly ? 0444 : 0644);
            if (fd < 0)
                Fail("create " + name);
            // Small sizes run from 0 to 891 and large ones from 1000 to 5950, so none falls
            // between 892 and 999.
            const off_t size = small ? percent(random) * 9 : 1000 + percent(random) * 50;
            if (ftruncate(fd, size) != 0)
                Fail("size " + name);
            const std::time_t when = old ? oldTimes[percent(random) % 3] : newTimes[percent(random) % 3];
            // Set after ftruncate, since changing the size would update the modification time
            // again.
            const timespec times[2] = {{when, 0}, {when, 0}};
            futimens(fd, times);
            close(fd);
            ++files;
            // Read-only files count too, because a search has to find them even though
            // DeletableByRule refuses them.
            if (match && small && old)
                ++expected;
        }
        close(dir);
    }
    // Every twentieth folder: a dotted subfolder with a match that every
    // program must report, and a hidden one with a match that none may.
    for (std::size_t i = 0; i < leaves.size(); i += 20) {
        // These files stay empty and get the 100-day time, so they pass the size and age tests;
        // only the folder's name decides whether they count.
        for (const char* sub : {"/old.files", "/.cache"}) {
            const std::string folder = root + leaves[i] + sub;
            makeFolder(folder);
            const std::string file = folder + "/hidden-away.tmp";
            const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0)
                Fail("create " + file);
            const timespec times[2] = {{oldTimes[1], 0}, {oldTimes[1], 0}};
            futimens(fd, times);
            close(fd);
            ++files;
            if (sub[1] != '.')
                ++expected;
        }
    }
    std::printf("tree: %ld folders, %ld files, %ld expected matches\n", folders, files, expected);
    entries = folders + files;
    return expected;
}

Options ParseOptions(int argc, char** argv, int runs)
{
    Options options;
    options.runs = runs;
    const char* tmp = std::getenv("TMPDIR");
    // A TMPDIR that is set but empty also falls back to /tmp.
    options.parent = tmp && *tmp ? tmp : "/tmp";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Captures i by reference and steps it past the value, so the loop does not take the
        // number for a folder.
        const auto number = [&] {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "missing number after %s\n", arg.c_str());
                std::exit(1);
            }
            return std::strtol(argv[++i], nullptr, 10);
        };
        if (arg == "--files")
            options.shape.files = number();
        else if (arg == "--folders")
            options.shape.folders = number();
        else if (arg == "--runs")
            options.runs = static_cast<int>(std::max(1L, number()));
        else if (arg == "--keep")
            options.keep = true;
        else
            options.parent = arg;
    }
    return options;
}

// With -30, a file written at noon 30 days ago is not before the result, but one from noon 31 days
// ago is.
std::time_t LocalMidnight(int daysFromToday)
{
    std::tm parts{};
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &parts);
    parts.tm_mday += daysFromToday;
    parts.tm_hour = parts.tm_min = parts.tm_sec = 0;
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

// length excludes the terminating NUL. Setting bit 0x20 folds ASCII capitals to lower case, so T
// (0x54) becomes t (0x74); the dot is compared exactly.
bool EndsWithTmp(const char* name, std::size_t length)
{
    if (length < 4)
        return false;
    const char* t = name + length - 4;
    return t[0] == '.' && (t[1] | 0x20) == 't' && (t[2] | 0x20) == 'm' && (t[3] | 0x20) == 'p';
}

// Both limits are exclusive: 999 bytes passes and 1000 does not, nor does a time equal to cutoff.
// The name is left to the caller.
bool DeletableByRule(const struct stat& st, std::time_t cutoff)
{
    return S_ISREG(st.st_mode) && st.st_size < 1000 && st.st_mtim.tv_sec < cutoff && (st.st_mode & S_IWUSR) != 0;
}

PlainTree MakePlainTree(const std::string& root, const PlainShape& shape, bool keepHits)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> percent(0, 99);
    const long top = std::max(1L, static_cast<long>(std::ceil(std::cbrt(static_cast<double>(shape.folders)))));
    const long leafCount = std::max(1L, shape.folders);
    const long perFolder = std::max(1L, (shape.files + leafCount - 1) / leafCount);
    const std::time_t cutoff = LocalMidnight(-30);
    const std::time_t oldTimes[] = {LocalNoon(-40), LocalNoon(-100), LocalNoon(-400)};
    const std::time_t newTimes[] = {LocalNoon(0), LocalNoon(-5), LocalNoon(-20)};
    const char* const others[] = {".c", ".txt", ".o", ".json", ".png", ".log", ".dat", ".md"};
    PlainTree tree;
    const auto makeFolder = [&tree](const std::string& path) {
        if (mkdir(path.c_str(), 0755) != 0) {
            if (errno != EEXIST)
                Fail("mkdir " + path);
            return;
        }
        // Counts only folders created by this call, so one that already existed is left out.
        ++tree.folders;
    };
    makeFolder(root);
    long leaves = 0;
    // Each level stops once enough leaves exist, so no empty branch is made. 10000 leaves need 21
    // first-level and 455 second-level folders, 10477 in all with a new root.
    for (long a = 0; a < top && leaves < leafCount; ++a) {
        const std::string first = root + "/t" + std::to_string(a);
        makeFolder(first);
        for (long b = 0; b < top && leaves < leafCount; ++b) {
            const std::string second = first + "/m" + std::to_string(b);
            makeFolder(second);
            for (long c = 0; c < top && leaves < leafCount; ++c, ++leaves) {
                const std::string path = second + "/l" + std::to_string(c);
                makeFolder(path);
                const int dir = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (dir < 0)
                    Fail("open " + path);
                // The cap on tree.files keeps the rounded-up perFolder from exceeding shape.files;
                // it also keeps the division below from running when shape.files is 0.
                for (long i = 0; i < perFolder && tree.files < shape.files; ++i) {
                    const long n = tree.files;
                    // Exactly shape.hits of shape.files, spread evenly.
                    const bool hit = (n + 1) * shape.hits / shape.files != n * shape.hits / shape.files;
                    const std::string name = "file" + std::to_string(n) + (hit ? ".h" : others[n % 8]);
                    const int fd = openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                    if (fd < 0)
                        Fail("create " + name);
                    const off_t size = percent(random) * 20;
                    const bool old = percent(random) < 50;
                    const std::time_t when = old ? oldTimes[percent(random) % 3] : newTimes[percent(random) % 3];
                    if (ftruncate(fd, size) != 0)
                        Fail("size " + name);
                    const timespec times[2] = {{when, 0}, {when, 0}};
                    futimens(fd, times);
                    close(fd);
                    ++tree.files;
                    if (hit) {
                        ++tree.hits;
                        if (size < 1000 && when < cutoff)
                            ++tree.agedHits;
                        // Path, size and time are all RemakeFile needs to restore the file after a
                        // deletion.
                        if (keepHits)
                            tree.hitFiles.push_back({path + "/" + name, size, when});
                    }
                }
                close(dir);
            }
        }
    }
    return tree;
}

bool RemakeFile(const PlainFile& file)
{
    // O_EXCL makes this fail if the file is still there, so a deletion that did not happen shows
    // up as false.
    const int fd = open(file.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = ftruncate(fd, file.size) == 0;
    const timespec times[2] = {{file.mtime, 0}, {file.mtime, 0}};
    // The call stands before ok so that it runs even after a failed ftruncate; close below is
    // placed first for the same reason, so the descriptor is released either way.
    ok = futimens(fd, times) == 0 && ok;
    return close(fd) == 0 && ok;
}

} // namespace benchtree
