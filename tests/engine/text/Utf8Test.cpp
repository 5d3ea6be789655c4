// The one UTF-8 decoder: what it takes, what it refuses, and how text for the screen reads
// past what it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/Utf8.h"

namespace Quarn::Engine {
namespace {

TEST(Utf8, DecodesWellFormedSequencesAndRefusesEveryIllFormedOne) {
    struct Case {
        std::string bytes;
        char32_t value;  // 0: refused
        std::size_t size;
    };
    const std::vector<Case> cases{
        {"A", U'A', 1},
        {"\x7F", 0x7F, 1},
        {"\xC2\x80", 0x80, 2},
        {"\xDF\xBF", 0x7FF, 2},
        {"\xE0\xA0\x80", 0x800, 3},
        {"\xE2\x82\xAC", 0x20AC, 3},
        {"\xED\x9F\xBF", 0xD7FF, 3},
        {"\xEE\x80\x80", 0xE000, 3},
        {"\xEF\xBF\xBF", 0xFFFF, 3},
        {"\xF0\x90\x80\x80", 0x10000, 4},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        {"\xC3\xA9tail", 0xE9, 2},  // only the first character
        // Overlong forms.
        {"\xC0\x80", 0, 0},
        {"\xC1\xBF", 0, 0},
        {"\xE0\x80\xAF", 0, 0},
        {"\xE0\x9F\xBF", 0, 0},
        {"\xF0\x80\x80\xAF", 0, 0},
        {"\xF0\x8F\xBF\xBF", 0, 0},
        // Surrogates.
        {"\xED\xA0\x80", 0, 0},
        {"\xED\xBF\xBF", 0, 0},
        // Above U+10FFFF.
        {"\xF4\x90\x80\x80", 0, 0},
        {"\xF7\xBF\xBF\xBF", 0, 0},
        // Lead bytes that start nothing, and continuation bytes alone.
        {"\xF5\x80\x80\x80", 0, 0},
        {"\xF8\x88\x80\x80\x80", 0, 0},
        {"\xFE", 0, 0},
        {"\xFF", 0, 0},
        {"\x80", 0, 0},
        {"\xBF", 0, 0},
        // Cut short, by the end or by a byte that is no continuation.
        {"\xC3", 0, 0},
        {"\xE2\x82", 0, 0},
        {"\xF0\x9F\x9A", 0, 0},
        {"\xE2\x28\xA1", 0, 0},
        {"\xC3 ", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const auto decoded = DecodeUtf8(c.bytes);
        if (c.value == 0) {
            EXPECT_FALSE(decoded.has_value());
            continue;
        }
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->value, c.value);
        EXPECT_EQ(decoded->size, c.size);
        std::string again;
        AppendUtf8(again, decoded->value);
        EXPECT_EQ(again, c.bytes.substr(0, c.size));
    }
}

TEST(Utf8, TextForTheScreenReadsEachRefusedByteAsOneReplacementCharacter) {
    struct Case {
        std::string bytes;
        std::u32string read;
    };
    const std::vector<Case> cases{
        {"Caf\xC3\xA9", U"Caf\u00e9"},
        {"\xFF\xC3 \xE2\x82", U"\uFFFD\uFFFD \uFFFD\uFFFD"},
        {"\xC0\xAF", U"\uFFFD\uFFFD"},
        {"\xF5\x80", U"\uFFFD\uFFFD"},
        {"\xED\xA0\x80!", U"\uFFFD\uFFFD\uFFFD!"},
        // A cut sequence does not swallow the good character after it.
        {"\xE2\x82\xC3\xA9", U"\uFFFD\uFFFD\u00e9"},
    };
    for (const Case& c : cases) {
        std::u32string read;
        for (std::size_t at = 0; at < c.bytes.size();) read += NextCodePoint(c.bytes, at);
        EXPECT_EQ(read, c.read) << testing::PrintToString(c.bytes);
    }
}

}  // namespace
}  // namespace Quarn::Engine
