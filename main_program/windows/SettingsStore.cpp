#include "main_program/windows/SettingsStore.h"

#include "platform/registry/Registry.h"
#include "platform/wording/UserText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

namespace dustrel {

namespace {

using platform::RegistryAccess;
using platform::RegistryError;
using platform::RegistryErrorKind;
using platform::RegistryKey;
using platform::RegistryRoot;

// Appends the number without padding: "Path" and 3 give "Path3". The buffer has room for the 20
// digits of the largest 64-bit number.
std::string Numbered(const char* name, std::size_t n)
{
    // Called five times a rule: no temporary for the number.
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), n).ptr;
    std::string numbered(name);
    numbered.append(digits, end);
    return numbered;
}

// The n of a value name that is stem followed by a number (the stem in
// either case, as the hive finds names), or 0.
std::int32_t NumberAfterStem(std::string_view name, std::string_view stem)
{
    if (name.size() <= stem.size())
        return 0;
    for (std::size_t i = 0; i < stem.size(); ++i)
        if ((name[i] | 0x20) != stem[i])
            return 0;
    std::int32_t n = 0;
    const char* last = name.data() + name.size();
    const auto [end, ec] = std::from_chars(name.data() + stem.size(), last, n);
    return ec == std::errc() && end == last && n > 0 ? n : 0;
}

// `format` in the user's language, the value's name for its %1.
std::string Quoted(const char* format, const std::string& name)
{
    return platform::UserText("dustrel::SettingsStore", format, {name});
}

// Reads the values of one section; a section that is not there has no
// values, so every value of it gives its default.
class SectionReader {
public:
    // The product key may be closed, as when it does not exist and could not be made; key_ then
    // stays closed as well and the lookups find nothing.
    SectionReader(const RegistryKey& product, const char* section)
    {
        RegistryError error;
        if (product.IsOpen())
            key_ = product.OpenSubkey(section, false, error);
    }

    // Tells a missing value (nullopt) from an empty text, which is a value and does not give way
    // to the default. A value that is not a string throws, which ends the whole read.
    std::optional<std::string> Text(const std::string& name) const
    {
        if (!key_.IsOpen())
            return std::nullopt;
        std::optional<platform::RegistryValue> value = key_.QueryValue(name);
        if (!value)
            return std::nullopt;
        if (value->Type != platform::RegistryType::Sz)
            throw SettingsReadError(name);
        return std::move(value->Text);
    }

    // The text of a value that a damaged store may hold in another form
    // without that being an error: then fallback, as for none.
    std::string TextOr(const std::string& name, const std::string& fallback) const
    {
        if (!key_.IsOpen())
            return fallback;
        std::optional<platform::RegistryValue> value = key_.QueryValue(name);
        if (!value || value->Type != platform::RegistryType::Sz)
            return fallback;
        return std::move(value->Text);
    }

    std::string String(const std::string& name, const std::string& fallback) const
    {
        return Text(name).value_or(fallback);
    }

    // A missing value and a text that is no integer both end in the fallback.
    std::int32_t Integer(const std::string& name, std::int32_t fallback) const
    {
        const std::optional<std::string> text = Text(name);
        return text ? StoredInteger(*text, fallback) : fallback;
    }

    // Any integer but zero is true, so "2" and "0x1" count as set; a word such as "yes" is no
    // integer and gives the fallback.
    bool Boolean(const std::string& name, bool fallback) const { return Integer(name, fallback ? 1 : 0) != 0; }

    // The numbers n of the values stemN the section holds, in order.
    std::vector<std::int32_t> NumbersOf(std::string_view stem) const
    {
        std::vector<std::int32_t> numbers;
        if (key_.IsOpen())
            for (const std::string& name : key_.ValueNames())
                if (const std::int32_t n = NumberAfterStem(name, stem))
                    numbers.push_back(n);
        std::sort(numbers.begin(), numbers.end());
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        return numbers;
    }

