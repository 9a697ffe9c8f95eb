// Any bytes at all: the hive parser either reads a hive or names the line it
// could not read. Whatever it reads must survive being written back, twice:
// once as stored (each value's lines as read) and once as if every value had
// been set again (each value written in the form the formatter chooses).
//
// An input that begins with a NUL byte, as no hive does, is a recipe for a
// deep or wide hive, which the fuzzer's short inputs would never reach by
// themselves: keys past the depth limit, lines past the length limit,
// thousands of keys and values (see Generate).

#include "platform/registry/HiveFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

const std::string kRoot = "HKEY_CURRENT_USER";

[[noreturn]] void Mismatch(const char* what, const std::string& text)
{
    std::fprintf(stderr, "hive round trip: %s\n--- written ---\n%s--- end ---\n", what, text.c_str());
    std::abort();
}

// The keys a written hive can show: the root without values has no section.
std::vector<const platform::HiveKey*> WrittenKeys(const platform::Hive& hive)
{
    std::vector<const platform::HiveKey*> keys;
    for (const platform::HiveKey* key : hive.Keys())
        if (!key->Path().empty() || !key->Values().empty())
            keys.push_back(key);
    return keys;
}

void ExpectSameHive(const platform::Hive& expected, const platform::Hive& actual, bool compareSource,
                    const std::string& text)
{
    const auto want = WrittenKeys(expected);
    const auto got = WrittenKeys(actual);
    if (want.size() != got.size())
        Mismatch("the number of keys differs", text);
    for (std::size_t k = 0; k < want.size(); ++k) {
        if (want[k]->Path() != got[k]->Path())
            Mismatch("a key path differs", text);
        if (want[k]->Values().size() != got[k]->Values().size())
            Mismatch("the number of values of a key differs", text);
        for (std::size_t v = 0; v < want[k]->Values().size(); ++v) {
            const platform::HiveValue& a = want[k]->Values()[v];
            const platform::HiveValue& b = got[k]->Values()[v];
            // A name given twice keeps its first spelling in memory while its
            // lines as read hold the later one, so where those lines are
            // written only the registry's own comparison (without case) holds.
            if (a.Source.empty() ? a.Name != b.Name : !platform::SameRegistryName(a.Name, b.Name))
                Mismatch("a value name differs", text);
            if (!(a.Value == b.Value))
                Mismatch("a value's type or data differs", text);
            // A value without lines of its own (a quoted text that is no
            // UTF-8) gets the form the formatter chooses.
            if (compareSource && !a.Source.empty() && a.Source != b.Source)
                Mismatch("a value's stored lines differ", text);
        }
    }
}

platform::Hive Reparse(const std::string& text)
{
    platform::HiveParseError error;
    std::optional<platform::Hive> again = platform::ParseHive(text, kRoot, error);
    if (!again)
        Mismatch(("the written hive does not parse: line " + std::to_string(error.Line) + ": " + error.Reason).c_str(),
                 text);
    return std::move(*again);
}

// The same hive with every value as if set again, except texts that the
// setter would refuse (StorableText), which keep their lines as read.
platform::Hive AsIfSetAgain(const platform::Hive& hive)
{
    platform::Hive fresh(hive.RootName());
    for (const platform::HiveKey* key : hive.Keys()) {
        platform::HiveKey& copy = fresh.CreateKey(key->Path());
        for (platform::HiveValue value : key->Values()) {
            if (value.Value.Type != platform::RegistryType::Sz || platform::StorableText(value.Value.Text))
                value.Source.clear();
            copy.PutValue(std::move(value));
        }
    }
    return fresh;
}

// A hive made from a recipe, and what the reader must make of it.
struct Generated {
    std::string Text;
    // The line at which the reader must refuse it; 0: it must be read.
    std::size_t RefusedAt = 0;
    // The names and the text are plain letters, so the oracle holds.
    bool Plain = true;
};

std::size_t Number(std::string_view recipe, std::size_t at, std::size_t bytes)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < bytes; ++i)
        n = (n << 8) | (at + i < recipe.size() ? static_cast<unsigned char>(recipe[at + i]) : 0);
    return n;
}

