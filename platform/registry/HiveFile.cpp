#include "platform/registry/HiveFile.h"

#include "platform/files/Unicode.h"
#include "platform/wording/UserText.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace platform {

namespace {

// A reason in the user's language; %1 takes the value.
std::string Said(const char* text, const std::vector<std::string>& values = {})
{
    return UserText("platform::HiveFile", text, values);
}

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";

// Bytes from 0x80 up stay as they are, so UTF-8 sequences survive and only A to Z lose their case.
// The length never changes, which SameRegistryName and SubkeyNames rely on.
char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Folded(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded)
        c = FoldAscii(c);
    return folded;
}

// Most texts are ASCII, which needs no decoding to be known for UTF-8.
bool IsUtf8Text(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return IsValidUtf8(text);
    return true;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view TrimRight(std::string_view s)
{
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string_view TrimLeft(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    return s;
}

// Byte 0xE9 becomes U+DCE9. The range lies among the low surrogates, which valid UTF-16 never has
// standing alone, so an escaped byte cannot be taken for a character.
constexpr char16_t kEscapedByte = 0xDC00; // + the byte, for bytes 0x80 to 0xFF

// The text of hex(1) bytes: UTF-16LE, one closing NUL dropped; a lone
// U+DC80..U+DCFF is the escaped byte of a text that is no UTF-8.
std::string TextOfUtf16Bytes(const std::vector<std::uint8_t>& data)
{
    std::vector<char16_t> units;
    for (std::size_t i = 0; i + 1 < data.size(); i += 2)
        units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    // Only one NUL goes, the one Utf16BytesOfText adds; a text that itself ends in NUL keeps its
    // own.
    if (!units.empty() && units.back() == 0)
        units.pop_back();
    std::string text;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        // Pairs are tried first, because the second half of a pair may lie in the range of the
        // escaped bytes. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            AppendUtf8(text, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= kEscapedByte + 0x80 && u <= kEscapedByte + 0xFF) {
            text += static_cast<char>(u - kEscapedByte);
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            // Half a pair has no UTF-8 form. The text loses it here, but ParseHive keeps the
            // value's lines in Source, so writing the hive back does not.
            AppendUtf8(text, kReplacementCharacter);
        } else {
            AppendUtf8(text, u);
        }
    }
    return text;
}

// The UTF-16LE bytes of hex(1), closing NUL included; bytes that are no part
// of valid UTF-8 escaped one by one.
std::vector<std::uint8_t> Utf16BytesOfText(std::string_view text)
{
    std::vector<std::uint8_t> bytes;
    auto unit = [&bytes](char16_t u) {
        bytes.push_back(static_cast<std::uint8_t>(u & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(u >> 8));
    };
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t at = pos;
        // DecodeUtf8At moves `pos`, so `at` remembers the byte to escape. The loop relies on `pos`
        // moving forward on a failure too; otherwise it would not end.
        const std::optional<char32_t> c = DecodeUtf8At(text, pos);
        if (!c) {
            unit(static_cast<char16_t>(kEscapedByte + static_cast<unsigned char>(text[at])));
        } else if (*c >= 0x10000) {
            // Splits what TextOfUtf16Bytes joins: U+1F600 less 0x10000 is 0xF600, whose upper bits
            // give D83D and whose low ten bits give DE00.
            unit(static_cast<char16_t>(0xD800 + ((*c - 0x10000) >> 10)));
            unit(static_cast<char16_t>(0xDC00 + ((*c - 0x10000) & 0x3FF)));
        } else {
            unit(static_cast<char16_t>(*c));
        }
    }
    unit(0);
    return bytes;
}

// A byte loop: find_first_of would call memchr for every byte of the text.
bool HasLineBreakOrNul(std::string_view text)
{
    for (const char c : text)
        if (c == '\n' || c == '\r' || c == '\0')
            return true;
    return false;
}

// A quoted text must end on its own line, and its escapes cover only the backslash and the quote.
// A line break or NUL therefore has no quoted form.
bool NeedsHexForm(std::string_view text)
{
    return HasLineBreakOrNul(text);
}

void AppendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    // Copies whole runs between escapes. `start` is set to the escaped character itself, not
    // behind it, so that it goes out with the next run.
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' || text[i] == '"') {
            out.append(text, start, i - start);
            out += '\\';
            start = i;
        }
    }
    out.append(text, start);
    out += '"';
}