    // The highest n of any stored Path, Spec, Age, Size, Sub or Except value.
    std::int32_t HighestRuleNumber() const
    {
        std::int32_t highest = 0;
        if (!key_.IsOpen())
            return highest;
        for (const std::string& name : key_.ValueNames())
            for (const std::string_view stem : {"path", "spec", "age", "size", "sub", "except"})
                highest = std::max(highest, NumberAfterStem(name, stem));
        return highest;
    }

private:
    RegistryKey key_;
};

// An exception is stored beside its rule's number, and a build that knows
// no exceptions renumbers the five texts (a rule removed or moved) without
// it. So each ExceptN has a guard, ExceptRuleN: the five texts of the rule
// it was written for and the exception itself, each after its length in
// bytes and a colon, so that no text can run into the next. The exception's
// own text tells a guard that is no longer ExceptN's: one changed since by
// hand, or by a build that writes exceptions without guards.
std::string ExceptionGuard(const SweepRule& rule)
{
    std::string guard;
    for (const std::string* text :
         {&rule.Location, &rule.FileSpecs, &rule.AgeText, &rule.SizeText, &rule.SubDirText, &rule.Except}) {
        guard += std::to_string(text->size());
        guard += ':';
        guard += *text;
    }
    return guard;
}

using GuardTexts = std::array<std::string, 6>;

// The six texts of the guard of the exception `except`; none for one that
// is empty, not in that form or another exception's (then the exception
// reads as one written before there were guards).
std::optional<GuardTexts> ReadGuard(std::string_view guard, const std::string& except)
{
    if (guard.empty())
        return std::nullopt;
    GuardTexts texts;
    for (std::string& text : texts) {
        std::size_t length = 0;
        const char* last = guard.data() + guard.size();
        const auto [end, status] = std::from_chars(guard.data(), last, length);
        if (status != std::errc() || end == last || *end != ':' || length > static_cast<std::size_t>(last - end - 1))
            return std::nullopt;
        text.assign(end + 1, length);
        guard.remove_prefix(static_cast<std::size_t>(end + 1 - guard.data()) + length);
    }
    if (!guard.empty() || texts[5] != except)
        return std::nullopt;
    return texts;
}

bool SameTexts(const GuardTexts& guard, const SweepRule& rule)
{
    return guard[0] == rule.Location && guard[1] == rule.FileSpecs && guard[2] == rule.AgeText
           && guard[3] == rule.SizeText && guard[4] == rule.SubDirText;
}

// An exception whose guard names a rule other than the one at its number.
struct StrayException {
    std::string text;
    GuardTexts guard;
};

// A stray exception goes to the rule its guard names, when that rule has
// none of its own; of rules with the same five texts, which are alike to
// the sweep, the first without one. An exception whose rule is gone, or was
// changed by a build that showed it without its exception, is dropped.
void AttachStrayExceptions(std::vector<SweepRule>& rules, std::vector<StrayException>& strays)
{
    for (StrayException& stray : strays) {
        const auto to = std::find_if(rules.begin(), rules.end(), [&stray](const SweepRule& rule) {
            return rule.Except.empty() && SameTexts(stray.guard, rule);
        });
        if (to != rules.end())
            to->Except = std::move(stray.text);
    }
}

// Rules above the highest stored one are all defaults. A damaged Count of
// millions would make that many of them and run the program out of memory,
// so no more than this many come after the last rule that is really stored.
constexpr std::int32_t kMaxDefaultRules = 10000;

// Sets values in order; the registry keeps them in memory until a flush, so
// a failure flushes what came before it, which then stays written.
class SectionWriter {
public:
    explicit SectionWriter(RegistryKey& product) : product_(product) {}

    // May be called again for another section, or for one opened before; the new key replaces the
    // old one. A failure here is reported under the section's name, as no value is involved yet.
    void Open(const char* section)
    {
        RegistryError error;
        key_ = product_.OpenSubkey(section, true, error);
        if (!key_.IsOpen())
            Fail(section, error);
    }

