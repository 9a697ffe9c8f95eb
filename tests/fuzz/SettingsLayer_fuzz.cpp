// The settings store over a hive of any texts: a Count, rule values and
// layout values of fuzzed text, some left out. The
// record read must be what the reading rules say of those texts: integers
// by an independent reading of decimal and 0x forms, the rule count with its
// bound, each rule text as stored or its default. Written back and read
// again it is the same record, and writing it once more leaves the hive file
// untouched.

#include "main_program/windows/SettingsStore.h"
#include "platform/registry/HiveFile.h"
#include "platform/registry/Registry.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::RegistryAccess;
using platform::RegistryError;
using platform::RegistryKey;
using platform::RegistryRoot;

// The temporary home is chosen once per process and shared by the runs; only its .config is
// emptied between them.
std::string gHome;

// Ends in abort, which the fuzzer reports as a crash for the current input. Exit handlers do not
// run then, so the temporary home stays on disk.
[[noreturn]] void Mismatch(const std::string& what)
{
    std::fprintf(stderr, "settings layer: %s\n", what.c_str());
    std::abort();
}

// The integer rules read again without the store's code: "0x"/"0X" and more
// is hexadecimal, a 32-bit pattern; anything else is a decimal 32-bit number
// with nothing around it.
std::int32_t ReferenceInteger(const std::string& text, std::int32_t fallback)
{
    // A bare "0x" is too short for this branch; it falls to the decimal rules, where the x makes
    // it the fallback.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const std::string digits = text.substr(2);
        if (digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return fallback;
        // find_first_not_of gives npos when the digits are all zeros; min turns that into the end
        // of the text, leaving an empty rest.
        const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size());
        // Leading zeros do not count towards the eight digits, so "0x00000000FF" is 255 while
        // "0x100000000" gives the fallback.
        if (digits.size() - first > 8)
            return fallback;
        // The "0" in front keeps stoull from throwing on an empty rest. The cast through 32
        // unsigned bits makes "0xFFFFFFFF" -1.
        return static_cast<std::int32_t>(
            static_cast<std::uint32_t>(std::stoull("0" + digits.substr(first), nullptr, 16)));
    }
    const std::size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
    // The first test catches the empty text and a lone "-". A plus sign, a blank or a minus before
    // 0x fails the second.
    if (text.size() == sign || text.find_first_not_of("0123456789", sign) != std::string::npos)
        return fallback;
    const std::size_t first = std::min(text.find_first_not_of('0', sign), text.size());
    // Ten digits are enough for a 32-bit number. Refusing longer ones here also keeps stoll below
    // from throwing on overflow.
    if (text.size() - first > 10)
        return fallback;
    // The sign is put back before a zero: "-007" becomes "-07" and reads as -7, and "-000" becomes
    // "-0", which is 0.
    const long long value = std::stoll(sign ? "-0" + text.substr(first) : "0" + text.substr(first));
    if (value < INT32_MIN || value > INT32_MAX)
        return fallback;
    return static_cast<std::int32_t>(value);
}

std::string Numbered(const char* name, std::size_t n)
{
    return name + std::to_string(n);
}