std::string QuoteName(std::string_view text)
{
    std::string out;
    AppendQuoted(out, text);
    return out;
}

std::size_t QuotedSize(std::string_view text)
{
    return 2 + text.size() + static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
               return c == '\\' || c == '"';
           }));
}

// Whether a text value written quoted stays within the reader's line limit;
// a longer one is written as hex(1), whose lines are wrapped.
bool QuotedLineFits(const HiveValue& value)
{
    const std::size_t plain = value.Name.size() + value.Value.Text.size();
    if (2 * plain + 8 <= kHiveMaxLineBytes)
        return true;
    const std::size_t name = value.Name.empty() ? 1 : QuotedSize(value.Name);
    return name + 1 + QuotedSize(value.Value.Text) <= kHiveMaxLineBytes;
}

std::string FormatHexBytes(std::string prefix, const std::vector<std::uint8_t>& data)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out = std::move(prefix);
    // The prefix counts towards the first line. For a value named a in hex: form it takes 8
    // columns, so 23 bytes follow before the break (8 + 69 = 77); a full continuation line has 25
    // (2 + 75 = 77). The break comes only behind a comma, so no line is left without data after
    // it.
    std::size_t column = out.size();
    for (std::size_t i = 0; i < data.size(); ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 0xF];
        column += 2;
        if (i + 1 < data.size()) {
            out += ',';
            ++column;
            // Lines are wrapped as the registry editor wraps them.
            if (column > 76) {
                out += "\\\n  ";
                column = 2;
            }
        }
    }
    return out;
}

std::string FormatValue(const HiveValue& value)
{
    if (!value.Source.empty())
        return value.Source;
    const std::string name = value.Name.empty() ? std::string("@") : QuoteName(value.Name);
    const RegistryValue& v = value.Value;
    if (v.Type == RegistryType::Sz && !NeedsHexForm(v.Text) && IsUtf8Text(v.Text) && QuotedLineFits(value))
        return name + "=" + QuoteName(v.Text);
    if (v.Type == RegistryType::Sz)
        return FormatHexBytes(name + "=hex(1):", Utf16BytesOfText(v.Text));
    if (v.Type == RegistryType::Dword && v.Data.size() == 4) {
        static constexpr char digits[] = "0123456789abcdef";
        std::string out = name + "=dword:";
        for (int i = 3; i >= 0; --i) {
            out += digits[v.Data[static_cast<std::size_t>(i)] >> 4];
            out += digits[v.Data[static_cast<std::size_t>(i)] & 0xF];
        }
        return out;
    }
    if (v.Type == RegistryType::Binary)
        return FormatHexBytes(name + "=hex:", v.Data);
    static constexpr char digits[] = "0123456789abcdef";
    std::string type;
    for (auto n = static_cast<std::uint32_t>(v.Type); type.empty() || n != 0; n >>= 4)
        type.insert(type.begin(), digits[n & 0xF]);
    return FormatHexBytes(name + "=hex(" + type + "):", v.Data);
}

// Reads a quoted string starting at s[0] == '"'; the escapes \\ and \" only.
// On success `s` is left after the closing quote.
bool ReadQuoted(std::string_view& s, std::string& out, std::string& reason)
{
    std::size_t i = 1;
    for (;;) {
        std::size_t stop = i;
        while (stop < s.size() && s[stop] != '"' && s[stop] != '\\')
            ++stop;
        if (stop == s.size()) {
            reason = Said(QT_TRANSLATE_NOOP("platform::HiveFile", "the quoted text does not end on its line"));
            return false;
        }
        out.append(s.substr(i, stop - i));
        if (s[stop] == '"') {
            s.remove_prefix(stop + 1);
            return true;
        }
        if (stop + 1 >= s.size()) {
            reason = Said(QT_TRANSLATE_NOOP("platform::HiveFile", "the quoted text does not end on its line"));
            return false;
        }
        const char next = s[stop + 1];
        if (next != '\\' && next != '"') {
            reason = Said(QT_TRANSLATE_NOOP("platform::HiveFile",
                                            "a backslash in a quoted text is followed by neither \\ nor \""));
            return false;
        }
        out += next;
        i = stop + 2;
    }
}