    void Text(const std::string& name, const std::string& text)
    {
        // Remembers the earliest value that has been set but not flushed, which is the one to name
        // if the later write to disk fails.
        if (firstUnflushed_.empty())
            firstUnflushed_ = name;
        RegistryError error;
        if (!key_.SetStringValue(name, text, error)) {
            RegistryError ignored;
            // If the flush works, the values before this one are on disk and the save stopped
            // here. If it fails, they are not, so the error names the first of them. With Recycle
            // and Confirm set and Boot failing, the name is Boot after a good flush and Recycle
            // after a bad one.
            if (product_.Flush(ignored))
                firstUnflushed_ = name;
            Fail(firstUnflushed_, error);
        }
    }

    void Integer(const std::string& name, std::int32_t value) { Text(name, std::to_string(value)); }
    void Boolean(const std::string& name, bool value) { Text(name, value ? "1" : "0"); }

    // The numbers n of the values stemN the open section holds.
    std::vector<std::int32_t> NumbersOf(std::string_view stem) const
    {
        std::vector<std::int32_t> numbers;
        for (const std::string& name : key_.ValueNames())
            if (const std::int32_t n = NumberAfterStem(name, stem))
                numbers.push_back(n);
        return numbers;
    }

    void Finish()
    {
        // Lets go of the section's key before the product key is closed.
        key_ = RegistryKey();
        RegistryError error;
        // Values held in memory may meet the disk only here, so a failure is put down to the first
        // one not yet flushed.
        if (!product_.Close(error))
            Fail(firstUnflushed_, error);
    }

private:
    // An unparseable hive gets its own exception type, which callers can catch apart from an
    // ordinary failed save; being derived, it is also caught as SettingsWriteError.
    [[noreturn]] static void Fail(const std::string& name, const RegistryError& error)
    {
        if (error.Kind == RegistryErrorKind::Unparseable)
            throw SettingsHiveDamaged(name, error.Message);
        throw SettingsWriteError(name, error.Message);
    }

    RegistryKey& product_;
    RegistryKey key_;
    std::string firstUnflushed_;
};

} // namespace

SettingsReadError::SettingsReadError(const std::string& valueName)
    : std::runtime_error(Quoted(QT_TRANSLATE_NOOP("dustrel::SettingsStore", "Invalid data type for '%1'"), valueName))
{
}

SettingsWriteError::SettingsWriteError(const std::string& valueName, std::string detail)
    : std::runtime_error(Quoted(QT_TRANSLATE_NOOP("dustrel::SettingsStore", "Failed to set data for '%1'"), valueName)),
      valueName_(valueName),
      detail_(std::move(detail))
{
}

std::int32_t StoredInteger(const std::string& text, std::int32_t fallback)
{
    // A bare "0x" is too short for this branch; the decimal reading then stops at the x and gives
    // the fallback.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::uint64_t value = 0;
        for (std::size_t i = 2; i < text.size(); ++i) {
            const char c = text[i];
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0)
                return fallback;
            value = value * 16 + static_cast<std::uint64_t>(digit);
            // Checked after each digit, so the 64-bit sum cannot overflow however long the text
            // is. Leading zeros do no harm.
            if (value > 0xFFFFFFFFu)
                return fallback;
        }
        // Keeps the bit pattern: "0xFFFFFFFF" becomes -1 and "0x1F" becomes 31.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, status] = std::from_chars(text.data(), end, value);
    // The whole text has to be used up. "-12" is read, while " 12", "+12", "12 " and "2147483648"
    // give the fallback.
    if (text.empty() || status != std::errc() || stop != end)
        return fallback;
    return value;
}

namespace {

std::vector<KeptPlace> KeptPlacesOf(const RegistryKey& product);

} // namespace

