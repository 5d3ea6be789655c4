/*
 * Compiles patterns and checks splitting, searching and the reported error offset; Compile gives
 * an empty result for a bad pattern.
 */
#include <gtest/gtest.h>

#include "engine/text/Regex.h"

namespace Quarn::Engine::Testing {
namespace {

TEST(Regex, SplitKeepsEmptyPiecesAndABadPatternSaysWhere) {
    auto comma = Regex::Compile(",");
    ASSERT_TRUE(comma);
    EXPECT_EQ(comma->Split(",a,,b,"), (std::vector<std::string>{"", "a", "", "b", ""}));
    EXPECT_EQ(comma->Split("none"), (std::vector<std::string>{"none"}));
    EXPECT_TRUE(comma->IsMatch("x,y"));
    std::string error;
    EXPECT_FALSE(Regex::Compile("(a", &error));
    EXPECT_NE(error.find("at offset 2"), std::string::npos) << error;
}

TEST(Regex, ALongTextDoesNotExhaustTheStack) {
    auto any = Regex::Compile("(a|b)*c");
    ASSERT_TRUE(any);
    // The group repeats 200,000 times, too many for a matcher that takes a stack frame per round.
    EXPECT_TRUE(any->IsMatch(std::string(200'000, 'a') + "c"));
}

}  // namespace
}  // namespace Quarn::Engine::Testing
