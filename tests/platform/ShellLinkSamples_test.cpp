// Real links written by Windows, each decoded beside another reader's JSON
// decoding of the same file (tests/data/lnk). Damaged samples either decode
// to the same fields or fail with an error that names the file.

#include "platform/files/Unicode.h"
#include "platform/shelllink/ShellLink.h"
#include "tests/support/CasePrinting.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
using testsupport::PrintTo;

// Under this folder, samples holds the links and json the decodings, paired by base name. The
// build has to define DUSTREL_TEST_DATA.
const std::string kData = std::string(DUSTREL_TEST_DATA) + "/lnk";

// Just enough JSON for the decodings: objects, arrays, strings, numbers,
// true, false, null.
struct Json {
    // Null is the default, so a key that is absent and one that is spelled null look the same to
    // IsNull.
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    // Numbers stay as written, so a large integer loses no digits to a floating-point type; Number
    // converts on demand.
    std::string text; // a string's value or a number's spelling
    std::vector<Json> items;
    std::map<std::string, Json> members;

    // A missing key gives a shared null value with empty text and no members, so lookups can be
    // chained through absent objects without a check. The tests rely on this to compare an absent
    // entry with an empty string. The null is static because a reference to it is returned.
    const Json& operator[](const std::string& key) const
    {
        static const Json null;
        const auto it = members.find(key);
        return it == members.end() ? null : it->second;
    }
    bool IsNull() const { return kind == Kind::Null; }
    // Base 0 takes the base from the prefix, so "0x1F" gives 31 and "31" does too. It works on
    // strings as well as numbers. Empty text makes stoull throw, so a number missing from the JSON
    // fails the test and does not pass as 0.
    std::uint64_t Number() const { return std::stoull(text, nullptr, 0); }
};

// A recursive-descent parser: Value looks at the next character, picks the kind and calls itself
// for nested values, while all methods move the same position forward. Faults in the structure are
// thrown as runtime_error. An object parses once; a second Parse would start at the end of the
// text and throw.
class JsonParser {
public:
    explicit JsonParser(std::string text) : s_(std::move(text)) {}

