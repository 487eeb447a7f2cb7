// The one UTF-8 rule of the text encodings: what the check takes, the converters take, and text
// it refuses is read as Windows-1252, the code page of settings files from the original platform.
#include "platform/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace tlx {
namespace {

struct Utf8Case {
    const char* what;
    std::string bytes;
    bool valid;
};

const Utf8Case kUtf8Cases[] = {
    {"plain text", "Spring 2026", true},
    {"two bytes", "Jos\xC3\xA9", true},
    {"three bytes", "\xE2\x82\xAC", true},
    {"four bytes", "\xF0\x9F\x98\x80", true},
    {"the last character before the surrogates", "\xED\x9F\xBF", true},
    {"the first character after the surrogates", "\xEE\x80\x80", true},
    {"the highest character", "\xF4\x8F\xBF\xBF", true},
    {"a high surrogate", "\xED\xA0\x80", false},
    {"a low surrogate", "\xED\xBF\xBF", false},
    {"a surrogate pair written as two characters", "\xED\xA0\xBD\xED\xB8\x80", false},
    {"above U+10FFFF", "\xF4\x90\x80\x80", false},
    {"lead byte F5", "\xF5\x80\x80\x80", false},
    {"lead byte F6", "\xF6\x80\x80\x80", false},
    {"lead byte F7", "\xF7\xBF\xBF\xBF", false},
    {"lead byte F8", "\xF8\x88\x80\x80\x80", false},
    {"over-long two bytes", "\xC1\xBF", false},
    {"over-long three bytes", "\xE0\x9F\xBF", false},
    {"over-long four bytes", "\xF0\x8F\xBF\xBF", false},
    {"cut short", "ab\xE2\x82", false},
    {"a stray continuation byte", "a\x80z", false},
};

TEST(TextEncodingTest, OneRuleDecidesWhatIsUtf8) {
    for (const Utf8Case& c : kUtf8Cases) {
        EXPECT_EQ(ValidUtf8(c.bytes), c.valid) << c.what;
        // Every reader of UTF-8 takes what the check takes and refuses the rest: the UTF-16 writer
        // gives back the text whole, or marks what it refused.
        const std::string back = Utf16ToUtf8(Utf8ToUtf16(c.bytes, false), false);
        EXPECT_EQ(back.find("\xEF\xBF\xBD") != std::string::npos, !c.valid) << c.what;
        // Text that is not UTF-8 is read as Windows-1252, one character a byte.
        if (c.valid) {
            EXPECT_EQ(back, c.bytes) << c.what;
            EXPECT_EQ(ToUtf8(c.bytes), c.bytes) << c.what;
        } else {
            // The Windows-1252 writer puts no character for a byte it refused.
            std::string out, missing;
            EXPECT_FALSE(ToWindows1252(c.bytes, &out, &missing)) << c.what;
            EXPECT_NE(out.find('?'), std::string::npos) << c.what;
            EXPECT_NE(ToUtf8(c.bytes), c.bytes) << c.what;
        }
    }
}

// Windows-1252 text that happens to look like the start of a UTF-8 sequence: an i with acute
// accent followed by a no-break space and a euro sign reads as the three letters, never as the
// surrogate its bytes would encode in UTF-8; likewise an o with tilde before three euro signs.
TEST(TextEncodingTest, Windows1252TextIsNotTakenForUtf8) {
    const struct {
        std::string cp1252;
        std::string utf8;
    } cases[] = {
        {"Mart\xED\xA0\x80", "Mart\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        {"\xED\xBF\xBF", "\xC3\xAD\xC2\xBF\xC2\xBF"},
        {"\xF5\x80\x80\x80", "\xC3\xB5\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"},
        {"\xF7\xBF\xBF\xBF", "\xC3\xB7\xC2\xBF\xC2\xBF\xC2\xBF"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToUtf8(c.cp1252), c.utf8);
}

// Text known to be in the code page is decoded from it even where its bytes also read as UTF-8, and
// every byte the writer can put comes back as the character it stood for.
TEST(TextEncodingTest, Windows1252BytesAreAlwaysDecoded) {
    EXPECT_EQ(Windows1252ToUtf8("\xC3\xA9"), "\xC3\x83\xC2\xA9");
    EXPECT_EQ(Windows1252ToUtf8("?\xF3"
                                "d? \x93"
                                "Alpha\x94"),
              "?\xC3\xB3"
              "d? \xE2\x80\x9C"
              "Alpha\xE2\x80\x9D");
    for (int b = 1; b <= 0xFF; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string text = Windows1252ToUtf8(byte);
        EXPECT_TRUE(ValidUtf8(text)) << b;
        // The five bytes the code page leaves unassigned are never written.
        if (b < 0x80 || b > 0x9F || (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D)) {
            EXPECT_EQ(ToWindows1252(text), byte) << b;
        }
    }
}

// A refused byte is one "?" and the characters around it keep their own bytes.
TEST(TextEncodingTest, Windows1252WriterMarksEachRefusedByte) {
    std::string out, missing;
    EXPECT_FALSE(ToWindows1252("a\xED\xA0\x80z\xC3\xA9", &out, &missing));
    EXPECT_EQ(out, "a???z\xE9");
    EXPECT_EQ(missing, "\xED");
    EXPECT_EQ(ToWindows1252("\xF5\x80\x80\x80"
                            "b"),
              "????b");
}

// A name as a message shows it: text as it is, each byte that is not text escaped, so that no
// two names look alike and none is shown as another.
TEST(TextEncodingTest, ShownTextEscapesTheBytesThatAreNotText) {
    const struct {
        std::string bytes, shown;
    } cases[] = {
        {"/srv/class/Caf\xC3\xA9", "/srv/class/Caf\xC3\xA9"},
        {"/srv/class/Caf\xE9", "/srv/class/Caf\\xE9"},
        {"\xFF\xFE/a", "\\xFF\\xFE/a"},
        {"\xE2\x82", "\\xE2\\x82"},           // a character cut short
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},  // a surrogate
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ShownText(c.bytes), c.shown) << c.bytes;
}

}  // namespace
}  // namespace tlx
