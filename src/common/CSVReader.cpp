/*
 * Turns comma-separated text into rows of typed values. Read splits the text into lines and each
 * line into fields, strips quotes and backslashes, and lets Parse choose between int, float and
 * text. The splitting works on views into the caller's text, which must outlive them, while the
 * finished rows own copies.
 */
#include "common/CSVReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Quarn {

// A break at the very end leaves one empty last line, and empty input gives a single empty line,
// so the result is never empty.
std::vector<std::string_view> CSVReader::SplitLines(std::string_view data) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < data.size();) {
        const char c = data[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.push_back(data.substr(start, i - start));
        // CR LF and LF CR are one break each.
        const bool pair =
            i + 1 < data.size() && (data[i + 1] == '\r' || data[i + 1] == '\n') && data[i + 1] != c;
        i += pair ? 2 : 1;
        start = i;
    }
    lines.push_back(data.substr(start));
    return lines;
}

std::vector<std::string_view> CSVReader::SplitFields(std::string_view line) {
    // Counts the quotes still ahead, so a comma splits only where that count is even. In a,"b,c",d
    // it starts at 2: the first comma splits, the quoted one sees 1 and stays, the last sees 0 and
    // splits.
    std::size_t after = static_cast<std::size_t>(std::count(line.begin(), line.end(), '"'));
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            --after;
        } else if (line[i] == ',' && after % 2 == 0) {
            fields.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    fields.push_back(line.substr(start));
    return fields;
}

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// White space around, then a sign, then the number to the end.
template <class T>
bool ReadNumber(std::string_view text, T& out) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    // from_chars accepts a minus but no plus, so the sign is taken off here and only a minus is
    // put back.
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A second sign, or white space after the sign, is no number.
    if (text.empty() || text.front() == '+' || text.front() == '-' || IsBlank(text.front()))
        return false;
    std::string digits = negative ? "-" : "";
    digits.append(text);
    const char* end = digits.data() + digits.size();
    std::from_chars_result r{};
    if constexpr (std::is_same_v<T, int>) {
        r = std::from_chars(digits.data(), end, out);
    } else {
        r = std::from_chars(digits.data(), end, out, std::chars_format::general);
        // Only digits, a point and an exponent: no "inf" or "nan" spelt out.
        if (std::isnan(out) || std::isinf(out)) return false;
    }
    // The number must use up the whole text: as an int, "1.5" stops at the point and fails, and so
    // does "12abc". Values out of range fail through ec.
    return r.ec == std::errc() && r.ptr == end;
}
}  // namespace

// A whole number too large for int, such as 3000000000, falls through to float. Text that is no
// number is returned with its white space intact.
CSVReader::Value CSVReader::Parse(std::string_view text) {
    int i = 0;
    if (ReadNumber(text, i)) return i;
    float f = 0;
    if (ReadNumber(text, f)) return f;
    return std::string(text);
}

std::vector<CSVReader::Row> CSVReader::Read(std::string_view data) {
    std::vector<Row> rows;
    const std::vector<std::string_view> lines = SplitLines(data);
    if (lines.size() <= 1) return rows;
    const std::vector<std::string_view> names = SplitFields(lines[0]);
    for (std::size_t l = 1; l < lines.size(); ++l) {
        const std::vector<std::string_view> fields = SplitFields(lines[l]);
        // Skips blank lines along with any row whose first field is empty.
        if (fields.empty() || fields[0].empty()) continue;
        Row row;
        // A short row simply lacks its last columns, and fields beyond the named columns are
        // ignored.
        for (std::size_t j = 0; j < names.size() && j < fields.size(); ++j) {
            std::string_view v = fields[j];
            while (!v.empty() && v.front() == '"') v.remove_prefix(1);
            while (!v.empty() && v.back() == '"') v.remove_suffix(1);
            std::string value;
            value.reserve(v.size());
            for (char c : v) {
                if (c != '\\') value += c;
            }
            // When two columns share a name, the later one's value wins.
            row[std::string(names[j])] = Parse(value);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace Quarn
