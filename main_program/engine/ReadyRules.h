#pragma once
// Ready-made rules: the places where a Linux desktop keeps what it no
// longer needs, each as an ordinary rule of five texts that the user may
// add, edit and remove like any other. The table below is the whole list;
// adding a rule is one line there (and its case in the tests).
//
// What a rule would find now is counted with the sweep run itself, so the
// count is what a sweep would list: the scanner's matches that pass the
// open check (and, for shortcut files, the broken-shortcut test).

#include "main_program/engine/FileCompType.h"
#include "main_program/engine/KeptPlaces.h"
#include "main_program/engine/SweepRule.h"
#include "platform/wording/UserText.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace dustrel {

// The folders a ready-made rule starts from.
enum class ReadyFolder {
    Home,     // the home folder
    Cache,    // $XDG_CACHE_HOME
    Download, // the user's download folder (user-dirs.dirs)
    Tmp,      // /tmp
    VarTmp,   // /var/tmp
};

struct ReadyRule {
    // The title and the why-line are shown in the user's language (context
    // "dustrel::ReadyRules"); the five texts a rule stores never are.
    std::string_view title;
    // One short line: what it takes and why that is safe to let go.
    std::string_view why;
    ReadyFolder folder;
    std::string_view below; // a folder below `folder`, or empty
    std::string_view fileSpecs;
    TFileCompType ageComp;
    std::int32_t days;
    bool subfolders;
};

// A rule's age is the age of the file's last write.
inline constexpr ReadyRule kReadyRules[] = {
    {QT_TRANSLATE_NOOP("dustrel::ReadyRules", "Old thumbnails"),
     QT_TRANSLATE_NOOP("dustrel::ReadyRules",
                       "Made over 90 days ago (dated when made, not when shown); made again when needed."),
     ReadyFolder::Cache, "thumbnails", "*", TFileCompType::fctGreaterThan, 90, true},
    {QT_TRANSLATE_NOOP("dustrel::ReadyRules", "Old cache files"),
     QT_TRANSLATE_NOOP("dustrel::ReadyRules",
                       "Unchanged for 180 days; programs keep here only what they can fetch or make again."),
     ReadyFolder::Cache, "", "*", TFileCompType::fctGreaterThan, 180, true},
    {QT_TRANSLATE_NOOP("dustrel::ReadyRules", "Unfinished downloads (*.part)"),
     QT_TRANSLATE_NOOP("dustrel::ReadyRules",
                       "What a browser left of a download that never finished; untouched for 7 days."),
     ReadyFolder::Download, "", "*.part", TFileCompType::fctGreaterThan, 7, true},
    {QT_TRANSLATE_NOOP("dustrel::ReadyRules", "Unfinished downloads (*.crdownload)"),
     QT_TRANSLATE_NOOP("dustrel::ReadyRules",
                       "What a browser left of a download that never finished; untouched for 7 days."),
     ReadyFolder::Download, "", "*.crdownload", TFileCompType::fctGreaterThan, 7, true},
    {QT_TRANSLATE_NOOP("dustrel::ReadyRules", "Unfinished downloads (*.download)"),
     QT_TRANSLATE_NOOP("dustrel::ReadyRules",
                       "What a browser left of a download that never finished; untouched for 7 days."),
     ReadyFolder::Download, "", "*.download", TFileCompType::fctGreaterThan, 7, true},
    {QT_TRANSLATE_NOOP("dustrel::ReadyRules", "Editor backups (*~)"),
     QT_TRANSLATE_NOOP("dustrel::ReadyRules",
                       "Copies an editor keeps beside a file it saves, 30 days old; the file itself stays."),
     ReadyFolder::Home, "", "*~", TFileCompType::fctGreaterThan, 30, true},
    {QT_TRANSLATE_NOOP("dustrel::ReadyRules", "Core dumps (core)"),
     QT_TRANSLATE_NOOP("dustrel::ReadyRules",
                       "The memory image of a crashed program, of use only to whoever debugs it."),
     ReadyFolder::Home, "", "core", TFileCompType::fctNone, 0, false},
    {QT_TRANSLATE_NOOP("dustrel::ReadyRules", "Core dumps (core.*)"),
     QT_TRANSLATE_NOOP("dustrel::ReadyRules",
                       "Memory images of crashed programs (core.1234); look first: core.zip fits too."),
     ReadyFolder::Home, "", "core.*", TFileCompType::fctNone, 0, false},
    {QT_TRANSLATE_NOOP("dustrel::ReadyRules", "Compiled Python files (*.pyc)"),
     QT_TRANSLATE_NOOP("dustrel::ReadyRules", "Compiled copies, 90 days old; Python makes them again from the source."),
     ReadyFolder::Home, "", "*.pyc", TFileCompType::fctGreaterThan, 90, true},
    {QT_TRANSLATE_NOOP("dustrel::ReadyRules", "Old files in /tmp"),
     QT_TRANSLATE_NOOP("dustrel::ReadyRules",
                       "Yours, unchanged for 10 days: the age at which systemd's temp cleaner removes them."),
     ReadyFolder::Tmp, "", "*", TFileCompType::fctGreaterThan, 10, true},
    {QT_TRANSLATE_NOOP("dustrel::ReadyRules", "Old files in /var/tmp"),
     QT_TRANSLATE_NOOP("dustrel::ReadyRules",
                       "Yours, unchanged for 30 days: the age at which systemd's temp cleaner removes them."),
     ReadyFolder::VarTmp, "", "*", TFileCompType::fctGreaterThan, 30, true},
    {QT_TRANSLATE_NOOP("dustrel::ReadyRules", "Old session log (.xsession-errors.old)"),
     QT_TRANSLATE_NOOP("dustrel::ReadyRules", "The log of the session before the last; each log-in starts a new one."),
     ReadyFolder::Home, "", ".xsession-errors.old", TFileCompType::fctNone, 0, false},
};
inline constexpr std::size_t kReadyRuleCount = std::size(kReadyRules);

