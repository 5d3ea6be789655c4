/*
 * Checks Base64 in both directions: known pairs, one text covering every byte value, and texts
 * that Decode must refuse. A refusal shows as an empty optional, which keeps it apart from the
 * empty byte list that "" decodes to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "save/Base64.h"

namespace Quarn::Save {
namespace {

std::vector<std::uint8_t> BytesOf(std::string_view s) {
    return {s.begin(), s.end()};
}

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64::Encode(BytesOf(plain)), encoded);
        EXPECT_EQ(Base64::Decode(encoded), BytesOf(plain)) << encoded;
    }
}

TEST(Base64, UsesTheStandardAlphabetForEveryByte) {
    std::vector<std::uint8_t> all(256);
    for (int i = 0; i < 256; ++i)
        all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(255 - i);
    const std::string text = Base64::Encode(all);
    EXPECT_EQ(
        text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
        std::string::npos);
    // The countdown starts 255, 254, 253; cut into six-bit groups that is 63, 63, 59, 61, which
    // the alphabet spells as //79.
    EXPECT_EQ(text.substr(0, 4), "//79");
    EXPECT_EQ(Base64::Decode(text), all);
}

TEST(Base64, RefusesTextThatIsNotStrictBase64) {
    // Zh== and Zm9= have the right shape, but their last digit leaves non-zero bits that belong to
    // no byte.
    for (const char* bad : {"Zg", "Zg=", "Zm9v\n", "Zm 9", "Zm-_", "Z===", "=Zg=", "Zg==Zg==",
                            "Zh==", "Zm9=", "Zm8=x", "\xc3\xa4\xc3\xa4"}) {
        EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace Quarn::Save