bool ParseHexList(std::string_view text, std::vector<std::uint8_t>& out, std::string& reason)
{
    text = TrimRight(TrimLeft(text));
    if (text.empty())
        return true;
    for (;;) {
        text = TrimLeft(text);
        if (text.size() < 2 || HexDigitValue(text[0]) < 0 || HexDigitValue(text[1]) < 0) {
            reason =
                Said(QT_TRANSLATE_NOOP("platform::HiveFile", "the hexadecimal data is not a list of two-digit bytes"));
            return false;
        }
        out.push_back(static_cast<std::uint8_t>(HexDigitValue(text[0]) * 16 + HexDigitValue(text[1])));
        text.remove_prefix(2);
        text = TrimLeft(text);
        if (text.empty())
            return true;
        if (text[0] != ',') {
            reason =
                Said(QT_TRANSLATE_NOOP("platform::HiveFile", "the hexadecimal data is not a list of two-digit bytes"));
            return false;
        }
        text.remove_prefix(1);
        if (TrimLeft(text).empty()) {
            reason = Said(QT_TRANSLATE_NOOP("platform::HiveFile", "the hexadecimal data ends with a comma"));
            return false;
        }
    }
}

// The decoded text of the file and the 1-based line where decoding failed.
// A UTF-8 file is its own text, without a copy; `storage` holds the text of
// a UTF-16 one.
bool DecodeFile(std::string_view bytes, std::string_view& text, std::string& storage, HiveParseError& error)
{
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF
        && static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::vector<char16_t> units;
        std::size_t line = 1;
        for (std::size_t i = 2; i < bytes.size(); i += 2) {
            if (i + 1 >= bytes.size()) {
                error = {line,
                         Said(QT_TRANSLATE_NOOP("platform::HiveFile", "the file ends inside a UTF-16 character"))};
                return false;
            }
            const auto u = static_cast<char16_t>(static_cast<unsigned char>(bytes[i])
                                                 | (static_cast<unsigned char>(bytes[i + 1]) << 8));
            if (u == u'\n')
                ++line;
            units.push_back(u);
        }
        storage = Utf16ToUtf8(std::u16string_view(units.data(), units.size()));
        text = storage;
        return true;
    }
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    text = bytes;
    return true;
}

// The lines of a text one at a time, without a table of them all: a file of
// millions of empty lines costs no more than its bytes.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : text_(text) {}

    // The next line, without its '\n' or "\r\n"; false after the last.
    bool Next(std::string_view& line)
    {
        if (at_ >= text_.size())
            return false;
        const std::size_t end = std::min(text_.find('\n', at_), text_.size());
        line = text_.substr(at_, end - at_);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        at_ = end + 1;
        ++number_;
        return true;
    }
    // The 1-based number of the line Next gave last.
    std::size_t Number() const { return number_; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t number_ = 0;
};

// The 1-based line of the file's byte `offset`, counting as the decoder does.
std::size_t LineOfOffset(std::string_view bytes, std::size_t offset)
{
    const std::string_view before = bytes.substr(0, offset);
    if (before.size() >= 2 && static_cast<unsigned char>(before[0]) == 0xFF
        && static_cast<unsigned char>(before[1]) == 0xFE) {
        std::size_t line = 1;
        for (std::size_t i = 2; i + 1 < before.size(); i += 2)
            line += before[i] == '\n' && before[i + 1] == '\0';
        return line;
    }
    return 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
}

std::size_t KeyDepth(std::string_view path)
{
    return path.empty() ? 0 : 1 + static_cast<std::size_t>(std::count(path.begin(), path.end(), '\\'));
}

} // namespace

bool SameRegistryName(std::string_view a, std::string_view b)
{
    // A name is mostly asked for as it was spelt: the bytes first.
    return a.size() == b.size() && (a == b || std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                                        return FoldAscii(x) == FoldAscii(y);
                                    }));
}

namespace {

// FNV-1a over the folded bytes, its bits mixed so that the low ones, which
// pick the slot, depend on every byte.
std::uint64_t NameHash(std::string_view name)
{
    std::uint64_t hash = 14695981039346656037ull;
    // The folding must match SameRegistryName: names that compare equal need equal hashes, or the
    // same value would be stored twice.
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(FoldAscii(c))) * 1099511628211ull;
    hash ^= hash >> 31;
    hash *= 0x9E3779B97F4A7C15ull;
    return hash ^ (hash >> 29);
}

// A slot holds the upper half of the hash above the value's place plus one. The plus one keeps a
// used slot from being 0, the mark of a free one: the value at place 4 is stored as 5.
constexpr std::uint64_t kPlaceMask = 0xFFFFFFFFull;

} // namespace

