#include "main_program/engine/ReadyRules.h"

#include "main_program/engine/SweepRun.h"
#include "platform/xdg/UserDirs.h"
#include "platform/xdg/XdgPaths.h"

#include <chrono>
#include <exception>
#include <utility>

#include <sys/stat.h>

namespace dustrel {

namespace {

std::string WithoutClosingSeparator(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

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

// The sweep run's window for one rule: the rows it would list are counted
// and, when asked, their paths kept; nothing is shown.
class CountingWindow : public SweepWindow {
public:
    CountingWindow(const SweepRule& rule, std::vector<std::string>* paths) : rule_(rule), paths_(paths) {}

    std::vector<SweepRule> RuleRows() const override { return {rule_}; }
    void ClearResults() override
    {
        finds = {};
        if (paths_)
            paths_->clear();
    }
    void AppendResults(std::vector<FoundFileRow> rows) override
    {
        for (FoundFileRow& row : rows) {
            ++finds.files;
            finds.bytes += row.Size;
            if (paths_)
                paths_->push_back(std::move(row.Path));
        }
    }
    std::string StatusPanelText(int panel) const override { return panel == 1 ? status_ : std::string(); }
    void SetStatusPanelText(int panel, std::string_view text) override
    {
        if (panel == 1)
            status_ = text;
    }
    void SetStartEnabled(bool) override {}

    RuleFinds finds;

private:
    SweepRule rule_;
    std::vector<std::string>* paths_;
    std::string status_;
};

class NoProgress : public SweepProgress {
public:
    void ShowProgress() override {}
    void HideProgress() override {}
    void SetActivity(std::string_view) override {}
    void SetStatus(std::string_view) override {}
    void RepaintProgress() override {}
    InfoLabel* EntryLabel() override { return nullptr; }
};

} // namespace

ReadyRuleFolders ReadyRuleFolders::OfUser()
{
    ReadyRuleFolders folders;
    folders.home = WithoutClosingSeparator(platform::HomeFolder());
    folders.cache = WithoutClosingSeparator(platform::CacheHome());
    folders.download = platform::UserDirectory("DOWNLOAD");
    return folders;
}

std::string ReadyRuleLocation(const ReadyRule& ready, const ReadyRuleFolders& folders)
{
    std::string location = WithoutClosingSeparator(FolderOf(ready.folder, folders));
    if (!ready.below.empty()) {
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
    return rule;
}

std::vector<OfferedRule> OfferedReadyRules(const ReadyRuleFolders& folders)
{
    std::vector<OfferedRule> offered;
    for (std::size_t i = 0; i < kReadyRuleCount; ++i) {
        SweepRule rule = ReadyRuleTexts(kReadyRules[i], folders);
        struct stat st {};
        if (FolderOf(kReadyRules[i].folder, folders).empty() || stat(rule.Location.c_str(), &st) != 0 ||
            !S_ISDIR(st.st_mode))
            continue;
        offered.push_back({i, std::move(rule)});
    }
    return offered;
}

RuleFinds CountRuleFinds(const SweepRule& rule, const std::atomic<bool>& stop,
                         const std::function<void(const RuleFinds&)>& running, std::vector<std::string>* paths)
{
    CountingWindow window(rule, paths);
    NoProgress progress;
    SweepRun* run = nullptr;
    // What the walk has matched so far; the checks after it may drop some.
    RuleFinds matched;
    std::size_t seen = 0;
    SweepServices services;
    services.pump = ThrottledPump(
        [&] {
            if (!run)
                return;
            std::vector<std::string>& list = run->FileScan().FileList;
            if (!stop.load(std::memory_order_relaxed)) {
                if (seen > list.size())
                    seen = 0;
                for (; seen < list.size(); ++seen) {
                    struct stat st {};
                    ++matched.files;
                    if (lstat(list[seen].c_str(), &st) == 0)
                        matched.bytes += st.st_size;
                }
                if (running)
                    running(matched);
            }
            if (stop.load(std::memory_order_relaxed)) {
                // Nothing collected is examined any more: the count ends now.
                run->EBAbortClick();
                list.clear();
            }
        },
        std::chrono::milliseconds(100));
    SweepRun sweep(window, progress, std::move(services));
    run = &sweep;
    if (stop.load())
        return {};
    try {
        sweep.RunSweep();
    } catch (const std::exception&) {
        // A text that cannot be read finds nothing; a shortcut that cannot
        // be read is left out, as the sweep leaves it out.
    }
    return window.finds;
}

} // namespace dustrel
