/*
 * Checks how typed reads take a named value out of a ValueList: which stored types convert, which
 * are refused, and what is left in the caller's target. A refused read returns false, leaves the
 * target as it was and logs one warning made of the reader's label and the value's name. The
 * number readers are driven by a table of cases through ReadWith. The later tests cover texts,
 * objects, enums and pictures, where an absent value is a successful read and not a failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <tuple>

#include "save/TryGetValue.h"
#include "support/LogCapture.h"

namespace Quarn::Serialization::Generic {
namespace {

using Engine::LogType;
using Engine::Testing::LogCapture;

enum class Reader { Bool, Byte, Int, Float, Long };

// Gives the text that the reader puts before the value's name in its warning, so the table test
// can build the full expected line, such as "TryGetByte: v".
const char* LabelOf(Reader r) {
    switch (r) {
        case Reader::Bool:
            return "TryGetBool: ";
        case Reader::Byte:
            return "TryGetByte: ";
        case Reader::Int:
            return "TryGetInt: ";
        case Reader::Float:
            return "TryGetFloat: ";
        case Reader::Long:
            return "TryGetLong: ";
    }
    // Reached only by a value outside the enum; without it the function could end with no result.
    return "";
}

// Reads "v" with the reader into a target that starts at 77; the target's value afterwards.
double ReadWith(Reader r, const ValueList& info) {
    switch (r) {
        case Reader::Bool: {
            // A bool cannot hold 77, so a failed read is taken from the return value and turned
            // into 77 here. The other readers ignore the return value and let the untouched target
            // show the failure.
            bool t = true;
            if (!TryGetValue::TryGetBool(info, "v", t)) return 77;
            return t ? 1 : 0;
        }
        case Reader::Byte: {
            std::uint8_t t = 77;
            TryGetValue::TryGetByte(info, "v", t);
            return t;
        }
        case Reader::Int: {
            int t = 77;
            TryGetValue::TryGetInt(info, "v", t);
            return t;
        }
        case Reader::Float: {
            float t = 77;
            TryGetValue::TryGetFloat(info, "v", t);
            return static_cast<double>(t);
        }
        case Reader::Long: {
            std::int64_t t = 77;
            TryGetValue::TryGetLong(info, "v", t);
            // A double holds whole numbers exactly up to 2^53. The largest 64-bit value becomes
            // 9223372036854775808.0 here, and the expected literal in the table rounds the same
            // way, so the two still compare equal.
            return static_cast<double>(t);
        }
    }
    return 0;
}

// One row of the table. No successful row expects 77, so that number can stand for a failed read
// without doubt; keep it so when adding rows.
struct Case {
    Value stored;
    Reader reader;
    std::optional<double> expected;  // none: the read fails and the target keeps 77
};

TEST(TryGetValue, ConvertsNumbersThatFitAndRefusesTheRest) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Fractions are rounded first, with ties to the even neighbour, and the range is checked on
    // the result: 2147483647.4 becomes 2147483647 and fits an int, while 2147483647.5 becomes
    // 2147483648 and is refused. Decimal "-12.50" gives -12 by the same rule. A float target may
    // lose precision but not range: 16777217 is 2^24 + 1, which a float cannot hold, so it reads
    // as 16777216, while 1e300 is refused.
    const Case cases[] = {
        {std::int32_t{0}, Reader::Byte, 0},
        {std::int32_t{255}, Reader::Byte, 255},
        {std::int32_t{300}, Reader::Byte, std::nullopt},
        {std::int32_t{-1}, Reader::Byte, std::nullopt},
        {std::int8_t{-1}, Reader::Byte, std::nullopt},
        {2.5f, Reader::Byte, 2},  // ties go to the even neighbour
        {3.5f, Reader::Byte, 4},
        {255.5, Reader::Byte, std::nullopt},  // rounds to 256
        {true, Reader::Byte, 1},
        {std::int64_t{2147483647}, Reader::Int, 2147483647},
        {std::int64_t{2147483648}, Reader::Int, std::nullopt},
        {std::uint32_t{4000000000u}, Reader::Int, std::nullopt},
        {2147483647.4, Reader::Int, 2147483647},
        {2147483647.5, Reader::Int, std::nullopt},
        {-2.5, Reader::Int, -2},
        {-3.5, Reader::Int, -4},
        {0.5, Reader::Int, 0},
        {nan, Reader::Int, std::nullopt},
        {std::numeric_limits<double>::infinity(), Reader::Int, std::nullopt},
        {Decimal{"-12.50"}, Reader::Int, -12},
        {Decimal{"x"}, Reader::Int, std::nullopt},
        {Char{U'A'}, Reader::Int, 65},
        {std::int16_t{-7}, Reader::Int, -7},
        {false, Reader::Int, 0},
        {std::int32_t{1}, Reader::Bool, 1},
        {std::int32_t{0}, Reader::Bool, 0},
        {std::int32_t{2}, Reader::Bool, std::nullopt},
        {std::uint8_t{1}, Reader::Bool, 1},
        {0.75f, Reader::Bool, 1},
        {std::int32_t{16777217}, Reader::Float, 16777216},
        {0.5, Reader::Float, 0.5},
        {1e300, Reader::Float, std::nullopt},
        {true, Reader::Float, 1},
        {std::uint64_t{18446744073709551615u}, Reader::Long, std::nullopt},
        {std::uint64_t{9223372036854775807u}, Reader::Long, 9223372036854775807.0},
        {9.3e18, Reader::Long, std::nullopt},
        {-9.2e18, Reader::Long, -9.2e18},
        {std::string("5"), Reader::Int, std::nullopt},  // texts are not numbers
        {std::monostate{}, Reader::Int, std::nullopt},
        {Array<std::int32_t>{1}, Reader::Int, std::nullopt},
        {DateTime{5, 1}, Reader::Long, std::nullopt},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        ValueList info;
        info.Add("v", c.stored);
        // A new capture for each row keeps the line counts below about this row alone.
        LogCapture log;
        const double got = ReadWith(c.reader, info);
        const std::string warning = std::string(LabelOf(c.reader)) + "v";
        if (c.expected) {
            EXPECT_EQ(got, *c.expected) << "case " << i;
            // A value changed by rounding is still a clean read, so 2.5 read as a byte must log
            // nothing.
            EXPECT_EQ(log.lines().size(), 0u) << "case " << i;
        } else {
            EXPECT_EQ(got, 77) << "case " << i;
            EXPECT_TRUE(log.Has(LogType::Warning, warning)) << "case " << i;
            EXPECT_EQ(log.lines().size(), 1u) << "case " << i;
        }
    }
}

// Not a number is refused by the int reader but passes through the float reader, since a float can
// represent it. The check uses isnan because such a value is not equal even to itself.
TEST(TryGetValue, FloatReaderKeepsNotANumber) {
    ValueList info;
    info.Add("v", std::numeric_limits<double>::quiet_NaN());
    float f = 1;
    EXPECT_TRUE(TryGetValue::TryGetFloat(info, "v", f));
    EXPECT_TRUE(std::isnan(f));
}

TEST(TryGetValue, AMissingNameWarnsWithItsName) {
    ValueList info;
    info.Add("cash", std::int32_t{5});
    LogCapture log;
    int energy = 100;
    EXPECT_FALSE(TryGetValue::TryGetInt(info, "energy", energy));
    EXPECT_EQ(energy, 100);
    EXPECT_TRUE(log.Has(LogType::Warning, "TryGetInt: energy"));
    Text nick = "keep";
    EXPECT_FALSE(TryGetValue::TryGetString(info, "nick", nick));
    EXPECT_EQ(nick, "keep");
    EXPECT_TRUE(log.Has(LogType::Warning, "TryGetString: nick"));
    DateTime when{9, 0};
    // The name exists here but holds an int. A value of the wrong type is reported in the same
    // form as a missing name, and the target survives in both cases.
    EXPECT_FALSE(TryGetValue::TryGetDateTime(info, "cash", when));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(when, (DateTime{9, 0}));
    EXPECT_TRUE(log.Has(LogType::Warning, "TryGetDateTime: cash"));
}

TEST(TryGetValue, TextsReadAsTextsAndAbsentTextsAsNone) {
    ValueList info;
    info.AddValue("name", Text("Zoë"));
    // A text with no value is stored as an entry of its own, so reading it succeeds and clears the
    // target. A name that is not in the list fails instead and leaves the target alone.
    info.AddValue("none", Text());
    info.Add("number", std::int32_t{3});
    LogCapture log;
    Text a, b = "was";
    EXPECT_TRUE(TryGetValue::TryGetString(info, "name", a));
    EXPECT_TRUE(TryGetValue::TryGetString(info, "none", b));
    EXPECT_EQ(a, "Zoë");
    EXPECT_FALSE(b.has_value());
    EXPECT_EQ(log.lines().size(), 0u);
    Text c = "kept";
    // Conversion works in neither direction between texts and numbers: a stored 3 does not become
    // "3", just as the table refuses "5" for an int.
    EXPECT_FALSE(TryGetValue::TryGetString(info, "number", c));
    EXPECT_EQ(c, "kept");
}

TEST(TryGetValue, ObjectReaderDoesNotConvert) {
    ValueList info;
    info.AddValue("ints", Array<int>{1, 2});
    info.AddValue("missing", Array<int>());
    LogCapture log;
    Array<int> ints;
    EXPECT_TRUE(TryGetValue::TryGetObject(info, "ints", ints));
    EXPECT_TRUE(ints.ContentEquals(Array<int>{1, 2}));

    Array<int> absent{9};
    // The stored array is null, which is a valid value of the right type, so it replaces the 9
    // that the target held.
    EXPECT_TRUE(TryGetValue::TryGetObject(info, "missing", absent));
    EXPECT_TRUE(absent.IsNull());
    EXPECT_EQ(log.lines().size(), 0u);

    Array<float> floats{5};
    // The element type must match exactly. The ints 1 and 2 would fit a float, yet the read is
    // refused and the target keeps its 5.
    EXPECT_FALSE(TryGetValue::TryGetObject(info, "ints", floats));
    EXPECT_TRUE(floats.ContentEquals(Array<float>{5}));
    EXPECT_TRUE(log.Has(LogType::Warning, "TryGetObject: ints"));
}

// The target's type picks the reader. The first half proves this by value, the second by the label
// that each reader puts in its warning.
TEST(TryGetValue, TryGetReadsWithTheReaderOfTheTargetsType) {
    ValueList info;
    info.Add("n", std::int32_t{1});
    bool b = false;
    std::uint8_t byte = 0;
    int i = 0;
    std::int64_t l = 0;
    float f = 0;
    EXPECT_TRUE(TryGetValue::TryGet(info, "n", b));  // a stored 1 converts for every number
    EXPECT_TRUE(TryGetValue::TryGet(info, "n", byte));
    EXPECT_TRUE(TryGetValue::TryGet(info, "n", i));
    EXPECT_TRUE(TryGetValue::TryGet(info, "n", l));
    EXPECT_TRUE(TryGetValue::TryGet(info, "n", f));
    EXPECT_EQ(std::tuple(b, byte, i, l, f),
              std::tuple(true, std::uint8_t{1}, 1, std::int64_t{1}, 1.0f));

    LogCapture log;
    Text t;
    DateTime d;
    Array<int> a;
    // The list holds just "n", so these eight reads all fail, and each name is used once to tie a
    // warning to its call.
    TryGetValue::TryGet(info, "b", b);
    TryGetValue::TryGet(info, "byte", byte);
    TryGetValue::TryGet(info, "i", i);
    TryGetValue::TryGet(info, "l", l);
    TryGetValue::TryGet(info, "f", f);
    TryGetValue::TryGet(info, "t", t);
    TryGetValue::TryGet(info, "d", d);
    TryGetValue::TryGet(info, "a", a);
    for (const char* line :
         {"TryGetBool: b", "TryGetByte: byte", "TryGetInt: i", "TryGetLong: l", "TryGetFloat: f",
          "TryGetString: t", "TryGetDateTime: d", "TryGetObject: a"}) {
        EXPECT_TRUE(log.Has(LogType::Warning, line)) << line;
    }
    EXPECT_EQ(log.Count(LogType::Warning), 8);
}

enum class Mode : std::uint8_t { Tilt, Wheel, Buttons, Hardware };

TEST(TryGetValue, EnumReadsAByte) {
    ValueList info;
    info.Add("control", std::int32_t{2});
    info.Add("bad", std::int32_t{256});
    LogCapture log;
    Mode m = Mode::Tilt;
    EXPECT_TRUE(TryGetValue::TryGetEnum(info, "control", m));
    EXPECT_EQ(m, Mode::Buttons);
    // 256 is one more than a byte can hold, so the read fails and the target keeps the value from
    // the read before. The warning carries the enum reader's own label, not that of the byte
    // reader.
    EXPECT_FALSE(TryGetValue::TryGetEnum(info, "bad", m));
    EXPECT_EQ(m, Mode::Buttons);
    EXPECT_TRUE(log.Has(LogType::Warning, "TryGetEnum: bad"));
}

TEST(TryGetValue, SpriteDecodesAPictureOverItsWholeTexture) {
    Engine::Texture2D picture(3, 2);
    // The marked pixel sits in the last column and last row of a picture that is not square, so
    // swapped axes or a wrong row order would show in the check below.
    picture.SetPixel32(2, 1, {10, 20, 30, 40});
    const auto png = picture.EncodeToPNG();
    ValueList info;
    info.AddValue("sprite", Array<std::uint8_t>(png));
    info.AddValue("none", Array<std::uint8_t>());
    info.AddValue("junk", Array<std::uint8_t>{1, 2, 3});

    std::shared_ptr<Engine::Sprite> sprite;
    ASSERT_TRUE(TryGetValue::TryGetSprite(info, "sprite", sprite));
    ASSERT_TRUE(sprite && sprite->texture());
    EXPECT_EQ(sprite->texture()->width(), 3);
    EXPECT_EQ(sprite->texture()->height(), 2);
    EXPECT_EQ(sprite->rect(), (Rect{0, 0, 3, 2}));
    EXPECT_EQ(sprite->pivot(), (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(sprite->texture()->GetPixel32(2, 1), (Engine::Color32{10, 20, 30, 40}));

    auto kept = sprite;
    // An absent picture counts as success but does not clear the target, unlike the object reader,
    // which hands over the null.
    EXPECT_TRUE(TryGetValue::TryGetSprite(info, "none", kept));
    EXPECT_EQ(kept, sprite);  // no picture leaves the target alone

    // A picture that does not decode still gives the texture as it was made.
    std::shared_ptr<Engine::Texture2D> texture;
    // The result is true even for the bytes 1, 2, 3, so a caller cannot learn from it whether the
    // picture was decoded.
    EXPECT_TRUE(TryGetValue::TryGetTexture2D(info, "junk", texture));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 2);
    EXPECT_EQ(texture->height(), 2);
}

}  // namespace
}  // namespace Quarn::Serialization::Generic