StoredSettings ReadSettings(SettingsAccess access, std::vector<KeptPlace>* kept)
{
    RegistryError error;
    RegistryKey product;
    if (access == SettingsAccess::MayCreateKey)
        product = RegistryKey::Open(RegistryRoot::CurrentUser, kProductKey, RegistryAccess::Write, true, error);
    if (!product.IsOpen()) {
        if (error.Kind == RegistryErrorKind::Unparseable)
            throw SettingsUnreadable(error.Message);
        // The empty key is not to be made, or could not be (a folder without
        // write access, for one); what is stored can still be read.
        product = RegistryKey::Open(RegistryRoot::CurrentUser, kProductKey, RegistryAccess::Read, false, error);
        if (!product.IsOpen() && error.Kind != RegistryErrorKind::NotFound)
            throw SettingsUnreadable(error.Message);
    }
    const SectionReader settings(product, "Settings");
    const SectionReader files(product, "Files");

    StoredSettings stored;
    const StoredSettings defaults;
    stored.Recycle = settings.Boolean("Recycle", defaults.Recycle);
    stored.Confirm = settings.Boolean("Confirm", defaults.Confirm);
    stored.Boot = settings.Boolean("Boot", defaults.Boot);
    std::int32_t count = files.Integer("Count", 0);
    count = std::min(count, std::max(files.HighestRuleNumber(), kMaxDefaultRules));
    stored.Width = settings.Integer("Width", defaults.Width);
    stored.Top = settings.Integer("Top", defaults.Top);
    stored.Left = settings.Integer("Left", defaults.Left);
    stored.Height = settings.Integer("Height", defaults.Height);
    stored.Style = settings.String("Style", defaults.Style);
    const SweepRule& blank = kStoredRuleDefaults;
    std::vector<StrayException> strays;
    // An exception at a rule's number reads as the rule's other texts do; a
    // guard, or one above Count that no build before read, in another form
    // is as none.
    const auto readException = [&](std::size_t n, SweepRule* rule) {
        std::string except =
            rule ? files.String(Numbered("Except", n), blank.Except) : files.TextOr(Numbered("Except", n), "");
        if (except.empty())
            return;
        const std::optional<GuardTexts> guard = ReadGuard(files.TextOr(Numbered("ExceptRule", n), ""), except);
        if (rule && (!guard || SameTexts(*guard, *rule)))
            rule->Except = std::move(except);
        else if (guard)
            strays.push_back({std::move(except), *guard});
    };
    for (std::int32_t n = 1; n <= count; ++n) {
        const auto i = static_cast<std::size_t>(n);
        SweepRule rule;
        rule.Location = files.String(Numbered("Path", i), blank.Location);
        rule.FileSpecs = files.String(Numbered("Spec", i), blank.FileSpecs);
        rule.AgeText = files.String(Numbered("Age", i), blank.AgeText);
        rule.SizeText = files.String(Numbered("Size", i), blank.SizeText);
        rule.SubDirText = files.String(Numbered("Sub", i), blank.SubDirText);
        readException(i, &rule);
        stored.Rules.push_back(WithCriteria(std::move(rule)));
    }
    // Above Count only an exception an older build left behind when it
    // removed a rule, which finds its rule by its guard alone.
    for (const std::int32_t n : files.NumbersOf("except"))
        if (n > count)
            readException(static_cast<std::size_t>(n), nullptr);
    AttachStrayExceptions(stored.Rules, strays);
    for (std::size_t i = 0; i < stored.ColumnA.size(); ++i)
        stored.ColumnA[i] = settings.Integer(Numbered("ColumnA", i), defaults.ColumnA[i]);
    for (std::size_t i = 0; i < stored.ColumnB.size(); ++i)
        stored.ColumnB[i] = settings.Integer(Numbered("ColumnB", i), defaults.ColumnB[i]);
    stored.Save = settings.Boolean("Save", defaults.Save);
    if (kept)
        *kept = KeptPlacesOf(product);

    // Only a newly made key is written here; that it could not be is no
    // error of the settings, the first save will tell.
    product.Close(error);
    return stored;
}