// Gives the slot of `name` or, if it is not there, the free slot where it belongs. The search goes
// from slot to slot and wraps round: with 8 slots, 7 is followed by 0. The mask needs a power of
// two, and the loop ends only if a slot is free; MakeRoom provides both.
std::size_t HiveKey::SlotOf(std::string_view name, std::uint64_t hash) const
{
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t entry = slots_[slot];
        if (entry == 0)
            return slot;
        // Comparing the upper hash half first passes over nearly all other names without touching
        // the values.
        if ((entry >> 32) == (hash >> 32) && SameRegistryName(values_[(entry & kPlaceMask) - 1].Name, name))
            return slot;
    }
}

// Hashes are made anew from the names, since a slot lacks the low half of the hash that chooses
// its place in the larger table.
void HiveKey::Rehash(std::size_t slots)
{
    slots_.assign(slots, 0);
    for (std::size_t place = 0; place < values_.size(); ++place) {
        const std::uint64_t hash = NameHash(values_[place].Name);
        slots_[SlotOf(values_[place].Name, hash)] = (hash & ~kPlaceMask) | (place + 1);
    }
}

// Callers that ask for values in stored order are served without hashing: after a hit at place 4,
// place 5 is tried first. next_ is written although the method is const, so lookups in the same
// key share state.
const HiveValue* HiveKey::FindValue(std::string_view name) const
{
    if (next_ < values_.size() && SameRegistryName(values_[next_].Name, name))
        return &values_[next_++];
    if (slots_.empty())
        return nullptr;
    const std::uint64_t entry = slots_[SlotOf(name, NameHash(name))];
    if (entry == 0)
        return nullptr;
    // The low half is the place plus one, which is just the place to try next; the value found
    // lies one before it.
    next_ = entry & kPlaceMask;
    return &values_[next_ - 1];
}

HiveValue* HiveKey::FindValue(std::string_view name)
{
    // The object is not const in this overload, so the cast only takes back what as_const added.
    return const_cast<HiveValue*>(std::as_const(*this).FindValue(name));
}

// `more` comes on top of the values already there, because a section may turn up twice in a file
// and then fills the same key.
void HiveKey::Reserve(std::size_t more)
{
    values_.reserve(values_.size() + more);
    MakeRoom(values_.size() + more);
}

// Doubles from 8 until at least half of the slots are free: 4 values fit into 8 slots, 5 need 16.
// The table never shrinks here.
void HiveKey::MakeRoom(std::size_t values)
{
    std::size_t slots = std::max<std::size_t>(slots_.size(), 8);
    while (slots < 2 * values)
        slots *= 2;
    if (slots != slots_.size())
        Rehash(slots);
}

// MakeRoom must come before SlotOf, as a rehash would invalidate the `entry` reference. A known
// name is replaced in its old place, spelling included, so the order of the values stays. The
// returned reference lasts until values_ next has to grow.
HiveValue& HiveKey::PutValue(HiveValue value)
{
    MakeRoom(values_.size() + 1);
    const std::uint64_t hash = NameHash(value.Name);
    std::uint64_t& entry = slots_[SlotOf(value.Name, hash)];
    if (entry != 0)
        return values_[(entry & kPlaceMask) - 1] = std::move(value);
    entry = (hash & ~kPlaceMask) | (values_.size() + 1);
    return values_.emplace_back(std::move(value));
}

// A node is owned by its parent's Children map, while Parent and order_ hold plain pointers.
// Handing over the owning pointer does not move the node, so these stay valid. The root is not in
// order_, and its Place is unset.
struct Hive::Node {
    HiveKey Key;
    Node* Parent = nullptr;
    std::string Folded;                                              // the key's own name, folded
    std::unordered_map<std::string, std::unique_ptr<Node>> Children; // by folded name
    std::list<Node*>::iterator Place;                                // in order_
    bool Made = false;                                               // only ever false for the root
};

namespace {

// Splits off the next name of a '\'-separated path.
std::string_view NextName(std::string_view path, std::size_t& at)
{
    // Behind the last name `at` becomes path.size() + 1, which is why callers loop while at <=
    // path.size(). For A\B it goes from 0 to 2 and then to 4, past the length of 3.
    const std::size_t end = std::min(path.find('\\', at), path.size());
    const std::string_view name = path.substr(at, end - at);
    at = end + 1;
    return name;
}

} // namespace