// recipe[1..2]: the depth of every key, up to 1023 (past the limit of 512);
// [3..4]: how many keys, side by side below one parent, up to 4095;
// [5..6]: values in each key, up to 4095; [7]: how often each name repeats
// its fragment (low 7 bits), and with its high bit one text is made longer
// than a line may be; the rest: the names' fragment, a '|', the values' text.
// The sizes are cut so that one run stays within a megabyte or two, the hive
// written back included (a key's parents each get a section of their own).
Generated Generate(std::string_view recipe)
{
    Generated out;
    std::size_t depth = std::max<std::size_t>(1, Number(recipe, 1, 2) & 1023);
    std::size_t width = std::max<std::size_t>(1, Number(recipe, 3, 2) & 4095);
    std::size_t values = Number(recipe, 5, 2) & 4095;
    const std::size_t repeat = std::max<std::size_t>(1, Number(recipe, 7, 1) & 127);
    const bool overLong = (Number(recipe, 7, 1) & 128) != 0;
    const std::string_view rest = recipe.size() > 8 ? recipe.substr(8) : std::string_view();
    const std::size_t bar = std::min(rest.find('|'), rest.size());
    std::string fragment(rest.substr(0, std::min<std::size_t>(bar, 64)));
    const std::string text(rest.substr(std::min(bar + 1, rest.size())).substr(0, 256));
    if (fragment.empty())
        fragment = "k";
    for (const char c : fragment + text)
        out.Plain = out.Plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
    std::string name;
    for (std::size_t i = 0; i < repeat; ++i)
        name += fragment;
    // The parents' sections written back cost depth * depth * name / 2.
    while (depth <= 512 && depth * depth * name.size() > (std::size_t{1} << 20))
        name.resize(name.size() / 2 + 1);
    while (depth * name.size() > (std::size_t{1} << 18))
        name.resize(name.size() / 2 + 1);
    while (width * (values + 1) > 5000)
        width > values ? width /= 2 : values /= 2;
    while (width > 1 && width * depth * (name.size() + 1) > (std::size_t{1} << 20))
        width /= 2;

    std::string parent;
    for (std::size_t level = 1; level < depth; ++level)
        parent += name + "\\";
    out.Text = "Windows Registry Editor Version 5.00\n\n";
    std::size_t line = 3;
    for (std::size_t w = 0; w < width; ++w) {
        out.Text += "[" + kRoot + "\\" + parent + name + std::to_string(w) + "]\n";
        const std::size_t sectionLine = line++;
        if (depth > platform::kHiveMaxKeyDepth && out.RefusedAt == 0)
            out.RefusedAt = sectionLine;
        for (std::size_t v = 0; v < values; ++v) {
            out.Text += "\"v" + std::to_string(v) + "\"=\"" + text;
            if (overLong && w == 0 && v == 0) {
                out.Text.append(platform::kHiveMaxLineBytes, 'x');
                if (out.RefusedAt == 0)
                    out.RefusedAt = line;
            }
            out.Text += "\"\n";
            ++line;
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::optional<Generated> generated;
    if (!bytes.empty() && bytes[0] == '\0') {
        generated = Generate(bytes);
        bytes = generated->Text;
    }
    platform::HiveParseError error;
    const std::optional<platform::Hive> hive = platform::ParseHive(bytes, kRoot, error);
    if (generated && generated->Plain) {
        if (generated->RefusedAt == 0 && !hive)
            Mismatch(("a hive within the limits is refused: " + error.Reason).c_str(), generated->Text.substr(0, 4096));
        if (generated->RefusedAt != 0 && (hive || error.Line != generated->RefusedAt))
            Mismatch("a hive past a limit is not refused at the line past it", generated->Text.substr(0, 4096));
    }
    if (!hive) {
        if (error.Line == 0 || error.Reason.empty())
            Mismatch("a refused hive names no line or reason", std::string(bytes.substr(0, 4096)));
        return 0;
    }

    const std::string stored = platform::FormatHive(*hive);
    const platform::Hive storedAgain = Reparse(stored);
    ExpectSameHive(*hive, storedAgain, true, stored);
    if (platform::FormatHive(storedAgain) != stored)
        Mismatch("writing the read-back hive gives other text", stored);

    const platform::Hive setAgain = AsIfSetAgain(*hive);
    const std::string rewritten = platform::FormatHive(setAgain);
    const platform::Hive rewrittenAgain = Reparse(rewritten);
    ExpectSameHive(setAgain, rewrittenAgain, false, rewritten);
    return 0;
}