void WriteSettings(const StoredSettings& settings, bool saveLayout)
{
    RegistryError error;
    RegistryKey product = RegistryKey::Open(RegistryRoot::CurrentUser, kProductKey, RegistryAccess::Write, true, error);
    if (!product.IsOpen()) {
        if (error.Kind == RegistryErrorKind::Unparseable)
            throw SettingsHiveDamaged("Recycle", error.Message);
        throw SettingsWriteError("Recycle", error.Message);
    }
    SectionWriter writer(product);
    writer.Open("Settings");
    writer.Boolean("Recycle", settings.Recycle);
    writer.Boolean("Confirm", settings.Confirm);
    writer.Boolean("Boot", settings.Boot);
    writer.Boolean("Save", settings.Save);

    writer.Open("Files");
    writer.Integer("Count", static_cast<std::int32_t>(settings.Rules.size()));
    for (std::size_t i = 0; i < settings.Rules.size(); ++i) {
        const SweepRule& rule = settings.Rules[i];
        writer.Text(Numbered("Path", i + 1), rule.Location);
        writer.Text(Numbered("Spec", i + 1), rule.FileSpecs);
        writer.Text(Numbered("Age", i + 1), rule.AgeText);
        writer.Text(Numbered("Size", i + 1), rule.SizeText);
        writer.Text(Numbered("Sub", i + 1), rule.SubDirText);
        if (!rule.Except.empty()) {
            writer.Text(Numbered("Except", i + 1), rule.Except);
            writer.Text(Numbered("ExceptRule", i + 1), ExceptionGuard(rule));
        }
    }
    // An exception is stored only for a rule that has one, so a file without
    // any reads as before and an older build, which knows no ExceptN, reads
    // the rest as ever. One stored before for a number that now has none (a
    // rule removed or moved, or its exception cleared) is emptied: it would
    // come back on whatever rule takes that number next, even one an older
    // build adds. Its guard goes with it.
    for (const auto& [stem, found] : {std::pair{"Except", "except"}, std::pair{"ExceptRule", "exceptrule"}}) {
        for (const std::int32_t n : writer.NumbersOf(found)) {
            const auto at = static_cast<std::size_t>(n);
            if (at > settings.Rules.size() || settings.Rules[at - 1].Except.empty())
                writer.Text(Numbered(stem, at), "");
        }
    }

    if (saveLayout) {
        writer.Open("Settings");
        writer.Integer("Width", settings.Width);
        writer.Integer("Height", settings.Height);
        writer.Integer("Left", settings.Left);
        writer.Integer("Top", settings.Top);
        writer.Text("Style", settings.Style);
        for (std::size_t i = 0; i < settings.ColumnA.size(); ++i)
            writer.Integer(Numbered("ColumnA", i), settings.ColumnA[i]);
        for (std::size_t i = 0; i < settings.ColumnB.size(); ++i)
            writer.Integer(Numbered("ColumnB", i), settings.ColumnB[i]);
    }
    writer.Finish();
}

