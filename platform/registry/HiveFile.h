#pragma once
// One registry root held in memory, and its text form: the format of registry
// export files ("Windows Registry Editor Version 5.00"). The parser is strict so
// that a damaged hive is noticed instead of being silently rewritten without
// the parts it could not read.

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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
    // The text of a REG_SZ value: UTF-8, or the bytes of a text that is none.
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
    std::string_view Path() const
    {
        return path_ ? std::string_view(*path_).substr(0, pathLength_) : std::string_view();
    }

    // The values in the order they were first set or read.
    const std::vector<HiveValue>& Values() const { return values_; }
    // Found by a hash of the folded name, so that a key of many thousand
    // values is as quick to use as a small one; the value after the one
    // found last is tried first, since values are mostly read and set in
    // the order they are stored.
    const HiveValue* FindValue(std::string_view name) const;
    HiveValue* FindValue(std::string_view name);
    // Replaces the value of the same name (spelling included) or appends it.
    HiveValue& PutValue(HiveValue value);
    // Room for so many more values.
    void Reserve(std::size_t more);

private:
    friend class Hive;

    std::size_t SlotOf(std::string_view name, std::uint64_t hash) const;
    void MakeRoom(std::size_t values);
    void Rehash(std::size_t slots);

    std::vector<HiveValue> values_;
    // Open addressing, at most half full: a slot holds the upper half of
    // its name's hash and the place in values_ plus one (0: empty). One
    // flat table keeps a lookup to one or two cache lines.
    std::vector<std::uint64_t> slots_;
    // The place after the value found last. Even a lookup moves it: a key
    // is not for two threads at once.
    mutable std::size_t next_ = 0;
    // The keys made by one CreateKey share the path it was given, each
    // holding how much of it is its own: a key made with its thousand
    // parents costs one copy of the path, not a copy for every parent.
    std::shared_ptr<const std::string> path_;
    std::size_t pathLength_ = 0;
};

// Registry names compare without regard to case, as on Windows (ASCII letters).
bool SameRegistryName(std::string_view a, std::string_view b);

class Hive {
public:
    explicit Hive(std::string rootName);
    ~Hive();
    Hive(Hive&&) noexcept;
    Hive& operator=(Hive&&) noexcept;
    Hive(const Hive&) = delete;
    Hive& operator=(const Hive&) = delete;

    const std::string& RootName() const { return root_; }

    // Keys are found name by name, each by a hash of its folded name, so the
    // cost of a lookup is the length of the path whatever the hive holds.
    const HiveKey* FindKey(std::string_view path) const;
    HiveKey* FindKey(std::string_view path);
    // Creates the key and any missing key above it; an existing key is
    // returned as it is.
    HiveKey& CreateKey(std::string_view path);
    // Removes the key and every key below it. Returns whether anything went.
    bool DeleteKeyTree(std::string_view path);
    // The names of the keys directly below `path`, ordered as the registry
    // lists them (by folded name).
    std::vector<std::string> SubkeyNames(std::string_view path) const;
    // Every key in the order the keys were made, which is the file's order
    // for a hive read from a file; a key always comes before the keys below it.
    std::vector<const HiveKey*> Keys() const;
    // The length of every key's path added up: what the keys' section lines
    // come to when written, each key having a section of its own.
    std::size_t KeyPathBytes() const { return pathBytes_; }

private:
    struct Node;
    Node* FindNode(std::string_view path) const;

    std::string root_;
    std::unique_ptr<Node> top_; // the root key; it exists once made
    std::list<Node*> order_;    // every key made, the root's excepted
    std::size_t pathBytes_ = 0;
};

// The limits of a hive that the reader takes; a file past one is damaged.
// They keep the cost of reading a hostile file bounded by its size, and
// every hive the writer makes stays within them.
inline constexpr std::size_t kHiveMaxBytes = std::size_t{256} << 20; // the whole file
inline constexpr std::size_t kHiveMaxLineBytes = std::size_t{1} << 20;
inline constexpr std::size_t kHiveMaxKeyDepth = 512; // names in a key path
// A key's parents each get a section line of their own when written, so the
// paths of all keys together are held to the file's limit as well.
inline constexpr std::size_t kHiveMaxKeyPathBytes = kHiveMaxBytes;
// The longest value name SetStringValue takes, as on Windows.
inline constexpr std::size_t kHiveMaxValueNameBytes = 16383;

// Whether `path` is a usable key path: no empty component, no line breaks,
// no deeper than kHiveMaxKeyDepth, its section line within kHiveMaxLineBytes.
bool ValidKeyPath(std::string_view path);
// Whether `name` can be a value name: no line breaks or NUL, at most
// kHiveMaxValueNameBytes long.
bool ValidValueName(std::string_view name);

struct HiveParseError {
    std::size_t Line = 0; // 1-based
    std::string Reason;
};

// Parses the bytes of a hive file of the root `rootName` (UTF-8, with or
// without a byte-order mark, or UTF-16LE with its mark). A section of another
// root, a line of any kind but the header, a section, a value, a continuation,
// a ';' comment or a blank line makes the whole hive unparseable.
std::optional<Hive> ParseHive(std::string_view bytes, const std::string& rootName, HiveParseError& error);

// The text form of a hive: UTF-8 without byte-order mark, '\n' line ends.
// A text value whose text holds a line break or NUL cannot be quoted in this
// format and is written as hex(1) (its UTF-16LE bytes), which reads back as
// the same REG_SZ text; such a text must be valid UTF-8.
//
// A text that is no valid UTF-8 (a Latin-1 file name, which Linux allows) is
// written as hex(1) too, so that the file stays UTF-8: each byte that is not
// part of a valid sequence becomes the lone low surrogate U+DC80 + (byte -
// 0x80), as Python's "surrogateescape" does, and turns back into that byte
// when read. A Windows text never holds such a lone surrogate, so the two
// cannot be confused; the text's bytes come back exactly. The reader still
// takes such bytes raw inside a quoted text, as earlier versions wrote them,
// and the next write gives them the hex(1) form.
std::string FormatHive(const Hive& hive);

// Whether SetText may store `text`: only texts that FormatHive can write back.
bool StorableText(std::string_view text);

} // namespace platform
