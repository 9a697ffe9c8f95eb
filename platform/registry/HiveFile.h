#pragma once
// One registry root held in memory, and its text form: the format of registry
// export files ("Windows Registry Editor Version 5.00"). The parser is strict so
// that a damaged hive is noticed instead of being silently rewritten without
// the parts it could not read.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The Windows value type numbers; hex(N) may carry any other number.
enum class RegistryType : std::uint32_t {
    None = 0,
    Sz = 1,
    ExpandSz = 2,
    Binary = 3,
    Dword = 4,
    MultiSz = 7,
    Qword = 11,
};

struct RegistryValue {
    RegistryType Type = RegistryType::Sz;
    // The text of a REG_SZ value, UTF-8.
    std::string Text;
    // The stored bytes of a value of any other type (a dword little-endian).
    std::vector<std::uint8_t> Data;

    bool operator==(const RegistryValue&) const = default;
};

struct HiveValue {
    // The spelling the value was created with; empty for the default value "@".
    std::string Name;
    RegistryValue Value;
    // The value's lines exactly as read, written back unchanged as long as the
    // value is not set again, so values of other types survive a rewrite.
    std::string Source;
};

struct HiveKey {
    // Below the root, components separated by '\', in the spelling the key
    // was created with; empty for the root itself.
    std::string Path;
    std::vector<HiveValue> Values;

    const HiveValue* FindValue(std::string_view name) const;
    HiveValue* FindValue(std::string_view name);
};

// Registry names compare without regard to case, as on Windows (ASCII letters).
bool SameRegistryName(std::string_view a, std::string_view b);

class Hive {
public:
    explicit Hive(std::string rootName);

    const std::string& RootName() const { return root_; }

    const HiveKey* FindKey(std::string_view path) const;
    HiveKey* FindKey(std::string_view path);
    // Creates the key and any missing key above it; an existing key is
    // returned as it is.
    HiveKey& CreateKey(std::string_view path);
    // Removes the key and every key below it. Returns whether anything went.
    bool DeleteKeyTree(std::string_view path);
    // The names of the keys directly below `path`, in tree order.
    std::vector<std::string> SubkeyNames(std::string_view path) const;
    // Every key in tree order (a key before the keys below it).
    std::vector<const HiveKey*> Keys() const;

private:
    std::string root_;
    std::map<std::string, HiveKey> keys_; // by FoldedPath
};

// Whether `path` is a usable key path: no empty component, no line breaks.
bool ValidKeyPath(std::string_view path);
// Whether `name` can be a value name: no line breaks or NUL.
bool ValidValueName(std::string_view name);

struct HiveParseError {
    std::size_t Line = 0; // 1-based
    std::string Reason;
};

// Parses the bytes of a hive file of the root `rootName` (UTF-8, with or
// without a byte-order mark, or UTF-16LE with its mark). A section of another
// root, a line of any kind but the header, a section, a value, a continuation,
// a ';' comment or a blank line makes the whole hive unparseable.
std::optional<Hive> ParseHive(std::string_view bytes, const std::string& rootName,
                              HiveParseError& error);

// The text form of a hive: UTF-8 without byte-order mark, '\n' line ends.
// A text value whose text holds a line break or NUL cannot be quoted in this
// format and is written as hex(1) (its UTF-16LE bytes), which reads back as
// the same REG_SZ text; such a text must be valid UTF-8.
std::string FormatHive(const Hive& hive);

// Whether SetText may store `text`: only texts that FormatHive can write back.
bool StorableText(std::string_view text);

} // namespace platform
