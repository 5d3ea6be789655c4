#pragma once
// Comma-separated text: the first line names the columns, each further line is a row. A field
// may be quoted to hold commas; quotes at a value's ends and every backslash are removed, and a
// value that reads as a whole number or a number becomes one. Numbers are read the same way on
// every machine ("1.5", never "1,5").
//
// The split follows these patterns, but scans each line once instead of running them: the
// field pattern looks ahead to the end of the line at every comma, which takes time in the
// square of the line's length.
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Quarn {

class CSVReader {
public:
    using Value = std::variant<int, float, std::string>;
    using Row = std::map<std::string, Value>;

    // Splits at every comma that has an even number of double quotes after it on its line.
    static constexpr std::string_view SPLIT_RE = R"(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))";
    static constexpr std::string_view LINE_SPLIT_RE = R"(\r\n|\n\r|\n|\r)";
    static constexpr std::string_view TRIM_CHARS = "\"";

    static std::vector<Row> Read(std::string_view data);
    static std::vector<std::string_view> SplitLines(std::string_view data);
    static std::vector<std::string_view> SplitFields(std::string_view line);
    // A whole number, else a number, else the text itself.
    static Value Parse(std::string_view text);
};

}  // namespace Quarn
