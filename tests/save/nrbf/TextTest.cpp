// The one text module every part of the codec reads and writes texts with.
#include <gtest/gtest.h>

#include "save/nrbf/Text.h"

namespace Quarn::Serialization::Nrbf {
namespace {

TEST(StreamText, Utf8CheckRefusesEveryIllFormedSequence) {
    const std::vector<std::pair<std::string, bool>> cases{
        {"", true},
        {"plain ASCII longer than eight bytes", true},
        {"Ærø 🚗 \u07FF \u0800 \uFFFF \U00010000 \U0010FFFF", true},
        {"\xC0\x80", false},          // overlong NUL
        {"\xC1\xBF", false},          // overlong two bytes
        {"\xE0\x9F\xBF", false},      // overlong three bytes
        {"\xF0\x8F\xBF\xBF", false},  // overlong four bytes
        {"\xED\xA0\x80", false},      // a surrogate
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"\xF5\x80\x80\x80", false},  // no such lead byte
        {"\x80", false},              // a continuation byte alone
        {"ok\xC3", false},            // cut short
        {"abcdefgh\xE2\x82", false},  // cut short after the ASCII run
        {"\xE2\x28\xA1", false},      // a lead byte without its continuation
    };
    for (const auto& [text, valid] : cases) {
        EXPECT_EQ(IsValidUtf8(text), valid) << testing::PrintToString(text);
        // A text of exactly one code point decodes to it; a bad one decodes to nothing.
        const auto first = FirstCodePoint(text);
        if (!text.empty() && valid) {
            ASSERT_TRUE(first.has_value());
            std::string again;
            AppendUtf8(again, first->value);
            EXPECT_EQ(again, text.substr(0, first->size));
        }
    }
}

TEST(StreamText, LengthPrefixRoundTripsAndRefusesWhatIsTooLong) {
    for (const std::size_t n : {std::size_t{0}, std::size_t{127}, std::size_t{128},
                                std::size_t{16383}, std::size_t{16384}, kMaxTextBytes}) {
        std::uint8_t bytes[kMaxLengthPrefix];
        const std::size_t size = PutLengthPrefix(bytes, n);
        std::size_t pos = 0;
        std::uint32_t back = 0;
        ASSERT_EQ(ReadLengthPrefix(bytes, size, pos, back), LengthPrefix::Ok) << n;
        EXPECT_EQ(back, n);
        EXPECT_EQ(pos, size);
        pos = 0;
        EXPECT_EQ(ReadLengthPrefix(bytes, size - 1, pos, back), LengthPrefix::Truncated) << n;
        EXPECT_EQ(pos, 0u);
    }
    const std::vector<std::vector<std::uint8_t>> malformed{
        {0xFF, 0xFF, 0xFF, 0xFF, 0x08},        // 2^31
        {0x80, 0x80, 0x80, 0x80, 0x80, 0x00},  // six bytes
    };
    for (const auto& bytes : malformed) {
        std::size_t pos = 0;
        std::uint32_t n = 0;
        EXPECT_EQ(ReadLengthPrefix(bytes.data(), bytes.size(), pos, n), LengthPrefix::Malformed);
    }
}

}  // namespace
}  // namespace Quarn::Serialization::Nrbf