    Json Parse()
    {
        Json value = Value();
        // Skips a final newline, which would otherwise count as trailing text.
        Space();
        if (pos_ != s_.size())
            throw std::runtime_error("trailing text in JSON");
        return value;
    }

private:
    void Space()
    {
        // The cast keeps bytes of 0x80 and above, as in UTF-8 text, from reaching isspace as
        // negative values, for which its behavior is undefined.
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_])))
            ++pos_;
    }
    // For characters that have to come next: skips white space, then takes the character or
    // throws.
    void Expect(char c)
    {
        Space();
        if (pos_ >= s_.size() || s_[pos_] != c)
            throw std::runtime_error(std::string("JSON: expected ") + c);
        ++pos_;
    }
    // For characters that may come next, such as a comma or the end of an empty list. When it
    // returns false, the character found there is left for the caller.
    bool Next(char c)
    {
        Space();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    char32_t Hex4()
    {
        const char32_t value = static_cast<char32_t>(std::stoul(s_.substr(pos_, 4), nullptr, 16));
        pos_ += 4;
        return value;
    }
    // Returns the value as UTF-8 with its escapes resolved. Bytes outside escapes are copied as
    // they are, so UTF-8 in the file passes through unchanged.
    std::string String()
    {
        Expect('"');
        std::string out;
        while (pos_ < s_.size() && s_[pos_] != '"') {
            char c = s_[pos_++];
            if (c != '\\') {
                out += c;
                continue;
            }
            c = s_[pos_++];
            switch (c) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'u': {
                char32_t unit = Hex4();
                if (unit >= 0xD800 && unit < 0xDC00 && s_.compare(pos_, 2, "\\u") == 0) {
                    pos_ += 2;
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (Hex4() - 0xDC00);
                }
                platform::AppendUtf8(out, unit);
                break;
            }
            // An escaped quote, backslash or slash stands for itself.
            default: out += c;
            }
        }
        // The loop stops at a quote or at the end of the text; in the second case this throws, so
        // an unclosed string is an error.
        Expect('"');
        return out;
    }
    Json Value()
    {
        Space();
        Json value;
        if (pos_ >= s_.size())
            throw std::runtime_error("JSON ends early");
        // The character is only looked at here. Each branch consumes it in its own way, as String
        // expects to find its opening quote still there.
        const char c = s_[pos_];
        if (c == '{') {
            value.kind = Json::Kind::Object;
            ++pos_;
            // An empty object is settled first, because the loop below asks for a key before it
            // looks for a comma or a brace.
            if (!Next('}')) {
                do {
                    std::string key = String();
                    Expect(':');
                    // If a key is repeated, the last value stays.
                    value.members[key] = Value();
                } while (Next(','));
                Expect('}');
            }
        } else if (c == '[') {
            value.kind = Json::Kind::Array;
            ++pos_;
            if (!Next(']')) {
                do
                    value.items.push_back(Value());
                while (Next(','));
                Expect(']');
            }
        } else if (c == '"') {
            value.kind = Json::Kind::String;
            value.text = String();
        } else if (s_.compare(pos_, 4, "null") == 0) {
            // The kind is already Null, so only the position has to move.
            pos_ += 4;
        } else if (s_.compare(pos_, 4, "true") == 0 || s_.compare(pos_, 5, "false") == 0) {
            value.kind = Json::Kind::Bool;
            value.text = s_[pos_] == 't' ? "true" : "false";
            // The text is "true" or "false", so its length is the number of characters to skip, 4
            // or 5.
            pos_ += value.text.size();
        } else {
            // Whatever is left is taken for a number. A stray letter adds nothing to the text and
            // does not move the position, so the caller then fails on it, looking for a bracket, a
            // brace or the end.
            value.kind = Json::Kind::Number;
            while (pos_ < s_.size() && std::strchr("+-0123456789.eE", s_[pos_]))
                value.text += s_[pos_++];
        }
        return value;
    }

    std::string s_;
    // Index of the next character not yet read.
    std::size_t pos_ = 0;
};

// A file that cannot be opened gives empty text, which Parse rejects with an exception, so a
// missing decoding fails its test.
Json LoadJson(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return JsonParser(text.str()).Parse();
}

// A FILETIME as the JSON writes it, to the second.
std::string IsoTime(std::uint64_t filetime)
{
    // A FILETIME counts steps of 100 ns from 1601, and 11644473600 seconds lie between that and
    // 1970: 116444736000000000 gives 0, the start of 1970. The cast comes before the subtraction
    // so that earlier dates turn negative and do not wrap around.
    const std::time_t seconds = static_cast<std::time_t>(filetime / 10000000ULL) - 11644473600LL;
    std::tm tm{};
    // Converts to UTC whatever the time zone of the machine, which is what the fixed +00:00 below
    // promises.
    gmtime_r(&seconds, &tm);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S+00:00", &tm);
    return text;
}

// Any name other than these two, an empty one included, counts as SW_SHOWNORMAL.
std::uint32_t ShowCommandOf(const std::string& name)
{
    if (name == "SW_SHOWMAXIMIZED")
        return platform::SW_SHOWMAXIMIZED;
    if (name == "SW_SHOWMINNOACTIVE")
        return platform::SW_SHOWMINNOACTIVE;
    return platform::SW_SHOWNORMAL;
}

struct Sample {
    // Base name of both the link and its JSON, and the name of the test, so it may hold only
    // letters, digits and underscores.
    const char* name;
    // The target path, from the LinkInfo or the ID list as lnkinfo lists its
    // long names; nullptr where the sample is damaged beyond use.
    const char* target;
    // Where this reader rightly differs from the JSON, the value it gives.
    const char* commonPathSuffix = nullptr;
};

