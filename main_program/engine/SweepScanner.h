#pragma once
// The sweep run's hold on the file scanner TFileScan, in a unit of its own.
// The scanner's header and the rule's header both define a type named
// AgeCriterion, so no unit can include both; the run reads rules, and only
// this unit sees the scanner.

#include "main_program/engine/FileCompType.h"
#include "main_program/engine/UiHooks.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dustrel {

class TFileScan;

// The criteria a rule's texts give the scanner.
struct ScanCriteria {
    std::string directory;
    std::string fileSpecs;
    bool incSubDir = true;
    TFileCompType ageComp = TFileCompType::fctNone;
    std::int32_t age = 0;
    TFileCompType sizeComp = TFileCompType::fctNone;
    std::int64_t sizeBytes = 0;
};

class SweepScanner {
public:
    // The scanner as the main window sets it up: hidden files are collected,
    // system files and folders are not, no content test.
    SweepScanner(ThrottledPump pump, InfoLabel* entryLabel);
    ~SweepScanner();
    SweepScanner(const SweepScanner&) = delete;
    SweepScanner& operator=(const SweepScanner&) = delete;

    // Directory, FileSpecs, IncSubDir and the comparisons; the value of an
    // absent criterion stays as it was (the scanner ignores it).
    void SetCriteria(const ScanCriteria& criteria);
    // StartScan := true.
    void Scan();
    // Hands pending messages to the message loop once, now.
    void PumpNow();

    const std::vector<std::string>& FileList() const;
    bool StopScan() const;
    void SetStopScan(bool stop);
    const std::string& Directory() const;

    TFileScan& Scanner() { return *scan_; }

private:
    std::unique_ptr<TFileScan> scan_;
};

} // namespace dustrel