namespace {

template <class Number>
bool StoredNumber(const std::optional<platform::RegistryValue>& value, Number& number)
{
    if (!value || value->Type != platform::RegistryType::Sz || value->Text.empty())
        return false;
    const char* end = value->Text.data() + value->Text.size();
    const auto [stop, status] = std::from_chars(value->Text.data(), end, number);
    return status == std::errc() && stop == end;
}

// The places of the Kept section of an open product key.
std::vector<KeptPlace> KeptPlacesOf(const RegistryKey& product)
{
    std::vector<KeptPlace> places;
    RegistryError error;
    const RegistryKey kept = product.IsOpen() ? product.OpenSubkey(kKeptSection, false, error) : RegistryKey();
    if (!kept.IsOpen())
        return places;
    std::int32_t count = 0;
    if (const std::optional<platform::RegistryValue> value = kept.QueryValue("Count");
        value && value->Type == platform::RegistryType::Sz)
        count = StoredInteger(value->Text, 0);
    // No more than are stored: a damaged Count of millions reads no faster.
    count = std::min<std::int32_t>(count, static_cast<std::int32_t>(kept.ValueNames().size()));
    for (std::int32_t n = 1; n <= count; ++n) {
        const auto i = static_cast<std::size_t>(n);
        const std::optional<platform::RegistryValue> path = kept.QueryValue(Numbered("Path", i));
        if (!path || path->Type != platform::RegistryType::Sz || path->Text.empty())
            continue;
        KeptPlace place;
        place.Path = path->Text;
        int folder = 0;
        place.Folder = StoredNumber(kept.QueryValue(Numbered("Folder", i)), folder) && folder != 0;
        platform::FileIdentity identity;
        if (StoredNumber(kept.QueryValue(Numbered("Device", i)), identity.device)
            && StoredNumber(kept.QueryValue(Numbered("Inode", i)), identity.inode)) {
            if (!StoredNumber(kept.QueryValue(Numbered("Birth", i)), identity.birth) || identity.birth < 0)
                identity.birth = 0;
            place.Identity = identity;
        }
        AddKeptPlace(places, std::move(place));
    }
    return places;
}

std::vector<KeptPlace> ChangeKeptPlaces(const std::function<void(std::vector<KeptPlace>&)>& change)
{
    RegistryError error;
    RegistryKey product = RegistryKey::Open(RegistryRoot::CurrentUser, kProductKey, RegistryAccess::Write, true, error);
    if (!product.IsOpen()) {
        if (error.Kind == RegistryErrorKind::Unparseable)
            throw SettingsHiveDamaged(kKeptSection, error.Message);
        throw SettingsWriteError(kKeptSection, error.Message);
    }
    // Read and written under the one lock the open key holds.
    std::vector<KeptPlace> places = KeptPlacesOf(product);
    change(places);
    // Written whole, so that no value of a place removed stays behind.
    if (!product.DeleteSubkeyTree(kKeptSection, error))
        throw SettingsWriteError(kKeptSection, error.Message);
    SectionWriter writer(product);
    writer.Open(kKeptSection);
    writer.Integer("Count", static_cast<std::int32_t>(places.size()));
    for (std::size_t i = 0; i < places.size(); ++i) {
        const KeptPlace& place = places[i];
        writer.Text(Numbered("Path", i + 1), place.Path);
        writer.Boolean(Numbered("Folder", i + 1), place.Folder);
        writer.Text(Numbered("Device", i + 1), std::to_string(place.Identity.device));
        writer.Text(Numbered("Inode", i + 1), std::to_string(place.Identity.inode));
        writer.Text(Numbered("Birth", i + 1), std::to_string(place.Identity.birth));
    }
    writer.Finish();
    return places;
}

} // namespace

std::vector<KeptPlace> ReadKeptPlaces()
{
    RegistryError error;
    const RegistryKey product =
        RegistryKey::Open(RegistryRoot::CurrentUser, kProductKey, RegistryAccess::Read, false, error);
    if (!product.IsOpen() && error.Kind != RegistryErrorKind::NotFound)
        throw SettingsUnreadable(error.Message);
    return KeptPlacesOf(product);
}

std::vector<KeptPlace> AddKeptPlaces(const std::vector<KeptPlace>& places)
{
    return ChangeKeptPlaces([&places](std::vector<KeptPlace>& stored) {
        for (const KeptPlace& place : places)
            AddKeptPlace(stored, place);
    });
}

std::vector<KeptPlace> RemoveKeptPlaces(const std::vector<KeptPlace>& places)
{
    return ChangeKeptPlaces([&places](std::vector<KeptPlace>& stored) {
        for (const KeptPlace& place : places)
            RemoveKeptPlace(stored, place);
    });
}

} // namespace dustrel
