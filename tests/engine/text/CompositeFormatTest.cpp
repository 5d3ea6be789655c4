// Composite formatting of the game's texts: items, alignment, standard and custom number formats.
#include <gtest/gtest.h>

#include <vector>

#include "engine/text/CompositeFormat.h"

namespace Quarn::Engine {
namespace {

using Args = std::vector<FormatArgument>;

// Formats arguments that are expected to be valid. The fault is dereferenced only in the failure
// message, which GoogleTest evaluates only when the check fails.
std::string Format(std::string_view format, const Args& args) {
    std::string out;
    auto fault = FormatComposite(format, args, out);
    EXPECT_FALSE(fault) << format << ": " << *fault;
    return out;
}

// The less obvious rules: a positive alignment pads on the left and a negative one on the right,
// counted in characters, so "größ" in width 7 gets three spaces although it has six bytes. Halves
// round away from zero: 0.125 gives 0.13 and -2.5 gives -3. A negative value that rounds to zero
// loses its sign. Hexadecimal -1 has eight digits despite the 64-bit argument. Text ignores a
// number format. Sections split by semicolons serve positive, negative and zero values.
TEST(CompositeFormat, ItemsAlignmentAndNumberFormats) {
    const struct {
        const char* format;
        // The argument's type matters: 0.1f has to stay a float to print as "0.1", and D accepts
        // whole numbers only.
        Args args;
        const char* expected;
    } cases[] = {
        {"Win {0}!", {std::int64_t{5}}, "Win 5!"},
        {"{1} {0} {1}", {std::int64_t{1}, std::string_view("a")}, "a 1 a"},
        {"{{{0}}}", {std::int64_t{1}}, "{1}"},
        {"{0,5}|{1,-4}|", {std::string_view("ab"), std::int64_t{3}}, "   ab|3   |"},
        {"{0,3}", {std::string_view("größer")}, "größer"},
        {"{0,7}", {std::string_view("größ")}, "   größ"},
        {"{0:00}", {std::string_view("ab")}, "ab"},
        {"{0:00}:{1:00}:{2:00}", {std::int64_t{5}, std::int64_t{29}, std::int64_t{45}}, "05:29:45"},
        {"{0:00}", {std::int64_t{123}}, "123"},
        {"{0:D3} {0:X} {0:x4}", {std::int64_t{255}}, "255 FF 00ff"},
        {"{0:D3}", {std::int64_t{-7}}, "-007"},
        {"{0:X}", {std::int64_t{-1}}, "FFFFFFFF"},
        {"{0:N0}", {std::int64_t{1234567}}, "1,234,567"},
        {"{0:N2}", {1234.5}, "1,234.50"},
        {"{0:F2} {0:F0}", {0.125}, "0.13 0"},
        {"{0:F1}", {-0.04}, "0.0"},
        {"{0:P0}", {0.25}, "25 %"},
        {"{0:E2}", {1234.5}, "1.23E+003"},
        {"{0:G3}", {1234.5}, "1.23E+03"},
        {"{0}", {0.1f}, "0.1"},
        {"{0}", {1e20}, "1E+20"},
        {"{0}", {2.5}, "2.5"},
        {"{0:0}", {2.5}, "3"},
        {"{0:0}", {-2.5}, "-3"},
        {"{0:0.0#}", {1.5}, "1.5"},
        {"{0:0.0#}", {1.256}, "1.26"},
        {"{0:0.0#}", {std::int64_t{2}}, "2.0"},
        {"{0:#,##0.00}", {1234.5}, "1,234.50"},
        {"{0:#.##}", {0.0}, ""},
        {"{0:0%}", {0.5}, "50%"},
        {"{0:'#'0}", {std::int64_t{7}}, "#7"},
        {"{0:00-00}", {std::int64_t{1234}}, "12-34"},
        {"{0:0;(0);zero}", {std::int64_t{-5}}, "(5)"},
        {"{0:0;(0);zero}", {std::int64_t{0}}, "zero"},
        {"{0:0;(0);zero}", {std::int64_t{5}}, "5"},
        {"{0}", {std::numeric_limits<double>::infinity()}, "Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format(c.format, c.args), c.expected) << c.format;
}

TEST(CompositeFormat, AMalformedFormatShowsItsTextAndNamesTheFault) {
    const struct {
        const char* format;
        Args args;
        // Positions in the messages are counted from 0: in "Win {0" the brace is at 4.
        const char* fault;
    } cases[] = {
        {"Win {0", {std::int64_t{1}}, "an unmatched \"{\" at 4"},
        {"Win 0}", {std::int64_t{1}}, "an unmatched \"}\" at 5"},
        {"{0} and {1}", {std::int64_t{1}}, "argument 1 is missing (1 given)"},
        {"{x}", {std::int64_t{1}}, "no argument number in the item at 0"},
        {"{0,abc}", {std::int64_t{1}}, "a bad alignment in the item at 0"},
        {"{0,1000000}", {std::int64_t{1}}, "a bad alignment in the item at 0"},
        {"{0:Q2}", {std::int64_t{1}}, "unknown format \"Q\""},
        {"{0:D2}", {1.5}, "the format D takes a whole number"},
        {"{99999999}", {}, "no argument number in the item at 0"},
        {"{0:a{b}", {std::int64_t{5}}, "a \"{\" in the format of the item at 0"},
        {"x {0:{{}", {std::int64_t{5}}, "a \"{\" in the format of the item at 2"},
    };
    for (const auto& c : cases) {
        // Starts with old content to show that a fault replaces the output instead of appending to
        // it.
        std::string out = "old";
        auto fault = FormatComposite(c.format, c.args, out);
        // Ends the test when there is no fault, since the next line dereferences it.
        ASSERT_TRUE(fault) << c.format;
        EXPECT_EQ(*fault, c.fault) << c.format;
        // On a fault the output is the unformatted text itself, so there is still something to
        // show.
        EXPECT_EQ(out, c.format);
    }
}

}  // namespace
}  // namespace Quarn::Engine
