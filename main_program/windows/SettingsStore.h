#pragma once
// What the main program remembers between two runs, kept under the product
// key Software\Vorlane\Dustrel of HKEY_CURRENT_USER in the sections Settings
// and Files, every value as text. No widgets here: the main window fills and
// applies the record.

#include "main_program/engine/KeptPlaces.h"
#include "main_program/engine/ListColumns.h"
#include "main_program/engine/SweepRule.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace dustrel {

// The texts a stored rule reads as where the settings file has none (no
// exception: an empty one). Rules are stored as they are (SweepRule), never
// validated here.
inline const SweepRule kStoredRuleDefaults{"/", " ", " ", " ", " ", ""};

struct StoredSettings {
    bool Recycle = true;
    bool Confirm = true;
    bool Boot = false;
    bool Save = true;
    std::int32_t Width = 549;
    std::int32_t Height = 300;
    std::int32_t Left = 50;
    std::int32_t Top = 50;
    std::string Style = "Report";
    std::array<std::int32_t, kResultColumnCount> ColumnA = DefaultWidths(kResultColumns);
    std::array<std::int32_t, kRuleColumnCount> ColumnB = DefaultWidths(kRuleColumns);
    std::vector<SweepRule> Rules;

    friend bool operator==(const StoredSettings&, const StoredSettings&) = default;
};

// The product key below HKEY_CURRENT_USER.
inline constexpr const char* kProductKey = "Software\\Vorlane\\Dustrel";

// "Invalid data type for '<name>'": a stored value that is not text.
class SettingsReadError : public std::runtime_error {
public:
    explicit SettingsReadError(const std::string& valueName);
};

// "Failed to set data for '<name>'": the save stopped at that value; the
// values before it stay written.
class SettingsWriteError : public std::runtime_error {
public:
    explicit SettingsWriteError(const std::string& valueName, std::string detail = {});
    const std::string& ValueName() const { return valueName_; }
    // What the registry said (file, line or system reason), for a second line.
    const std::string& Detail() const { return detail_; }

private:
    std::string valueName_;
    std::string detail_;
};

// The hive cannot be parsed, so no save can ever succeed and the hive is kept
// as it is: the main window shows the error and closes all the same.
class SettingsHiveDamaged : public SettingsWriteError {
public:
    using SettingsWriteError::SettingsWriteError;
};

// The hive cannot be read at all (damaged, or the file system refuses); the
// message names the file and, for a damaged hive, the line.
class SettingsUnreadable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class SettingsAccess {
    MayCreateKey, // the window's start: the empty product key is made
    ReadOnly,     // a terminal command: nothing at all is written
};

// Reads every value in the documented order, a missing one giving its
// default. Creates the empty product key when it does not exist (unless
// ReadOnly) and writes nothing else. Throws SettingsReadError or
// SettingsUnreadable. With `kept`, the kept places (as ReadKeptPlaces
// reads them) come from the same read of the hive.
StoredSettings ReadSettings(SettingsAccess access = SettingsAccess::MayCreateKey,
                            std::vector<KeptPlace>* kept = nullptr);

// Writes the options, the check marks and the rule list, and the layout
// values only with saveLayout. A rule's exception goes to ExceptN with its
// guard ExceptRuleN (the rule's five texts and the exception), by which it
// finds its rule again after a build that knows no exceptions has
// renumbered the rules. Nothing is deleted: old higher-numbered rule values
// stay behind the new Count, save that a stored ExceptN and ExceptRuleN with
// no rule exception at n now are emptied. Throws SettingsWriteError.
void WriteSettings(const StoredSettings& settings, bool saveLayout);

// The kept places live in a section of their own, Kept, beside Settings
// and Files: Count, and for n from 1 to Count the values Path n, Folder n
// ("1" for a folder), Device n, Inode n and Birth n (decimal; Birth in
// nanoseconds, 0 unknown). A build that knows no kept places reads and
// writes around them and leaves them as they are.
inline constexpr const char* kKeptSection = "Kept";

// The stored kept places. Never writes. A place without a Path is passed
// over; one whose identity cannot be read is kept by its path alone, so
// that a damaged value never lets a kept place be swept. Throws
// SettingsUnreadable.
std::vector<KeptPlace> ReadKeptPlaces();

// Add or remove places under the hive's writing lock, over what is stored
// at that moment (another copy of the program may have kept places
// meanwhile), and return the list as it is stored then. Throws
// SettingsWriteError (SettingsHiveDamaged for a hive that cannot be
// parsed), the stored list unchanged.
std::vector<KeptPlace> AddKeptPlaces(const std::vector<KeptPlace>& places);
std::vector<KeptPlace> RemoveKeptPlaces(const std::vector<KeptPlace>& places);

// The integer reading of a stored text: "0x"/"0X" and at least one more
// character read as hexadecimal (up to eight digits, taken as the 32-bit
// pattern), else decimal; anything that is no 32-bit integer gives fallback.
std::int32_t StoredInteger(const std::string& text, std::int32_t fallback);

} // namespace dustrel