// ANSI texts are Windows-1252: byte 0x90 is unassigned there, and Windows
// turns it into U+0090 where the JSON shows U+FFFD.
const Sample kSamples[] = {
    {"broken_link_info", R"(C:\Program Files\xt\xt.exe)"},
    {"console_properties_block", R"(C:\Windows\SysWOW64\WindowsPowerShell\v1.0\powershell.exe)"},
    {"darwin_block", R"(C:\Windows\Installer\{DB8757A3-1B62-4136-8D95-D2CB9F00E36C}\test_icon.ico)"},
    {"darwin_block_modified", R"(C:\Windows\Installer\{DB8757A3-1B62-4136-8D95-D2CB9F00E36C}\test_icon.ico)"},
    {"decoding_error",
     R"(C:\Users\Ibrahim\Desktop\PostDoc\20190101 - 20191231 KU Leuven MD SPICY\publications\02_Majd\Majd Py FT-IR\.CSV file)"},
    {"decoding_error2", R"(C:\Windows\System32\cmd.exe)"},
    // Cyrillic names in code page 1251, read as 1252 like the JSON does.
    {"decoding_error3", "C:\\Users\\\u00c4\u00e8\u00ec\u00e0\\Desktop\\PixelMod\\Mod for Pixelmon\\Error Fix.bat"},
    {"decoding_error4", "C:\\Users\\admin\\AppData\\Local\\Temp\\MZ\u0090", "admin\\AppData\\Local\\Temp\\MZ\u0090"},
    // The closing block claims 4096 bytes that the file does not hold.
    {"extra_data", nullptr},
    {"invalid_date", R"(E:\Razwan Ali\REACT NATIVE\React-Navigation-with-drawer\.git)"},
    {"invalid_date2", R"(C:\Windows\system32\cmd.exe)"},
    {"invalid_date3",
     "C:\\Users\\\u00cf\u00ee\u00eb\u00fc\u00e7\u00ee\u00e2\u00e0\u00f2\u00e5\u00eb\u00fc\\Desktop\\\u00a0"},
    {"microsoft_example", R"(C:\test\a.txt)"},
    {"network_info",
     "\\\\10.0.0.150\\LMmetal\\A - LM METAL LIFT\\01.OBCHOD - BRO\u017dURY - Prodejn\u00ed a technick\u00e9 "
     "informace o produktech\\ETN\\ETN-Katalog-ENG\\Katalog ETN 10_2017\\Lift-programme\\ETN-lift programme "
     "2017.pdf"},
    // Its working folder counts far more characters than Windows reads;
    // and it ends after its last string, without the closing block.
    {"padded_cli_arguments", R"(C:\Windows\System32\cmd.exe)"},
    {"sample", R"(C:\Users\Jonathan\AppData\Roaming\.minecraft)"},
    {"sample10", R"(C:\Program Files (x86)\HDZB_USBKEY_NEW1G\HDZB_USBKEY_NEW1G.exe)"},
    {"sample11", R"(C:\AnonymusBrowser-v2.0\AnonymusBrowser.exe)"},
    {"sample12", R"(C:\AnonymusBrowser-v2.0\AnonymusBrowser.exe)"},
    {"sample13", R"(C:\Windows\System32\cmd.exe)"},
    {"sample14", R"(C:\AnonymusBrowser-v2.0\AnonymusBrowser.exe)"},
    {"sample15", R"(C:\AnonymusBrowser-v2.0\AnonymusBrowser.exe)"},
    // Local and network form both recorded: the local one wins.
    {"sample16", R"(C:\Users\Asus-PC\AppData\Roaming\Microsoft\Windows\Recent)"},
    {"sample17", R"(C:\Users\Asus-PC\Downloads)"},
    {"sample2", R"(C:\Users\TEMP\AppData\Roaming\.minecraft)"},
    // A control-panel item under My Computer: no file.
    {"sample3", ""},
    {"sample4", R"(C:\Users\roman\AppData\Roaming\.minecraft)"},
    {"sample5", "E:\\\u00a0\\\u00a0.exe"},
    {"sample6", "C:\\Youdao\\ShoppingAssistant\\ie\\4.4\\\u00b2\u00a5\u00b7\u00c5\u00c6\u00f7\u00d5\u00fd\u00d4\u00da"
                "\u00bc\u00d3\u00d4\u00d8\u00a3\u00a8\u00c0\u00b9\u00bd\u00d8\u00c7\u00eb\u00d4\u00ca\u00d0\u00ed"
                "\u00a3\u00a9.exe"},
    {"sample7", "C:\\ProgramData\\V\u041a_DJ\\V\u041a_DJ.exe"},
    {"sample8", R"(C:\AnonymusBrowser-v2.0\AnonymusBrowser.exe)"},
    {"sample9", R"(C:\AnonymusBrowser-v2.0\AnonymusBrowser.exe)"},
    {"unknown_block", R"(C:\Windows\system32\cmd.exe)"},
    // A device under My Computer that has no drive letter.
    {"unknown_target", ""},
};