// Where the folders are: the user's, or a test's.
struct ReadyRuleFolders {
    std::string home;
    std::string cache;
    std::string download;
    std::string tmp = "/tmp";
    std::string varTmp = "/var/tmp";

    // From HOME, XDG_CACHE_HOME and user-dirs.dirs, read now.
    static ReadyRuleFolders OfUser();
};

// The rule's location: its folder, and the folder below it when it has one.
std::string ReadyRuleLocation(const ReadyRule& ready, const ReadyRuleFolders& folders);

// The rule's five texts, as the rule editor writes them.
SweepRule ReadyRuleTexts(const ReadyRule& ready, const ReadyRuleFolders& folders);

// The ready-made rules whose location is a folder now (links followed), in
// the table's order.
struct OfferedRule {
    std::size_t index; // into kReadyRules
    SweepRule rule;
};
std::vector<OfferedRule> OfferedReadyRules(const ReadyRuleFolders& folders);

// How many files a rule finds, and their bytes.
struct RuleFinds {
    std::int64_t files = 0;
    std::int64_t bytes = 0;
    friend bool operator==(const RuleFinds&, const RuleFinds&) = default;
};

// What a sweep of this one rule would list now, and the paths when asked.
// Runs on the calling thread (any thread) and returns early, with what it
// has counted so far, once `stop` is set. While the walk goes on, `running`
// (when set) is called now and then on the same thread with the files
// matched so far; the final count, of the files that pass the checks too,
// is the result. A rule text that cannot be read finds nothing. Kept
// places (when given) are left out, as every sweep leaves them out.
RuleFinds CountRuleFinds(const SweepRule& rule, const std::atomic<bool>& stop,
                         const std::function<void(const RuleFinds&)>& running = {},
                         std::vector<std::string>* paths = nullptr, const std::vector<KeptPlace>* kept = nullptr);

} // namespace dustrel
