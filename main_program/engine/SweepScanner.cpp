/*
 * Puts one heap-held TFileScan behind forwarding calls, so that a scan can be set up, started,
 * stopped and read without its header. The constructor fixes the file types and gives starting
 * values. SetCriteria then overwrites the folder, the specs and the comparisons for the next scan,
 * Scan starts it, and the file list and the stop flag are read straight from the same object, with
 * no copy held in between.
 */
#include "main_program/engine/SweepScanner.h"

#include "main_program/engine/Tscnfile.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace dustrel {

namespace {

// The scanner's size criterion may be narrower than the rule's byte count;
// a count beyond its range is held at the nearest value it can take.
template <class Target>
Target ToCriterion(std::int64_t bytes)
{
    if constexpr (sizeof(Target) < sizeof(std::int64_t)) {
        // For a signed 32-bit Target, 3000000000 bytes is held at 2147483647; a plain cast would
        // turn it into a negative size.
        return static_cast<Target>(std::clamp<std::int64_t>(bytes, std::numeric_limits<Target>::min(),
                                                            std::numeric_limits<Target>::max()));
    } else {
        return static_cast<Target>(bytes);
    }
}

} // namespace

SweepScanner::SweepScanner(ThrottledPump pump, InfoLabel* entryLabel)
    : scan_(std::make_unique<TFileScan>())
{
    scan_->FileType = TFileType{TFileAttr::ftReadOnly, TFileAttr::ftHidden, TFileAttr::ftArchive,
                                TFileAttr::ftNormal};
    scan_->FileSpecs = "*.tmp";
    scan_->FileSize = 0;
    scan_->FileAge = 0;
    scan_->Pump = std::move(pump);
    scan_->CurrInfoLabel = entryLabel;
}

// Defined here, where TFileScan is complete: the header only declares it, and a unique_ptr cannot
// delete an incomplete type.
SweepScanner::~SweepScanner() = default;

void SweepScanner::SetCriteria(const ScanCriteria& criteria)
{
    scan_->Directory = criteria.directory;
    scan_->FileSpecs = criteria.fileSpecs;
    scan_->IncSubDir = criteria.incSubDir;
    scan_->FileAgeComp = criteria.ageComp;
    if (criteria.ageComp != TFileCompType::fctNone)
        scan_->FileAge = criteria.age;
    scan_->FileSizeComp = criteria.sizeComp;
    if (criteria.sizeComp != TFileCompType::fctNone)
        scan_->FileSize = ToCriterion<decltype(scan_->FileSize)>(criteria.sizeBytes);
}

void SweepScanner::Scan() { scan_->SetStartScan(true); }

void SweepScanner::PumpNow() { scan_->Pump.PumpNow(); }

const std::vector<std::string>& SweepScanner::FileList() const { return scan_->FileList; }

bool SweepScanner::StopScan() const { return scan_->StopScan; }

void SweepScanner::SetStopScan(bool stop) { scan_->StopScan = stop; }

const std::string& SweepScanner::Directory() const { return scan_->Directory; }

} // namespace dustrel