class ShellLinkSampleTest : public testing::TestWithParam<Sample> {};

// Compares one link with its JSON part by part. Fields this reader leaves empty are checked too,
// because an absent JSON entry reads as empty text.
TEST_P(ShellLinkSampleTest, DecodesAsTheOtherReaderDoes)
{
    const Sample& sample = GetParam();
    const std::string path = kData + "/samples/" + sample.name + ".lnk";
    const platform::ShellLinkReader reader;
    // A null target expects an error, while an empty one expects a link that reads well but leads
    // to no file. The JSON is not loaded for a null target.
    if (!sample.target) {
        try {
            reader.Read(path);
            FAIL() << "a damaged link was read";
        } catch (const platform::ShellLinkError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
        return;
    }
    const platform::ShellLink link = reader.Read(path);
    const Json json = LoadJson(kData + "/json/" + sample.name + ".json");
    EXPECT_EQ(link.targetPath, sample.target);

    const Json& header = json["header"];
    EXPECT_EQ(link.linkFlags, header["r_link_flags"].Number());
    EXPECT_EQ(link.fileAttributes, header["r_file_flags"].Number());
    EXPECT_EQ(link.fileSize, header["file_size"].Number());
    // The index is signed. Going through a 64-bit number accepts it in either spelling: -1 and
    // 4294967295 both end up as -1.
    EXPECT_EQ(link.iconIndex, static_cast<std::int32_t>(std::stoll(header["icon_index"].text)));
    EXPECT_EQ(link.hotKey, header["r_hotkey"].Number());
    EXPECT_EQ(link.showCommand, ShowCommandOf(header["windowstyle"].text));
    const std::pair<std::uint64_t, const char*> times[] = {{link.creationTime, "creation_time"},
                                                           {link.accessTime, "accessed_time"},
                                                           {link.writeTime, "modified_time"}};
    for (const auto& [time, key] : times) {
        // A time that is null in the JSON has to be 0 in the link. It is tested apart because
        // IsoTime would turn 0 into a date in 1601.
        if (header[key].IsNull())
            EXPECT_EQ(time, 0u) << key;
        else
            EXPECT_EQ(IsoTime(time), header[key].text) << key;
    }

    const Json& data = json["data"];
    EXPECT_EQ(link.name, data["description"].text);
    EXPECT_EQ(link.relativePath, data["relative_path"].text);
    EXPECT_EQ(link.workingDir, data["working_directory"].text);
    EXPECT_EQ(link.arguments, data["command_line_arguments"].text);
    EXPECT_EQ(link.iconLocation, data["icon_location"].text);

    const Json& info = json["link_info"];
    // The flags entry serves as the sign that the JSON has link information. Both sides must agree
    // on that before the fields are compared.
    ASSERT_EQ(link.linkInfo.has_value(), !info["link_info_flags"].IsNull());
    if (link.linkInfo) {
        EXPECT_EQ(link.linkInfo->flags, info["link_info_flags"].Number());
        EXPECT_EQ(link.linkInfo->localBasePath, info["local_base_path"].text);
        EXPECT_EQ(link.linkInfo->commonPathSuffix,
                  sample.commonPathSuffix ? sample.commonPathSuffix : info["common_path_suffix"].text);
        // The same JSON object describes either a volume or a network share, so the keys read from
        // it depend on which one the link holds.
        const Json& location = info["location_info"];
        if (link.linkInfo->volumeID) {
            EXPECT_EQ(link.linkInfo->volumeID->driveType, location["r_drive_type"].Number());
            EXPECT_EQ(link.linkInfo->volumeID->driveSerialNumber, location["drive_serial_number"].Number());
            EXPECT_EQ(link.linkInfo->volumeID->volumeLabel, location["volume_label"].text);
        }
        // The JSON keeps only the local part when both are recorded.
        if (link.linkInfo->networkLink && info["location"].text == "Network") {
            EXPECT_EQ(link.linkInfo->networkLink->netName, location["net_name"].text);
            EXPECT_EQ(link.linkInfo->networkLink->deviceName, location["device_name"].text);
            EXPECT_EQ(link.linkInfo->networkLink->networkProviderType, location["r_network_provider_type"].Number());
        }
    }

    const Json& extra = json["extra"];
    // Links without these blocks are covered as well: both lookups fall through to the null value,
    // and the field has to be empty.
    EXPECT_EQ(link.environmentTarget, extra["ENVIRONMENTAL_VARIABLES_LOCATION_BLOCK"]["target_unicode"].text);
    EXPECT_EQ(link.iconEnvironmentTarget, extra["ICON_LOCATION_BLOCK"]["target_unicode"].text);
    EXPECT_EQ(link.darwinID, extra["DARWIN_BLOCK"]["darwin_data_unicode"].text);
    const Json& known = extra["KNOWN_FOLDER_LOCATION_BLOCK"];
    // Presence is compared first, so a folder block found by only one of the readers ends the test
    // here, before the fields are read.
    ASSERT_EQ(link.knownFolder.has_value(), !known.IsNull());
    if (link.knownFolder) {
        EXPECT_EQ(link.knownFolder->folderID, known["known_folder_id"].text);
        EXPECT_EQ(link.knownFolder->offset, known["offset"].Number());
    }
    const Json& special = extra["SPECIAL_FOLDER_LOCATION_BLOCK"];
    ASSERT_EQ(link.specialFolder.has_value(), !special.IsNull());
    if (link.specialFolder) {
        EXPECT_EQ(link.specialFolder->folderID, special["special_folder_id"].text);
        EXPECT_EQ(link.specialFolder->offset, special["offset"].Number());
    }
    // Each sample that decodes has to carry an ID list. This must be an assertion, as the next
    // line reads through the optional.
    ASSERT_TRUE(link.idList.has_value());
    // Only the number of items is compared; their content shows in the target path where that path
    // comes from the list.
    EXPECT_EQ(link.idList->size(), json["target"]["items"].items.size());
}

INSTANTIATE_TEST_SUITE_P(Samples, ShellLinkSampleTest, testing::ValuesIn(kSamples),
                         [](const testing::TestParamInfo<Sample>& test) { return std::string(test.param.name); });

// This sample has no JSON beside it here, so the expected fields are written out. A failed read
// throws and fails the test.
TEST(ShellLinkSampleTest, ReadsTheOtherProjectsSample)
{
    const platform::ShellLink link = platform::ShellLinkReader().Read(kData + "/samples/lnk-rs_test.lnk");
    EXPECT_EQ(link.targetPath, R"(C:\test\a.txt)");
    EXPECT_EQ(link.relativePath, R"(.\a.txt)");
    EXPECT_EQ(link.workingDir, R"(C:\test)");
}

} // namespace
