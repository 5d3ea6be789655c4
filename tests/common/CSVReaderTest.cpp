/*
 * Checks how CSV text becomes rows of typed values. Fixed examples pin down the handling of
 * quotes, line ends and numbers, and random input holds the scanners to the regular expressions
 * that the same class offers. The last test splits one very long line.
 */
#include <gtest/gtest.h>

#include <random>

#include "common/CSVReader.h"
#include "engine/text/Regex.h"

namespace Quarn::Testing {
namespace {
using Value = CSVReader::Value;

TEST(CSVReader, AQuotedFieldKeepsItsCommaAndLosesItsQuotes) {
    const auto rows = CSVReader::Read("key,name\n7,\"Big, Red\"");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("key"), Value(7));
    EXPECT_EQ(rows[0].at("name"), Value(std::string("Big, Red")));
}

TEST(CSVReader, LinesThatHoldNoRowAreSkipped) {
    EXPECT_TRUE(CSVReader::Read("key,name").empty());
    EXPECT_TRUE(CSVReader::Read("").empty());
    // A \r or a \n ends a line, alone or together. The line whose first field is empty gives no
    // row, and a line shorter than the header fills only the columns it has, so "1" gives just a =
    // 1.
    const auto rows = CSVReader::Read("a,b,c\r\n\r\n,skipped,x\n\r1\r2,two\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (CSVReader::Row{{"a", 1}}));
    EXPECT_EQ(rows[1], (CSVReader::Row{{"a", 2}, {"b", std::string("two")}}));
}

TEST(CSVReader, NumbersReadTheSameOnEveryMachine) {
    struct Case {
        const char* text;
        Value value;
    };
    // 2147483648 is one past the largest 32-bit int, so it is read as a float.
    const Case cases[] = {
        {" -3 ", -3},
        {"+12", 12},
        {"2147483648", 2147483648.0f},
        {"1.5", 1.5f},
        {"-.25", -0.25f},
        {"1e3", 1000.0f},
        {"1,5", std::string("1,5")},
        {"inf", std::string("inf")},
        {"nan", std::string("nan")},
        {"- 3", std::string("- 3")},
        {"--3", std::string("--3")},
        {"0x10", std::string("0x10")},
        {"", std::string("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CSVReader::Parse(c.text), c.value);
    }
    // The first name holds two backslashes once C++ has read the literal, and both are dropped.
    // Quotes do not force text: "2.5" is still a number.
    const auto rows = CSVReader::Read("name,price\n\"a\\\\b\",\"1,5\"\n\"\"\"x\"\"\",\"2.5\"");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("name"), Value(std::string("ab")));
    EXPECT_EQ(rows[0].at("price"), Value(std::string("1,5")));
    EXPECT_EQ(rows[1].at("name"), Value(std::string("x")));
    EXPECT_EQ(rows[1].at("price"), Value(2.5f));
}

std::vector<std::string> Strings(const std::vector<std::string_view>& parts) {
    return {parts.begin(), parts.end()};
}

TEST(CSVReader, TheScannersSplitAsThePatternsDo) {
    std::string error;
    auto fields = Engine::Regex::Compile(CSVReader::SPLIT_RE, &error);
    auto lines = Engine::Regex::Compile(CSVReader::LINE_SPLIT_RE, &error);
    ASSERT_TRUE(fields && lines) << error;
    // The fixed seed draws the same inputs on each run, so a failure can be repeated.
    std::mt19937 random(12345);
    const std::string fieldAlphabet = "a,,\"\" ";
    const std::string lineAlphabet = "ab\r\n,";
    for (int n = 0; n < 3000; ++n) {
        std::string line(random() % 40, ' ');
        for (char& c : line) c = fieldAlphabet[random() % fieldAlphabet.size()];
        ASSERT_EQ(Strings(CSVReader::SplitFields(line)), fields->Split(line)) << line;
        std::string text(random() % 40, ' ');
        for (char& c : text) c = lineAlphabet[random() % lineAlphabet.size()];
        ASSERT_EQ(Strings(CSVReader::SplitLines(text)), lines->Split(text)) << text;
    }
}

TEST(CSVReader, AMegabyteLineSplitsWhole) {
    std::string line;
    while (line.size() < (1u << 20)) line += "\"quoted, text\",plain,";
    const auto fields = CSVReader::SplitFields(line);
    // The repeated piece has 21 characters and two fields. 49,933 pieces pass the megabyte, and
    // the comma at the end adds one empty field: 99,867 in all.
    EXPECT_EQ(fields.size(), line.size() / 21 * 2 + 1);
    EXPECT_EQ(fields[0], "\"quoted, text\"");
    EXPECT_EQ(fields.back(), "");
}

}  // namespace
}  // namespace Quarn::Testing
