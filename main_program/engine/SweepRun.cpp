#include "main_program/engine/SweepRun.h"

#include "main_program/engine/BrokenShortcut.h"
#include "platform/fileaccess/BrokenLink.h"
#include "platform/fileaccess/OpenCheckRun.h"
#include "platform/files/Paths.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

namespace dustrel {

namespace {

std::string AsciiUpper(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// Directory, FileSpecs, ExceptSpecs, IncSubDir and the criteria, from the
// rule's texts.
// Both criteria are taken before anything is set, so a conversion error
// (the age's first) leaves the scanner as it was.
void SetScannerFromRule(TFileScan& scan, const SweepRule& rule, const platform::UserFormat& format)
{
    const std::shared_ptr<const RuleCriteria> criteria = CriteriaOf(rule, format.groupSeparator);
    const AgeCriterion age = criteria->age.Get();
    const SizeCriterion size = criteria->size.Get();
    scan.Directory = rule.Location;
    scan.FileSpecs = rule.FileSpecs;
    scan.ExceptSpecs = rule.Except;
    scan.IncSubDir = criteria->incSubDir;
    scan.FileAgeComp = age.comp;
    if (age.comp != TFileCompType::fctNone)
        scan.FileAge = age.days;
    scan.FileSizeComp = size.comp;
    if (size.comp != TFileCompType::fctNone)
        scan.FileSize = SizeInBytes(size.amount, size.unit);
}

} // namespace

std::string FormatResultTime(int hour, int minute)
{
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d %s", hour12, minute, hour < 12 ? "AM" : "PM");
    return text;
}

bool HasShortcutExtension(std::string_view path)
{
    const std::string_view name = platform::ExtractFileName(path);
    const std::size_t dot = name.rfind('.');
    return dot != std::string_view::npos && AsciiUpper(name.substr(dot)) == ".LNK";
}

std::string_view FoundFileRow::Name() const
{
    return platform::ExtractFileName(Path);
}

std::string_view FoundFileRow::Location() const
{
    return platform::ExtractFilePath(Path);
}

namespace {

// One of the run's texts in the user's language.
std::string Shown(std::string_view text)
{
    return platform::UserText("dustrel::SweepRun", text.data());
}

std::string UnreadableShortcutsText(const std::vector<std::string>& reasons)
{
    std::string text;
    for (std::size_t i = 0; i < reasons.size() && i < UnreadableShortcuts::kNamed; ++i) {
        if (i > 0)
            text += '\n';
        text += reasons[i];
    }
    if (reasons.size() > UnreadableShortcuts::kNamed) {
        const std::size_t more = reasons.size() - UnreadableShortcuts::kNamed;
        text += "\n"
                + (more == 1 ? platform::UserText("dustrel::SweepRun",
                                                  QT_TRANSLATE_NOOP("dustrel::SweepRun",
                                                                    "%1 more shortcut could not be read either"),
                                                  {std::to_string(more)})
                             : platform::UserText("dustrel::SweepRun",
                                                  QT_TRANSLATE_NOOP("dustrel::SweepRun",
                                                                    "%1 more shortcuts could not be read either"),
                                                  {std::to_string(more)}));
    }
    return text;
}

} // namespace

UnreadableShortcuts::UnreadableShortcuts(std::vector<std::string> reasons)
    : platform::ShellLinkError(UnreadableShortcutsText(reasons)),
      reasons_(std::move(reasons))
{
}

FoundFileRow MakeFoundFileRow(std::string path, std::int64_t size, std::time_t lastWrite, int imageIndex)
{
    FoundFileRow row;
    row.Path = std::move(path);
    row.Size = size;
    row.LastWrite = lastWrite;
    row.ImageIndex = imageIndex;
    return row;
}

std::string ResultSizeText(std::int64_t size, const platform::UserFormat& format)
{
    return platform::FormatGrouped(size, format.groupSeparator);
}

std::string ResultDateText(std::time_t lastWrite, const platform::UserFormat& format)
{
    std::tm local{};
    if (!localtime_r(&lastWrite, &local))
        return {};
    const int weekday = local.tm_wday == 0 ? 7 : local.tm_wday;
    return platform::FormatDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, weekday, format.shortDateFormat);
}

std::string ResultTimeText(std::time_t lastWrite)
{
    std::tm local{};
    if (!localtime_r(&lastWrite, &local))
        return {};
    return FormatResultTime(local.tm_hour, local.tm_min);
}

SweepRun::SweepRun(SweepWindow& window, SweepProgress& progress, SweepServices services)
    : window_(window),
      progress_(progress),
      services_(std::move(services))
{
    fileScan_.FileType =
        TFileType{TFileAttr::ftReadOnly, TFileAttr::ftHidden, TFileAttr::ftArchive, TFileAttr::ftNormal};
    fileScan_.FileSpecs = "*.tmp";
    fileScan_.FileSize = 0;
    fileScan_.FileAge = 0;
    fileScan_.Pump = services_.pump;
    fileScan_.CurrInfoLabel = progress_.EntryLabel();
    // What a broken shortcut is on Windows, a link that leads nowhere is
    // here.
    fileScan_.TakeBrokenLinks = true;
}

SweepRun::~SweepRun() = default;

void SweepRun::SetExamineAsFound(std::size_t lines)
{
    fileScan_.TakeLinesAt = lines;
    if (lines > 0)
        fileScan_.TakeLines = [this] { ExamineFoundFiles(); };
    else
        fileScan_.TakeLines = nullptr;
}

void SweepRun::EBAbortClick()
{
    fileScan_.StopScan = true;
    window_.SetStartEnabled(true);
    window_.SetStatusPanelText(1, Shown(sweeptext::kAborted));
}

void SweepRun::RunSweep()
{
    if (runInProgress_)
        return;
    runInProgress_ = true;
    fileScan_.StopScan = false;
    unreadShortcuts_.clear();
    openFiles_ = std::make_unique<platform::OpenFilesPass>();
    try {
        window_.SetStatusPanelText(1, Shown(sweeptext::kSearching));
        window_.SetStatusPanelText(0, sweeptext::kBlank);
        progress_.ShowProgress();
        window_.ClearResults();
        // Copies: neither an edit of the rule list nor a change of the
        // user's formats during the run shifts what it reads.
        const std::vector<SweepRule> rules = window_.RuleRows();
        const platform::UserFormat format = platform::CurrentUserFormat();
        for (std::size_t position = 0; position < rules.size(); ++position) {
            if (fileScan_.StopScan)
                break;
            if (leaveOut_ && leaveOut_(rules[position]))
                continue;
            window_.SearchingRule(position);
            SearchRule(rules[position], format);
        }
        fileScan_.StopScan = false;
    } catch (...) {
        fileScan_.StopScan = false;
        EndRun();
        throw;
    }
    EndRun();
    if (!unreadShortcuts_.empty())
        throw UnreadableShortcuts(std::move(unreadShortcuts_));
}

void SweepRun::SearchRule(const SweepRule& rule, const platform::UserFormat& format)
{
    SetScannerFromRule(fileScan_, rule, format);

    activity_ = AsciiUpper(rule.FileSpecs).find(".LNK") != std::string::npos
                    ? Shown(sweeptext::kBrokenShortcuts)
                    : Shown(sweeptext::kSearchingFor) + rule.FileSpecs;
    progress_.SetActivity(activity_);
    progress_.SetStatus("");
    progress_.RepaintProgress();

    window_.SetStartEnabled(false);
    fileScan_.Pump.PumpNow();
    // The scanner clears the stop request when it starts, so a stop given
    // in the pump just above would be lost; honour it here instead.
    if (fileScan_.StopScan) {
        window_.SetStartEnabled(true);
        return;
    }
    // Parts examined as the walk finds them follow each other closely: one
    // snapshot of the lock table serves those of a second.
    lockTable_ = std::make_unique<platform::LockTablePass>(
        "/proc/locks", fileScan_.TakeLines ? std::chrono::steady_clock::duration(std::chrono::seconds(1))
                                           : std::chrono::steady_clock::duration::zero());
    struct ReleaseTable {
        std::unique_ptr<platform::LockTablePass>& table;
        ~ReleaseTable() { table.reset(); }
    } releaseTable{lockTable_};
    fileScan_.SetStartScan(true);
    window_.SetStartEnabled(true);

    ExamineFoundFiles();
}

void SweepRun::ExamineFoundFiles()
{
    // No messages are handled here, so nothing can see the rows before the
    // batch goes out; it goes out also when an error ends the run, so the
    // rows found before it stay.
    // The rows go out in parts, so that a large run never holds its rows
    // twice (here and in the store) nor a full row beside each path still
    // to be examined: the store keeps the rows in its own compact form, and
    // each path's bytes go as its row is stored.
    const std::size_t batch = std::min(kRowBatch, fileScan_.FileList.size());
    std::vector<FoundFileRow> rows;
    rows.reserve(batch);
    // Every path starts with the location as the rule gives it (an empty
    // one is walked as "/"); below it the check and the deletion follow
    // no link.
    const auto baseLength = static_cast<std::uint32_t>(std::max<std::size_t>(fileScan_.Directory.size(), 1));
    // The paths move into the rows, and the scanner's list goes at the end:
    // nothing of a large run is kept twice.
    struct ReleaseList {
        std::vector<std::string>& list;
        ~ReleaseList() { std::vector<std::string>().swap(list); }
    } release{fileScan_.FileList};
    try {
        // Made after the scan (or after the part of it handed on), so its
        // snapshot of the lock table is as fresh as the examination allows;
        // the other processes' open files are the run's one pass, read at its
        // first examination. Its workers check the files ahead of this loop;
        // a path moves into its row only once its result is taken, and they
        // are stopped before the list goes.
        if (!openFiles_)
            openFiles_ = std::make_unique<platform::OpenFilesPass>();
        if (!lockTable_)
            lockTable_ = std::make_unique<platform::LockTablePass>();
        platform::OpenCheckRun openCheck(fileScan_.FileList, baseLength, *openFiles_, *lockTable_);
        platform::BrokenLinkChecker links;
        // Looked up once, not for every shortcut the run examines.
        const std::string testingShortcuts = Shown(sweeptext::kTestingShortcuts);
        for (std::string& path : fileScan_.FileList) {
            platform::OpenCheckResult opened = openCheck.Next();
            // The open check never opens a link; one the walk found is
            // examined as a link, on its own size and time.
            bool link = false;
            if (opened.failure == platform::OpenCheckFailure::NotRegularFile && fileScan_.TakeBrokenLinks) {
                platform::OpenCheckResult broken = links.Check(path, baseLength);
                link = broken.failure != platform::OpenCheckFailure::NotRegularFile;
                if (link)
                    opened = broken;
            }
            bool listed = opened.Passed();
            if (!link && HasShortcutExtension(path)) {
                if (activity_ != testingShortcuts) {
                    activity_ = testingShortcuts;
                    progress_.SetActivity(activity_);
                    progress_.SetStatus(sweeptext::kBlank);
                    progress_.RepaintProgress();
                }
                // Asked also when the open check failed, so that every
                // shortcut that cannot be read is told of.
                try {
                    listed = IsBrokenShortcut(path) && listed;
                } catch (const platform::ShellLinkError& error) {
                    unreadShortcuts_.emplace_back(error.what());
                    continue;
                }
            }
            if (!listed)
                continue;
            const int icon = services_.iconIndex ? services_.iconIndex(path) : 0;
            rows.push_back(MakeFoundFileRow(std::move(path), opened.size,
                                            static_cast<std::time_t>(opened.lastWriteSeconds), icon));
            rows.back().Reach = {opened.identity, baseLength, fileScan_.LocationIdentity, link};
            if (rows.size() == batch) {
                window_.AppendResultPart(std::move(rows), false);
                rows = {};
                rows.reserve(batch);
            }
        }
    } catch (...) {
        window_.AppendResultPart(std::move(rows), true);
        throw;
    }
    // Every path is in its row now: the list's own storage goes before the
    // rows are handed on.
    std::vector<std::string>().swap(fileScan_.FileList);
    window_.AppendResultPart(std::move(rows), true);
}

void SweepRun::EndRun()
{
    // A stopped run keeps "Search Aborted!!".
    if (window_.StatusPanelText(1) == Shown(sweeptext::kSearching))
        window_.SetStatusPanelText(1, Shown(sweeptext::kFinished));
    progress_.HideProgress();
    openFiles_.reset();
    runInProgress_ = false;
}

} // namespace dustrel