// The root node exists from the start but with Made false, so FindKey on the empty path gives null
// until CreateKey has been called for it.
Hive::Hive(std::string rootName) : root_(std::move(rootName)), top_(std::make_unique<Node>())
{
}

// Nodes are taken apart level by level, so that a hive of very deeply
// nested keys does not end in as deep a chain of destructor calls.
Hive::~Hive()
{
    std::vector<std::unique_ptr<Node>> pending;
    // A hive that has been moved from has no top_ left.
    if (top_)
        pending.push_back(std::move(top_));
    while (!pending.empty()) {
        // `node` is destroyed at the end of the round. Its children have moved to `pending` by
        // then, so its own destructor finds only empty pointers.
        std::unique_ptr<Node> node = std::move(pending.back());
        pending.pop_back();
        for (auto& [name, child] : node->Children)
            pending.push_back(std::move(child));
    }
}

// Node addresses and list iterators survive the move, so each Place still fits. The source is left
// without top_ and may only be destroyed or assigned to.
Hive::Hive(Hive&&) noexcept = default;
Hive& Hive::operator=(Hive&&) noexcept = default;

Hive::Node* Hive::FindNode(std::string_view path) const
{
    Node* node = top_.get();
    // Only the root can be present without having been made; CreateKey sets Made on the nodes
    // below it as it adds them.
    if (path.empty())
        return node->Made ? node : nullptr;
    for (std::size_t at = 0; at <= path.size();) {
        const auto it = node->Children.find(Folded(NextName(path, at)));
        if (it == node->Children.end())
            return nullptr;
        node = it->second.get();
    }
    return node;
}

const HiveKey* Hive::FindKey(std::string_view path) const
{
    const Node* node = FindNode(path);
    return node ? &node->Key : nullptr;
}

HiveKey* Hive::FindKey(std::string_view path)
{
    return const_cast<HiveKey*>(std::as_const(*this).FindKey(path));
}

HiveKey& Hive::CreateKey(std::string_view path)
{
    Node* node = top_.get();
    if (path.empty()) {
        node->Made = true;
        return node->Key;
    }
    // Parents first, so that each key below the root has its own section and
    // its existence never hangs on a key below it.
    std::shared_ptr<const std::string> spelling;
    for (std::size_t at = 0; at <= path.size();) {
        std::string folded = Folded(NextName(path, at));
        auto& child = node->Children[folded];
        if (!child) {
            if (!spelling)
                spelling = std::make_shared<const std::string>(path);
            child = std::make_unique<Node>();
            child->Key.path_ = spelling;
            child->Key.pathLength_ = at - 1;
            pathBytes_ += at - 1;
            child->Parent = node;
            child->Folded = std::move(folded);
            child->Made = true;
            child->Place = order_.insert(order_.end(), child.get());
        }
        node = child.get();
    }
    return node->Key;
}

bool Hive::DeleteKeyTree(std::string_view path)
{
    if (path.empty()) {
        const bool any = top_->Made || !order_.empty();
        Hive emptied(root_);
        std::swap(top_, emptied.top_);
        order_.clear();
        pathBytes_ = 0;
        return any;
    }
    Node* node = FindNode(path);
    if (!node)
        return false;
    std::vector<Node*> below{node};
    for (std::size_t i = 0; i < below.size(); ++i) {
        order_.erase(below[i]->Place);
        pathBytes_ -= below[i]->Key.Path().size();
        for (const auto& [name, child] : below[i]->Children)
            below.push_back(child.get());
    }
    Hive detached(root_);
    detached.top_->Children.emplace(node->Folded, std::move(node->Parent->Children.at(node->Folded)));
    node->Parent->Children.erase(node->Folded);
    return true;
}

std::vector<std::string> Hive::SubkeyNames(std::string_view path) const
{
    std::vector<std::string> names;
    const Node* node = path.empty() ? top_.get() : FindNode(path);
    if (!node)
        return names;
    std::vector<const Node*> children;
    for (const auto& [folded, child] : node->Children)
        children.push_back(child.get());
    std::sort(children.begin(), children.end(), [](const Node* a, const Node* b) { return a->Folded < b->Folded; });
    for (const Node* child : children)
        names.emplace_back(child->Key.Path().substr(child->Key.Path().size() - child->Folded.size()));
    return names;
}