std::string HiveText()
{
    std::ifstream in(platform::HiveFilePath(RegistryRoot::CurrentUser), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keeps a value that is absent apart from one stored as an empty text: the first reads as its
// default, the second goes through the reading rules.
struct Stored {
    std::optional<std::string> text; // nothing: the value is left out
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // fsync on a RAM file system costs next to nothing.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "dustrel-settings-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so the home is taken from pattern only
    // afterwards.
    if (!::mkdtemp(pattern.data()))
        std::abort();
    gHome = pattern;
    ::setenv("HOME", gHome.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (gHome + "/.config").c_str(), 1);
    // Registered after gHome was constructed, so it runs before gHome is destroyed and can still
    // use it.
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(gHome, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    std::error_code ec;
    // Without this, values stored by an earlier input would be read in this run and the
    // expectations below would not hold.
    fs::remove_all(gHome + "/.config", ec);

    const char* const layoutNames[] = {"Recycle", "Width", "Top", "Style", "ColumnA2", "Save"};
    // The order matters: the rule check below pairs these stems by index with the fields of a
    // SweepRule.
    const char* const ruleStems[] = {"Path", "Spec", "Age", "Size", "Sub"};
    std::vector<std::pair<std::string, Stored>> settings;
    std::vector<std::pair<std::string, Stored>> files;
    // One draw in ten leaves the value out. Once the input is used up the provider returns the
    // lowest number, 0, so the remaining values are left out too.
    const auto next = [&in]() {
        Stored value;
        if (in.ConsumeIntegralInRange<unsigned>(0, 9) == 0)
            return value;
        value.text = in.ConsumeRandomLengthString(24);
        return value;
    };
    for (const char* name : layoutNames)
        settings.emplace_back(name, next());
    files.emplace_back("Count", next());
    const std::size_t stored = in.ConsumeIntegralInRange<std::size_t>(0, 6);
    for (std::size_t n = 1; n <= stored; ++n)
        for (const char* stem : ruleStems)
            files.emplace_back(Numbered(stem, n), next());

    {
        // The keys live in this block so that they are closed before the settings are read.
        RegistryError error;
        RegistryKey product =
            RegistryKey::Open(RegistryRoot::CurrentUser, dustrel::kProductKey, RegistryAccess::Write, true, error);
        if (!product.IsOpen())
            Mismatch("the product key cannot be made: " + error.Message);
        for (auto* section : {&settings, &files}) {
            RegistryKey key = product.OpenSubkey(section == &settings ? "Settings" : "Files", true, error);
            for (auto& [name, value] : *section) {
                if (!value.text)
                    continue;
                // A text the key refuses counts as left out, so the checks below expect its
                // default.
                if (!key.SetStringValue(name, *value.text, error))
                    value.text.reset();
            }
        }
        if (!product.Close(error))
            Mismatch("the hive cannot be written: " + error.Message);
    }
    // Also gives nothing for a name that was never drawn, such as Path9 when only two rules were
    // stored.
    const auto textOf = [](const std::vector<std::pair<std::string, Stored>>& section, const std::string& name) {
        for (const auto& [storedName, value] : section)
            if (storedName == name)
                return value.text;
        return std::optional<std::string>();
    };

    dustrel::StoredSettings read;
    try {
        read = dustrel::ReadSettings();
    } catch (const std::exception& e) {
        Mismatch(std::string("reading failed: ") + e.what());
    }

    const dustrel::StoredSettings defaults;
    const auto integer = [&](const std::string& name, std::int32_t fallback) {
        const auto text = textOf(settings, name);
        return text ? ReferenceInteger(*text, fallback) : fallback;
    };
    if (read.Width != integer("Width", defaults.Width) || read.Top != integer("Top", defaults.Top)
        || read.ColumnA[2] != integer("ColumnA2", defaults.ColumnA[2]))
        Mismatch("an integer is not read by the integer rules");
    // A missing or unreadable text counts as 1 here, so both flags are then expected to be true.
    if (read.Recycle != (integer("Recycle", 1) != 0) || read.Save != (integer("Save", 1) != 0))
        Mismatch("a boolean is not read as a non-zero integer");
    if (read.Style != textOf(settings, "Style").value_or(defaults.Style))
        Mismatch("the style text is not taken as stored");

    const auto countText = textOf(files, "Count");
    std::int64_t count = countText ? ReferenceInteger(*countText, 0) : 0;
    // The highest rule number with at least one stored value; gaps below it do not matter.
    std::int64_t highest = 0;
    for (std::size_t n = 1; n <= stored; ++n)
        for (const char* stem : ruleStems)
            if (textOf(files, Numbered(stem, n)))
                highest = static_cast<std::int64_t>(n);
    // The bound is the larger of highest and 10000. With at most six rules stored it is 10000:
    // Count "20000" gives 10000 rules, "-3" gives none.
    count = std::max<std::int64_t>(0, std::min<std::int64_t>(count, std::max<std::int64_t>(highest, 10000)));
    if (static_cast<std::int64_t>(read.Rules.size()) != count)
        Mismatch("the rule count is not what Count and its bound give");
    const dustrel::SweepRule& blank = dustrel::kStoredRuleDefaults;
    // Count may exceed the rules stored: with Count "9" and two rules, rules 3 to 9 must hold the
    // defaults throughout. Stored names start at 1, hence i + 1.
    for (std::size_t i = 0; i < read.Rules.size(); ++i) {
        const dustrel::SweepRule& rule = read.Rules[i];
        const std::string texts[] = {rule.Location, rule.FileSpecs, rule.AgeText, rule.SizeText, rule.SubDirText};
        const std::string blanks[] = {blank.Location, blank.FileSpecs, blank.AgeText, blank.SizeText, blank.SubDirText};
        for (std::size_t k = 0; k < 5; ++k)
            if (texts[k] != textOf(files, Numbered(ruleStems[k], i + 1)).value_or(blanks[k]))
                Mismatch("a rule text is neither as stored nor its default");
    }

    try {
        dustrel::WriteSettings(read, true);
        if (dustrel::ReadSettings() != read)
            Mismatch("the record written reads back otherwise");
        // Taken after the first write, which may change the hive; only the second write has to
        // leave it alone.
        const std::string before = HiveText();
        struct stat first {};
        ::stat(platform::HiveFilePath(RegistryRoot::CurrentUser).c_str(), &first);
        dustrel::WriteSettings(read, true);
        struct stat second {};
        ::stat(platform::HiveFilePath(RegistryRoot::CurrentUser).c_str(), &second);
        // The inode reveals a file replaced by a new one with the same bytes, which comparing the
        // text alone would miss.
        if (HiveText() != before || first.st_ino != second.st_ino)
            Mismatch("writing what is stored rewrote the hive");
    } catch (const std::exception& e) {
        Mismatch(std::string("writing failed: ") + e.what());
    }
    return 0;
}
