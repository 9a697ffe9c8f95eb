// Any bytes at all: the hive parser either reads a hive or names the line it
// could not read. Whatever it reads must survive being written back, twice:
// once as stored (each value's lines as read) and once as if every value had
// been set again (each value written in the form the formatter chooses).

#include "platform/registry/HiveFile.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    platform::HiveParseError error;
    const std::optional<platform::Hive> hive = platform::ParseHive(bytes, kRoot, error);
    if (!hive) {
        if (error.Line == 0 || error.Reason.empty())
            Mismatch("a refused hive names no line or reason", std::string(bytes));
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