// Parents come before their subkeys, because CreateKey makes them first. The pointers last as long
// as the keys they point to.
std::vector<const HiveKey*> Hive::Keys() const
{
    std::vector<const HiveKey*> keys;
    keys.reserve(order_.size() + 1);
    if (top_->Made)
        keys.push_back(&top_->Key);
    for (const Node* node : order_)
        keys.push_back(&node->Key);
    return keys;
}

bool ValidKeyPath(std::string_view path)
{
    if (path.empty())
        return true;
    // Control characters have no place in a key name, and 0x01 stands for
    // the separator in the folded map keys.
    if (std::any_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        return false;
    if (path.front() == '\\' || path.back() == '\\' || path.find("\\\\") != std::string_view::npos)
        return false;
    // Room on the section's line for the brackets and the longest root name.
    return KeyDepth(path) <= kHiveMaxKeyDepth && path.size() <= kHiveMaxLineBytes - 32;
}

bool ValidValueName(std::string_view name)
{
    return name.size() <= kHiveMaxValueNameBytes && !HasLineBreakOrNul(name);
}

// Refuses only a text that has a line break or NUL and is not valid UTF-8 either. Stray bytes
// alone pass, as FormatValue can escape them.
bool StorableText(std::string_view text)
{
    return !NeedsHexForm(text) || IsValidUtf8(text);
}

namespace {

// The reader of a hive's lines: where it is in the file, and the error it
// reports a refusal with, on the line it has reached.
struct HiveReader {
    LineCursor lines;
    HiveParseError& error;
    const std::string& rootName;

    bool Fail(std::string reason) { return FailAt(lines.Number(), std::move(reason)); }
    bool FailAt(std::size_t line, std::string reason)
    {
        error = {line, std::move(reason)};
        return false;
    }
};

// "[ROOT\path]": the key it opens, made where missing, becomes the section
// that the next values go to.
bool ReadSectionLine(HiveReader& reader, std::string_view line, Hive& hive, HiveKey*& section)
{
    if (line.size() < 2 || line.back() != ']')
        return reader.Fail(Said(QT_TRANSLATE_NOOP("platform::HiveFile", "the section line does not end with ]")));
    if (line[1] == '-')
        return reader.Fail(Said(
            QT_TRANSLATE_NOOP("platform::HiveFile", "a line that deletes a key does not belong in a stored hive")));
    const std::string_view full = line.substr(1, line.size() - 2);
    const std::string_view root = full.substr(0, full.find('\\'));
    if (!SameRegistryName(root, reader.rootName))
        return reader.Fail(
            Said(QT_TRANSLATE_NOOP("platform::HiveFile", "the section is not below %1"), {reader.rootName}));
    const std::string_view path = full.size() > root.size() ? full.substr(root.size() + 1) : std::string_view();
    if (KeyDepth(path) > kHiveMaxKeyDepth)
        return reader.Fail(Said(QT_TRANSLATE_NOOP("platform::HiveFile", "the key is more than 512 levels deep")));
    if ((full.size() > root.size() && path.empty()) || !ValidKeyPath(path))
        return reader.Fail(Said(QT_TRANSLATE_NOOP("platform::HiveFile", "the key path has an empty name in it")));
    section = &hive.CreateKey(path);
    if (hive.KeyPathBytes() > kHiveMaxKeyPathBytes)
        return reader.Fail(
            Said(QT_TRANSLATE_NOOP("platform::HiveFile", "the paths of the keys come to more than 256 MB")));
    // Room for the section's values at once: a section of many
    // thousand values would otherwise move them all again and again.
    std::size_t values = 0;
    LineCursor ahead = reader.lines;
    for (std::string_view next; ahead.Next(next);) {
        next = TrimLeft(next);
        if (!next.empty() && next[0] == '[')
            break;
        values += !next.empty() && (next[0] == '"' || next[0] == '@');
    }
    section->Reserve(values);
    return true;
}

// The name and the = of a value line; `rest` is left at the data.
// `asFormatted`: whether the line so far is as the formatter writes it (no
// blanks around the name, the = or the text; an unnamed value as @), so
// that it needs no copy of its own to be written back as it was.
bool ReadValueName(HiveReader& reader, std::string_view line, HiveValue& value, std::string_view& rest,
                   bool& asFormatted)
{
    rest = line;
    std::string reason;
    if (rest[0] == '@') {
        rest.remove_prefix(1);
    } else if (!ReadQuoted(rest, value.Name, reason)) {
        return reader.Fail(Said(QT_TRANSLATE_NOOP("platform::HiveFile", "the value name: %1"), {reason}));
    } else if (value.Name.empty()) {
        asFormatted = false;
    }
    asFormatted = asFormatted && rest.size() >= 2 && rest[0] == '=' && rest[1] == '"';
    rest = TrimLeft(rest);
    if (rest.empty() || rest[0] != '=')
        return reader.Fail(Said(QT_TRANSLATE_NOOP("platform::HiveFile", "the value name is not followed by =")));
    rest = TrimLeft(rest.substr(1));
    return true;
}

// "text": a REG_SZ value.
bool ReadTextData(HiveReader& reader, std::string_view rest, std::string_view current, bool asFormatted,
                  HiveValue& value)
{
    std::string reason;
    value.Value.Type = RegistryType::Sz;
    if (!ReadQuoted(rest, value.Value.Text, reason))
        return reader.Fail(reason);
    if (!rest.empty())
        return reader.Fail(Said(QT_TRANSLATE_NOOP("platform::HiveFile", "text follows the closing quote")));
    if (IsUtf8Text(value.Value.Text) && !(asFormatted && !NeedsHexForm(value.Value.Text)))
        value.Source = std::string(current);
    return true;
}

// dword:XXXXXXXX, the digits after the prefix.
bool ReadDwordData(HiveReader& reader, std::string_view digits, std::string_view current, HiveValue& value)
{
    if (digits.size() != 8 || std::any_of(digits.begin(), digits.end(), [](char c) { return HexDigitValue(c) < 0; }))
        return reader.Fail(
            Said(QT_TRANSLATE_NOOP("platform::HiveFile", "a dword value needs eight hexadecimal digits")));
    std::uint32_t number = 0;
    for (char c : digits)
        number = (number << 4) | static_cast<std::uint32_t>(HexDigitValue(c));
    value.Value.Type = RegistryType::Dword;
    for (int k = 0; k < 4; ++k)
        value.Value.Data.push_back(static_cast<std::uint8_t>(number >> (8 * k)));
    value.Source = std::string(current);
    return true;
}

// hex: or hex(N): and a list of bytes, which may go on over lines that end
// in a backslash; `current` is left at the value's last line.
bool ReadHexData(HiveReader& reader, std::string_view rest, std::string_view& current, HiveValue& value)
{
    const std::size_t first = reader.lines.Number();
    std::uint32_t type = static_cast<std::uint32_t>(RegistryType::Binary);
    if (rest[3] == '(') {
        const std::size_t close = rest.find(')');
        const std::string_view digits = rest.substr(4, close == std::string_view::npos ? 0 : close - 4);
        if (close == std::string_view::npos || digits.empty() || digits.size() > 8
            || std::any_of(digits.begin(), digits.end(), [](char c) { return HexDigitValue(c) < 0; })
            || close + 1 >= rest.size() || rest[close + 1] != ':')
            return reader.Fail(Said(QT_TRANSLATE_NOOP("platform::HiveFile", "the value type hex(N): is malformed")));
        type = 0;
        for (char c : digits)
            type = (type << 4) | static_cast<std::uint32_t>(HexDigitValue(c));
        rest.remove_prefix(close + 2);
    } else {
        rest.remove_prefix(4);
    }
    std::string joined;
    std::string source(current);
    for (;;) {
        const std::string_view part = TrimRight(rest);
        if (part.empty() || part.back() != '\\') {
            joined += part;
            break;
        }
        joined += part.substr(0, part.size() - 1);
        if (!reader.lines.Next(current))
            return reader.Fail(
                Said(QT_TRANSLATE_NOOP("platform::HiveFile", "the file ends where a continued value goes on")));
        if (current.size() > kHiveMaxLineBytes)
            return reader.Fail(Said(QT_TRANSLATE_NOOP("platform::HiveFile", "the line is longer than 1 MB")));
        source += '\n';
        source += current;
        rest = TrimLeft(current);
        if (TrimRight(rest).empty())
            return reader.Fail(
                Said(QT_TRANSLATE_NOOP("platform::HiveFile", "the continuation line of a value is empty")));
    }
    std::string reason;
    // A list that does not read is told at the value's first line.
    if (!ParseHexList(joined, value.Value.Data, reason))
        return reader.FailAt(first, std::move(reason));
    value.Value.Type = static_cast<RegistryType>(type);
    if (value.Value.Type == RegistryType::Sz) {
        value.Value.Text = TextOfUtf16Bytes(value.Value.Data);
        value.Value.Data.clear();
    }
    value.Source = std::move(source);
    return true;
}

// One value line (and its continuation lines), into `section`.
bool ReadValueLine(HiveReader& reader, std::string_view line, std::string_view current, HiveKey& section)
{
    HiveValue value;
    std::string_view rest;
    bool asFormatted = line.size() == current.size();
    if (!ReadValueName(reader, line, value, rest, asFormatted))
        return false;
    bool read = false;
    if (!rest.empty() && rest[0] == '"')
        read = ReadTextData(reader, rest, current, asFormatted, value);
    else if (rest == "-")
        return reader.Fail(Said(
            QT_TRANSLATE_NOOP("platform::HiveFile", "a line that deletes a value does not belong in a stored hive")));
    else if (rest.starts_with("dword:"))
        read = ReadDwordData(reader, rest.substr(6), current, value);
    else if (rest.starts_with("hex:") || rest.starts_with("hex("))
        read = ReadHexData(reader, rest, current, value);
    else
        return reader.Fail(
            Said(QT_TRANSLATE_NOOP("platform::HiveFile", "the value data is neither a quoted text, dword: nor hex:")));
    if (!read)
        return false;
    // A name given twice: the later line wins, as an import would have
    // it, spelling included, so that a rewrite spells it the same way.
    section.PutValue(std::move(value));
    return true;
}

} // namespace

std::optional<Hive> ParseHive(std::string_view bytes, const std::string& rootName, HiveParseError& error)
{
    // Past the limits nothing is decoded: a hostile file is refused in the
    // time it takes to find its line.
    if (bytes.size() > kHiveMaxBytes) {
        error = {LineOfOffset(bytes, kHiveMaxBytes),
                 Said(QT_TRANSLATE_NOOP("platform::HiveFile", "the file is larger than 256 MB"))};
        return std::nullopt;
    }
    std::string_view text;
    std::string storage;
    if (!DecodeFile(bytes, text, storage, error))
        return std::nullopt;
    HiveReader reader{LineCursor(text), error, rootName};
    std::string_view current;
    if (!reader.lines.Next(current) || TrimRight(current) != kHeader) {
        error = {1,
                 Said(QT_TRANSLATE_NOOP("platform::HiveFile", "the first line is not \"%1\""), {std::string(kHeader)})};
        return std::nullopt;
    }

    Hive hive(rootName);
    HiveKey* section = nullptr;
    while (reader.lines.Next(current)) {
        if (current.size() > kHiveMaxLineBytes) {
            reader.Fail(Said(QT_TRANSLATE_NOOP("platform::HiveFile", "the line is longer than 1 MB")));
            return std::nullopt;
        }
        const std::string_view line = TrimRight(TrimLeft(current));
        if (line.empty() || line[0] == ';')
            continue;
        bool read = false;
        if (line[0] == '[')
            read = ReadSectionLine(reader, line, hive, section);
        else if (line[0] != '"' && line[0] != '@')
            read = reader.Fail(
                Said(QT_TRANSLATE_NOOP("platform::HiveFile", "the line is neither a section, a value nor a comment")));
        else if (!section)
            read = reader.Fail(Said(QT_TRANSLATE_NOOP("platform::HiveFile", "a value comes before the first section")));
        else
            read = ReadValueLine(reader, line, current, *section);
        if (!read)
            return std::nullopt;
    }
    return hive;
}

std::string FormatHive(const Hive& hive)
{
    std::string out(kHeader);
    out += "\n\n";
    for (const HiveKey* key : hive.Keys()) {
        if (key->Path().empty() && key->Values().empty())
            continue;
        out += '[';
        out += hive.RootName();
        if (!key->Path().empty()) {
            out += '\\';
            out += key->Path();
        }
        out += "]\n";
        for (const HiveValue& value : key->Values()) {
            const RegistryValue& v = value.Value;
            if (!value.Source.empty()) {
                out += value.Source;
            } else if (v.Type == RegistryType::Sz && !NeedsHexForm(v.Text) && IsUtf8Text(v.Text)
                       && QuotedLineFits(value)) {
                // The common case, without the temporaries of FormatValue.
                if (value.Name.empty())
                    out += '@';
                else
                    AppendQuoted(out, value.Name);
                out += '=';
                AppendQuoted(out, v.Text);
            } else {
                out += FormatValue(value);
            }
            out += '\n';
        }
        out += '\n';
    }
    return out;
}

} // namespace platform
