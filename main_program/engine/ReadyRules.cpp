/*
 * Turns the table of ready-made rules into ordinary rules for a given set of folders, and offers
 * those whose location exists as a folder. Counting runs a real sweep session on one rule, with a
 * report that tallies rows instead of showing them. While the session works, its pump gives a
 * running count of the matches and passes on a stop request.
 */
#include "main_program/engine/ReadyRules.h"

#include "main_program/engine/SweepSession.h"
#include "platform/files/Paths.h"
#include "platform/xdg/UserDirs.h"
#include "platform/xdg/XdgPaths.h"

#include <chrono>
#include <exception>
#include <utility>

#include <sys/stat.h>

namespace dustrel {

namespace {

const std::string& FolderOf(ReadyFolder folder, const ReadyRuleFolders& folders)
{
    switch (folder) {
    case ReadyFolder::Home: return folders.home;
    case ReadyFolder::Cache: return folders.cache;
    case ReadyFolder::Download: return folders.download;
    case ReadyFolder::Tmp: return folders.tmp;
    case ReadyFolder::VarTmp: return folders.varTmp;
    }
    return folders.home;
}

// What a session finds for one rule: the rows it would list are counted
// and, when asked, their paths kept; nothing is shown.
class FindsCounter : public SweepReport {
public:
    explicit FindsCounter(std::vector<std::string>* paths) : paths_(paths)
    {
        // Emptied even when the count is stopped before it starts, so paths of an earlier count
        // never remain.
        if (paths_)
            paths_->clear();
    }

    void RowsFound(std::size_t, const std::vector<FoundFileRow>& rows) override
    {
        for (const FoundFileRow& row : rows) {
            ++finds.files;
            finds.bytes += row.Size;
            if (paths_)
                paths_->push_back(row.Path);
        }
    }

    RuleFinds finds;

private:
    // Not owned, and null when the caller wants only the numbers.
    std::vector<std::string>* paths_;
};

} // namespace

ReadyRuleFolders ReadyRuleFolders::OfUser()
{
    // The two temporary folders keep their defaults, /tmp and /var/tmp.
    ReadyRuleFolders folders;
    folders.home = platform::ExcludeTrailingSeparator(platform::HomeFolder());
    folders.cache = platform::ExcludeTrailingSeparator(platform::CacheHome());
    folders.download = platform::UserDirectory("DOWNLOAD");
    return folders;
}

std::string ReadyRuleLocation(const ReadyRule& ready, const ReadyRuleFolders& folders)
{
    std::string location = platform::ExcludeTrailingSeparator(FolderOf(ready.folder, folders));
    if (!ready.below.empty()) {
        // The root already ends in a slash: "/" and "thumbnails" give "/thumbnails", while
        // "/a/.cache" gives "/a/.cache/thumbnails".
        if (location != "/")
            location += '/';
        location += ready.below;
    }
    return location;
}

SweepRule ReadyRuleTexts(const ReadyRule& ready, const ReadyRuleFolders& folders)
{
    SweepRule rule;
    rule.Location = ReadyRuleLocation(ready, folders);
    rule.FileSpecs = std::string(ready.fileSpecs);
    rule.AgeText = FormatAgeText(ready.ageComp, ready.days);
    rule.SizeText = FormatSizeText(TFileCompType::fctNone, 0, TSizeUnit::suBytes);
    rule.SubDirText = FormatSubDirText(ready.subfolders);
    return WithCriteria(std::move(rule));
}

std::vector<OfferedRule> OfferedReadyRules(const ReadyRuleFolders& folders)
{
    std::vector<OfferedRule> offered;
    for (std::size_t i = 0; i < kReadyRuleCount; ++i) {
        SweepRule rule = ReadyRuleTexts(kReadyRules[i], folders);
        struct stat st {};
        // The folder is tested by itself, because an unknown one with "thumbnails" below it would
        // become "/thumbnails", a place outside the user's folders.
        if (FolderOf(kReadyRules[i].folder, folders).empty() || stat(rule.Location.c_str(), &st) != 0 ||
            !S_ISDIR(st.st_mode))
            continue;
        // The table index goes along, since skipped rules make the position in this list differ
        // from it.
        offered.push_back({i, std::move(rule)});
    }
    return offered;
}

RuleFinds CountRuleFinds(const SweepRule& rule, const std::atomic<bool>& stop,
                         const std::function<void(const RuleFinds&)>& running, std::vector<std::string>* paths,
                         const std::vector<KeptPlace>* kept)
{
    FindsCounter counter(paths);
    // The pump has to exist before the session it looks at, so it reaches it through this pointer
    // and does nothing while that is null.
    SweepSession* session = nullptr;
    // What the walk has matched so far; the checks after it may drop some.
    RuleFinds matched;
    // Index of the first entry in the session's file list not yet added to matched, so each call
    // looks only at new entries.
    std::size_t seen = 0;
    SweepServices services;
    services.pump = ThrottledPump(
        [&] {
            if (!session)
                return;
            std::vector<std::string>& list = session->FileScan().FileList;
            if (!stop.load(std::memory_order_relaxed)) {
                // The list has become shorter since the last call, so counting resumes from its
                // front.
                if (seen > list.size())
                    seen = 0;
                for (; seen < list.size(); ++seen) {
                    struct stat st {};
                    ++matched.files;
                    // A link counts with its own size, not its target's; a file already gone adds
                    // to the files but not to the bytes.
                    if (lstat(list[seen].c_str(), &st) == 0)
                        matched.bytes += st.st_size;
                }
                if (running)
                    running(matched);
            }
            // Read again here because running may itself have set stop.
            if (stop.load(std::memory_order_relaxed)) {
                // Nothing collected is examined any more: the count ends now.
                session->Stop();
                list.clear();
            }
        },
        std::chrono::milliseconds(100));
    SweepSession sweep(counter, nullptr, std::move(services));
    sweep.SetKeepRows(false);
    if (kept)
        sweep.SetKeptPlaces(*kept);
    session = &sweep;
    if (stop.load())
        return {};
    try {
        sweep.Sweep({rule});
    } catch (const std::exception&) {
        // A text that cannot be read finds nothing; a shortcut that cannot
        // be read is left out, as the sweep leaves it out.
    }
    // Taken from the reported rows, not from matched, which may include files the later checks
    // dropped.
    return counter.finds;
}

} // namespace dustrel
