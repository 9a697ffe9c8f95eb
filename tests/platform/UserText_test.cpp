// The texts of the parts without Qt: the English one as written until a
// translation is set, and the values put in byte for byte.

#include "platform/wording/UserText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UserText, EnglishAsWrittenWithTheValuesInOnePass)
{
    const struct {
        const char* text;
        std::vector<std::string> values;
        std::string shown;
    } cases[] = {
        {"Searching!!", {}, "Searching!!"},
        {"line %1 is cut off", {"12"}, "line 12 is cut off"},
        // A value's own '%1' stays, and so do bytes that are no UTF-8.
        {"'%1' and '%2'", {"%2\xff", "b%"}, "'%2\xff' and 'b%'"},
        // A placeholder without its value, a lone '%' and a "%0" stay.
        {"%1 of %3, 100%, %0", {"a"}, "a of %3, 100%, %0"},
        {"ends with %", {"x"}, "ends with %"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::UserText("test::Context", c.text, c.values), c.shown) << c.text;
}

TEST(UserText, TheTranslationSetIsTheOneSaid)
{
    platform::SetTextTranslation([](const char* context, const char* text) {
        return std::string(context) == "test::Context" && std::string(text) == "line %1 is cut off"
                   ? std::string("Zeile %1 ist abgeschnitten")
                   : std::string(text);
    });
    EXPECT_EQ(platform::UserText("test::Context", "line %1 is cut off", {"3"}), "Zeile 3 ist abgeschnitten");
    EXPECT_EQ(platform::UserText("test::Other", "line %1 is cut off", {"3"}), "line 3 is cut off");
    platform::SetTextTranslation(nullptr);
    EXPECT_EQ(platform::UserText("test::Context", "line %1 is cut off", {"3"}), "line 3 is cut off");
}

} // namespace
