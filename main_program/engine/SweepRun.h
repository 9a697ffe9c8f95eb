#pragma once
// The sweep run: turns the rule list into the rows of the results list.
//
// For each rule, in list order, the run sets the scanner from the rule's
// texts, lets it collect the matching paths while the user interface stays
// live, then examines each path (the open check, the broken-shortcut test
// for ".LNK" files; for a symbolic link that leads nowhere, which is listed
// as a broken shortcut is, the link's own check) and appends a row for
// every file that may be deleted.
// A progress dialog shows what is being searched and offers the stop
// command.
//
// The engine has no Qt: what the run needs of the windows is stated here as
// small interfaces.
//
// How the front ends plug in: through SweepSession (SweepSession.h), which
// owns the one SweepRun of a job and answers SweepWindow itself, with the
// rules it was given, its store of found rows and the front end's
// SweepReport. The main window's progress dialog TForm3 implements
// SweepProgress.
//   - RunSweep() runs the message loop from inside itself (through the
//     pump). A handler reached from there must not destroy the run: a close
//     of the main window during a run stops it and closes once
//     RunInProgress() is false again (after RunSweep() has returned).
//   - The deletion (RowDeletion.h) works on the rows' Path, never on a path
//     rebuilt from the shown texts.
//   - Before the first run the front ends hand the user's number and date
//     formats to platform::SetUserFormat(); each run reads them at its start.

#include "main_program/engine/ListColumns.h"
#include "main_program/engine/SweepRule.h"
#include "main_program/engine/Tscnfile.h"
#include "main_program/engine/UiHooks.h"
#include "platform/fileaccess/FileReach.h"
#include "platform/files/UserFormat.h"
#include "platform/shelllink/ShellLink.h"
#include "platform/wording/UserText.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class LockTablePass;
class OpenFilesPass;
} // namespace platform

namespace dustrel {

// One row of the results list, kept as the facts of the file: its raw path
// and its size, last-write time and icon as numbers. The shown texts are
// made from them when a list asks (ResultListModel::StoredText), in the user's formats,
// so a row costs little more than its path.
struct FoundFileRow {
    // The path the file was found under, bytes as the file system gave them;
    // the deletion uses this, never a path rebuilt from shown text.
    std::string Path;
    std::int64_t Size = 0;      // bytes
    std::int64_t LastWrite = 0; // seconds since the epoch
    int ImageIndex = 0;
    // Which file the open check saw, and where the rule's location ends in
    // Path: the deletion reaches the file below it without following a
    // link and acts only while it is still that file.
    platform::FileReach Reach{};

    // After the last "/", and up to and including it: Location() + Name()
    // is Path.
    std::string_view Name() const;
    std::string_view Location() const;

    friend bool operator==(const FoundFileRow&, const FoundFileRow&) = default;
};

// The row of a file found under path, of size bytes and last written at
// lastWrite (seconds since the epoch).
FoundFileRow MakeFoundFileRow(std::string path, std::int64_t size, std::time_t lastWrite, int imageIndex);

// The texts of the number columns, as the result list shows them: Size
// grouped ("1,234"), Date in the user's short date format and Time as
// "h:mm AM/PM", both of the local time.
std::string ResultSizeText(std::int64_t size, const platform::UserFormat& format);
std::string ResultDateText(std::time_t lastWrite, const platform::UserFormat& format);
std::string ResultTimeText(std::time_t lastWrite);

// "h:mm AM/PM" of a local time: midnight and noon are 12.
std::string FormatResultTime(int hour, int minute);

// Whether the path names a shortcut file: its extension (from the last "."
// after the last "/"), in capitals, is ".LNK".
bool HasShortcutExtension(std::string_view path);

// The shortcut files of a run that the reader failed on. Each was left out
// of the list and the run went on: anyone may drop a damaged .lnk into a
// shared folder such as /tmp, and it must not stop every sweep of it. The
// text names the first few, one a line, and counts the rest.
class UnreadableShortcuts : public platform::ShellLinkError {
public:
    static constexpr std::size_t kNamed = 5;
    explicit UnreadableShortcuts(std::vector<std::string> reasons);
    // The reader's error of each, in the order they were found.
    const std::vector<std::string>& Reasons() const { return reasons_; }

private:
    std::vector<std::string> reasons_;
};

// The most rows the run hands on at once.
inline constexpr std::size_t kRowBatch = 4096;
// The paths a listing examines at a time as they are found.
inline constexpr std::size_t kListedAtOnce = std::size_t{1} << 16;

// What the run needs of the main window.
class SweepWindow {
public:
    // The rules of the rule list LVSetup, in list order. The run takes this
    // copy once, at its start, so edits of the list during the run never
    // shift what it reads.
    virtual std::vector<SweepRule> RuleRows() const = 0;

    // The results list ListView: empty it; append rows in the given order
    // (one call per rule, so a model inserts them in one go).
    virtual void ClearResults() = 0;
    virtual void AppendResults(std::vector<FoundFileRow> rows) = 0;
    // The run hands a rule's rows on in parts of at most kRowBatch, so that
    // a large run never holds a full row beside each path still to be
    // examined; `last` ends the rule's parts. No message is handled between
    // the parts of a rule. A window that stores rows in a compact form of
    // its own takes each part in and shows them all at the last; by
    // default each part is appended as it comes.
    virtual void AppendResultPart(std::vector<FoundFileRow> rows, bool last)
    {
        (void)last;
        if (!rows.empty())
            AppendResults(std::move(rows));
    }
    // The rows appended from now on are of the rule at this position of
    // RuleRows(), until the next call.
    virtual void SearchingRule(std::size_t position) { (void)position; }

    // The status bar: panel 0 (hints) and panel 1 (status). The run reads
    // panel 1 back at its end.
    virtual std::string StatusPanelText(int panel) const = 0;
    virtual void SetStatusPanelText(int panel, std::string_view text) = 0;

    // Enables or disables EBStart and repaints it at once.
    virtual void SetStartEnabled(bool enabled) = 0;

protected:
    virtual ~SweepWindow() = default;
};

// What the run needs of the progress dialog TForm3.
class SweepProgress {
public:
    // Shows the dialog without blocking (the main window stays usable) and
    // brings it to the front.
    virtual void ShowProgress() = 0;
    virtual void HideProgress() = 0;
    // Label3, the current activity.
    virtual void SetActivity(std::string_view text) = 0;
    // Status: replaces whatever entry it shows with this text.
    virtual void SetStatus(std::string_view text) = 0;
    // Paints both labels and the dialog at once.
    virtual void RepaintProgress() = 0;
    // Status as the scanner's label for the entry under examination.
    virtual InfoLabel* EntryLabel() = 0;

protected:
    virtual ~SweepProgress() = default;
};

struct SweepServices {
    // Hands pending user-interface messages to the message loop; the scanner
    // yields through it, and the run pumps once before each scan.
    ThrottledPump pump;
    // ShellIconIndex; rows get index 0 when it is not set.
    std::function<int(const std::string& path)> iconIndex;
};

// The texts the run shows, in English; the run shows each in the user's
// language.
namespace sweeptext {
inline constexpr std::string_view kSearching = QT_TRANSLATE_NOOP("dustrel::SweepRun", "Searching!!");
inline constexpr std::string_view kFinished = QT_TRANSLATE_NOOP("dustrel::SweepRun", "Search Finished!!");
inline constexpr std::string_view kAborted = QT_TRANSLATE_NOOP("dustrel::SweepRun", "Search Aborted!!");
inline constexpr std::string_view kSearchingFor = QT_TRANSLATE_NOOP("dustrel::SweepRun", "Searching for ");
inline constexpr std::string_view kBrokenShortcuts =
    QT_TRANSLATE_NOOP("dustrel::SweepRun", "Searching for broken shortcuts");
inline constexpr std::string_view kTestingShortcuts = QT_TRANSLATE_NOOP("dustrel::SweepRun", "Testing Shortcuts...");
inline constexpr std::string_view kBlank = " ";
} // namespace sweeptext

class SweepRun {
public:
    SweepRun(SweepWindow& window, SweepProgress& progress, SweepServices services);
    ~SweepRun();
    SweepRun(const SweepRun&) = delete;
    SweepRun& operator=(const SweepRun&) = delete;

    // The handler SpeedButton3Click of EBStart and StartDustrel1. Returns
    // when the run has ended; does nothing while a run is under way. Throws
    // EConvertError for a rule text whose number cannot be read (the run
    // ends at that rule, before its scan; the rows appended so far stay),
    // and, once every rule has been searched, UnreadableShortcuts when the
    // reader failed on a shortcut file (that file was not listed). Either
    // way the run has ended first.
    void RunSweep();

    // The stop command: honoured at the scanner's next check. While no run
    // is under way it only shows "Search Aborted!!" and enables EBStart.
    void EBAbortClick();

    bool RunInProgress() const { return runInProgress_; }

    // Rules the runs pass over, asked of each rule in list order as its
    // turn comes (the log-in sweep leaves some to a sweep someone watches);
    // empty: none.
    void SetLeaveOut(std::function<bool(const SweepRule&)> leaveOut) { leaveOut_ = std::move(leaveOut); }

    // With lines, each rule's files are examined as the walk finds them,
    // about so many at a time (TFileScan::TakeLines), so that a run of any
    // size holds no more than so many paths; with 0, after the rule's walk.
    // For a front end that keeps no rows: the activity it shows and the
    // rows' order stay the same, but a part of the rows comes while the
    // walk goes on.
    void SetExamineAsFound(std::size_t lines);

    // The scanner FileScan, set up as the main window's: hidden files are
    // collected, system files and folders are not, no content test. The
    // run sets Directory, FileSpecs, IncSubDir and the criteria before each
    // scan; the value of an absent criterion stays as it was.
    TFileScan& FileScan() { return fileScan_; }
    const TFileScan& FileScan() const { return fileScan_; }

private:
    void SearchRule(const SweepRule& rule, const platform::UserFormat& format);
    void ExamineFoundFiles();
    void EndRun();

    SweepWindow& window_;
    SweepProgress& progress_;
    SweepServices services_;
    TFileScan fileScan_;
    bool runInProgress_ = false;
    // What Label3 reads; the run is its only writer.
    std::string activity_;
    // The reader's errors of this run's shortcut files.
    std::vector<std::string> unreadShortcuts_;
    std::function<bool(const SweepRule&)> leaveOut_;
    // The other processes' open files, read at the run's first examination
    // and shared by the rules after it.
    std::unique_ptr<platform::OpenFilesPass> openFiles_;
    // The lock table's snapshot of the rule under examination: read anew
    // for each examination after a walk, and for the parts of a walk
    // examined as found at most once a second.
    std::unique_ptr<platform::LockTablePass> lockTable_;
};

} // namespace dustrel
