/*
 * Expands composite format texts into a string, item by item. Expand parses each item and passes
 * its argument to FormatOne, which copies a text or sends a number to FormatNumber; that chooses
 * between the shortest form, a standard letter format and a custom pattern. Both kinds of number
 * format work on Digits, decimal strings already rounded, so that sign, grouping and padding are
 * plain text work. Each step appends to the same output string and reports a fault as a returned
 * message. On a fault the output may be half written, and FormatComposite then puts the format
 * text in its place.
 */
#include "engine/text/CompositeFormat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Quarn::Engine {

namespace {

constexpr int kMaxWidth = 100000;  // of an alignment, so a typo cannot ask for gigabytes
constexpr int kMaxPrecision = 99;

// A number's magnitude as decimal digits, rounded to a number of decimals.
struct Digits {
    std::string whole;     // no leading zeros; "0" for less than one
    std::string fraction;  // exactly the decimals asked for
    bool negative = false;

    // An empty fraction counts as zero. The callers use this to drop the minus of a value that
    // rounded to nothing, such as -0.001 at two decimals.
    bool IsZero() const {
        return whole == "0" && fraction.find_first_not_of('0') == std::string::npos;
    }
};

// Rounds |v| half away from zero: the digits past the ones kept decide, and a true midpoint
// shows as a 5 followed by zeros.
Digits Round(double v, int decimals) {
    Digits d;
    // signbit also reports -0.0 as negative; IsZero is what keeps its minus from showing.
    d.negative = std::signbit(v);
    char buffer[512];  // 309 whole digits at most, the point, the decimals and 25 more
    // to_chars rounds an exact tie to even, so asking it for 0 decimals would turn 2.5 into "2".
    // The 25 extra digits leave the decision to the code below, which sees "2" followed by a 5 and
    // gives "3".
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v),
                                      std::chars_format::fixed, decimals + 25);
    std::string_view text(buffer,
                          error == std::errc() ? static_cast<std::size_t>(end - buffer) : 0);
    std::size_t point = text.find('.');
    std::string digits(text.substr(0, point));
    std::string_view rest = point == std::string_view::npos ? "" : text.substr(point + 1);
    digits += rest.substr(0, static_cast<std::size_t>(decimals));
    if (rest.size() > static_cast<std::size_t>(decimals) &&
        rest[static_cast<std::size_t>(decimals)] >= '5') {
        // Adds one to the last kept digit and carries through nines. With 9.96875 at one decimal
        // the digits "99" become "00", i reaches 0 and a leading 1 makes "100".
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0) {
            digits.insert(digits.begin(), '1');
        } else {
            ++digits[i - 1];
        }
    }
    // Counted from the right, because a carry may have added a digit: "100" with one decimal
    // splits into "10" and "0".
    std::size_t wholeLength = digits.size() - static_cast<std::size_t>(decimals);
    d.whole = digits.substr(0, wholeLength);
    d.fraction = digits.substr(wholeLength);
    std::size_t first = d.whole.find_first_not_of('0');
    d.whole = first == std::string::npos ? "0" : d.whole.substr(first);
    return d;
}

// Keeps all digits of a 64-bit integer, which a trip through double would not. The fraction stays
// empty for the caller to fill.
Digits WholeDigits(std::int64_t v) {
    Digits d;
    d.negative = v < 0;
    // Negating as unsigned is defined even for the smallest int64, whose magnitude,
    // 9223372036854775808, does not fit the signed type.
    std::uint64_t magnitude =
        d.negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    d.whole = std::to_string(magnitude);
    return d;
}

std::string Grouped(const std::string& whole) {
    std::string out;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A comma goes before a digit when the digits left, itself included, are a multiple of
        // three: "1234567" gets one at i = 1 (6 left) and one at i = 4 (3 left).
        if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
        out += whole[i];
    }
    return out;
}

// Shortest text that reads back as the same value, with an exponent written as E+05.
template <class F>
std::string Shortest(F v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    // The type of `v` matters: as a float 0.1f gives "0.1", but widened to double it would need
    // many more digits to read back the same.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v);
    std::string out(buffer, error == std::errc() ? end : buffer);
    if (std::size_t e = out.find('e'); e != std::string::npos) out[e] = 'E';
    return out;
}

// "E" formats: one digit, the point, `precision` digits, and an exponent of at least three.
std::string Exponential(double v, int precision, char e) {
    char buffer[512];
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, precision);
    std::string text(buffer, error == std::errc() ? end : buffer);
    std::size_t at = text.find('e');
    // Without an exponent there is nothing to rearrange, and the indexing below relies on having
    // found one.
    if (at == std::string::npos) return text;
    std::string mantissa = text.substr(0, at);
    char sign = text[at + 1];
    // to_chars writes at least two exponent digits, so 12345 at precision 6 comes as
    // "1.234500e+04" and leaves as "1.234500E+004". Three digits stay as they are.
    std::string exponent = text.substr(at + 2);
    while (exponent.size() < 3) exponent.insert(exponent.begin(), '0');
    return mantissa + e + sign + exponent;
}

using Number = std::variant<std::int64_t, double>;

bool IsWhole(const Number& n) {
    return std::holds_alternative<std::int64_t>(n);
}
// An integer beyond 2^53 may lose its last digits here. That is why D, X and custom patterns
// without a percent sign read the integer itself.
double AsDouble(const Number& n) {
    return IsWhole(n) ? static_cast<double>(std::get<std::int64_t>(n)) : std::get<double>(n);
}

// A standard format: a letter and up to two digits of precision. Returns the fault, if any.
std::optional<std::string> Standard(const Number& n, char letter, int precision,
                                    const std::string& shortest, std::string& out) {
    const bool whole = IsWhole(n);
    const double v = AsDouble(n);
    // Infinities and NaN have no digits to lay out, so they take their plain names whatever the
    // letter, even one that would be refused for a finite value.
    if (!whole && !std::isfinite(v)) {
        out += shortest;
        return std::nullopt;
    }
    // Judged after rounding, so -0.001 under F2 is "0.00" and not "-0.00".
    auto sign = [](const Digits& d) { return d.negative && !d.IsZero() ? "-" : ""; };
    auto fixed = [&](const Digits& d, bool group) {
        std::string s = sign(d) + (group ? Grouped(d.whole) : d.whole);
        if (!d.fraction.empty()) s += "." + d.fraction;
        return s;
    };
    switch (letter) {
        case 'D':
        case 'd': {
            // The argument's type decides, not its value: a double holding 3.0 is refused as well.
            if (!whole) return "the format D takes a whole number";
            Digits d = WholeDigits(std::get<std::int64_t>(n));
            // Precision is the least number of digits and leaves the sign out: -42 under D5 is
            // "-00042". A precision not given arrives as -1 and pads nothing.
            while (d.whole.size() < static_cast<std::size_t>(std::max(precision, 0)))
                d.whole.insert(0, "0");
            out += sign(d) + d.whole;
            return std::nullopt;
        }
        case 'X':
        case 'x': {
            if (!whole) return "the format X takes a whole number";
            // Negative values show their two's complement bits: -1 fits 32 bits and gives
            // "FFFFFFFF", while -3000000000 does not and takes 16 digits.
            std::int64_t w = std::get<std::int64_t>(n);
            // A value that fits 32 bits is written as one, as the game's ints are.
            std::uint64_t bits = w >= std::numeric_limits<std::int32_t>::min() &&
                                         w <= std::numeric_limits<std::int32_t>::max()
                                     ? static_cast<std::uint32_t>(w)
                                     : static_cast<std::uint64_t>(w);
            char buffer[32];
            auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, bits, 16);
            std::string hex(buffer, error == std::errc() ? end : buffer);
            if (letter == 'X') {
                for (char& c : hex)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            while (hex.size() < static_cast<std::size_t>(std::max(precision, 0)))
                hex.insert(0, "0");
            out += hex;
            return std::nullopt;
        }
        case 'F':
        case 'f':
            out += fixed(Round(v, precision < 0 ? 2 : precision), false);
            return std::nullopt;
        case 'N':
        case 'n':
            out += fixed(Round(v, precision < 0 ? 2 : precision), true);
            return std::nullopt;
        case 'P':
        case 'p':
            // Scaled before rounding, so the precision counts decimals of the percentage: 0.125
            // gives "12.50 %".
            out += fixed(Round(v * 100, precision < 0 ? 2 : precision), true) + " %";
            return std::nullopt;
        case 'E':
        case 'e':
            // The letter itself becomes the exponent mark, so "e" writes a small one.
            out += Exponential(v, precision < 0 ? 6 : precision, letter);
            return std::nullopt;
        case 'G':
        case 'g':
        case 'R':
        case 'r':
            // R ignores its precision, and G without one or with 0 means the shortest form as
            // well.
            if (precision <= 0 || letter == 'R' || letter == 'r') {
                out += shortest;
            } else {
                char buffer[512];
                auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v,
                                                  std::chars_format::general, precision);
                std::string text(buffer, error == std::errc() ? end : buffer);
                // `shortest` already has a capital E, but to_chars writes a small one, which only
                // "g" keeps: 1234.5 under G3 is "1.23E+03".
                if (std::size_t e = text.find('e'); e != std::string::npos && letter == 'G')
                    text[e] = 'E';
                out += text;
            }
            return std::nullopt;
        default:
            return std::string("unknown format \"") + letter + "\"";
    }
}

// A custom format's section: placeholders 0 and #, a point, group commas, a percent sign and
// literals, the digits placed into the placeholders from the point outwards.
void Custom(const Number& n, std::string_view section, bool signed_, std::string& out) {
    // The section's shape: placeholders before and after the point, literals kept in place.
    int wholeSlots = 0, requiredWhole = 0, fractionSlots = 0, requiredFraction = 0;
    // From the first 0 before the point onwards, each whole placeholder demands a digit, even a
    // '#': "#0#" demands two. After the point the last 0 decides, so "0.0#0" demands three
    // decimals.
    bool point = false, group = false, percent = false, seenZero = false;
    int lastSlotBeforeComma = 0;
    // This pass only measures. It has to skip escapes and quotes just as the writing pass below
    // does, or the slot counts would not match the slots filled there.
    for (std::size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            // A quote left open runs to the end of the section.
            std::size_t close = section.find(c, i + 1);
            i = close == std::string_view::npos ? section.size() : close;
        } else if (c == '0' || c == '#') {
            if (point) {
                ++fractionSlots;
                if (c == '0') requiredFraction = fractionSlots;
            } else {
                ++wholeSlots;
                if (c == '0') seenZero = true;
                if (seenZero) ++requiredWhole;
            }
        } else if (c == '.') {
            point = true;
        } else if (c == ',' && !point && wholeSlots > 0) {
            lastSlotBeforeComma = wholeSlots;
        } else if (c == '%') {
            // Only scales the value by 100; the sign itself is written as a literal where it
            // stands, so 0.25 under "0%" is "25%".
            percent = true;
        }
    }
    // A comma groups only between whole placeholders: "#,##0" has one slot before it and four in
    // all, while in "0," no slot follows.
    group = lastSlotBeforeComma > 0 && lastSlotBeforeComma < wholeSlots;

    // An integer keeps its exact digits unless a percent sign calls for scaling, which goes
    // through double.
    Digits d = IsWhole(n) && !percent ? WholeDigits(std::get<std::int64_t>(n))
                                      : Round(AsDouble(n) * (percent ? 100 : 1), fractionSlots);
    // Gives integers the same zero-filled fraction that Round returns, so the trimming below
    // treats both alike.
    if (IsWhole(n) && !percent) d.fraction.assign(static_cast<std::size_t>(fractionSlots), '0');
    // Drops trailing zeros that only a '#' asked for: 2.5 under "0.##" has "50" cut to "5", and 2
    // under "0.0#" keeps one zero.
    while (d.fraction.size() > static_cast<std::size_t>(requiredFraction) && !d.fraction.empty() &&
           d.fraction.back() == '0')
        d.fraction.pop_back();
    // With no 0 before the point a zero whole part vanishes, so 0.5 under "#.##" is ".5".
    std::string whole = d.whole == "0" && requiredWhole == 0 ? "" : d.whole;
    while (whole.size() < static_cast<std::size_t>(requiredWhole)) whole.insert(0, "0");
    // Grouping follows the padding so that padded zeros get commas too: 12 under "0,000" becomes
    // "0012" and then "0,012".
    if (group) whole = Grouped(whole);
    // The minus goes ahead of the whole section, literals included: -5 under "$0" is "-$5".
    if (signed_ && d.negative && !d.IsZero()) out += '-';

    // Whole digits fill the whole placeholders from the right; any beyond their number go at
    // the first one (all of them at once when grouped).
    const int wholeDigits = static_cast<int>(whole.size());
    int slot = 0, fractionSlot = 0;
    bool pointDone = false;
    for (std::size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        if (c == '\\') {
            if (i + 1 < section.size()) out += section[++i];
        } else if (c == '\'' || c == '"') {
            std::size_t close = section.find(c, i + 1);
            std::size_t stop = close == std::string_view::npos ? section.size() : close;
            out.append(section.substr(i + 1, stop - i - 1));
            i = stop;
        } else if ((c == '0' || c == '#') && !pointDone) {
            if (group) {
                // The commas in `whole` would upset the one-digit-per-slot count, so the first
                // slot takes it all and the later ones write nothing.
                if (slot++ == 0) out += whole;
                continue;
            }
            // Lines the digits up with the right end of the slots. 12345 under "0-00" has 5 digits
            // for 3 slots, so slot 0 gets first = 2 and writes "123", then "-45" follows. 7 under
            // "#-##" starts at -2, so only the last slot writes and the result is "-7".
            int first = wholeDigits - wholeSlots + slot;  // this slot's digit
            if (slot == 0 && first > 0)
                out.append(whole, 0, static_cast<std::size_t>(first) + 1);
            else if (first >= 0)
                out += whole[static_cast<std::size_t>(first)];
            ++slot;
        } else if (c == '.') {
            // The point shows only if decimals survived the trimming, so 3 under "0.##" is "3".
            if (!pointDone && !d.fraction.empty()) out += '.';
            pointDone = true;
        } else if (c == '0' || c == '#') {
            // Slots whose zeros were trimmed away write nothing.
            if (fractionSlot < static_cast<int>(d.fraction.size()))
                out += d.fraction[static_cast<std::size_t>(fractionSlot)];
            ++fractionSlot;
        } else if (c == ',') {
            // a group separator, shown through the digits
        } else {
            out += c;
        }
    }
}

// The sections of a custom format split at ';' outside quotes.
int SplitSections(std::string_view format, std::string_view (&sections)[3]) {
    int count = 0;
    std::size_t start = 0;
    char quote = 0;
    // Runs one step past the end, where a made-up ';' closes the last section.
    for (std::size_t i = 0; i <= format.size(); ++i) {
        char c = i < format.size() ? format[i] : ';';
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            // The opening quote is remembered so that the other kind of quote, or a ';', inside it
            // counts as plain text.
            quote = c;
        } else if (c == ';' && count < 3) {
            // The sections are views into `format`. Once three are found, further ones are
            // ignored.
            sections[count++] = format.substr(start, std::min(i, format.size()) - start);
            start = i + 1;
        }
    }
    return count;
}

std::optional<std::string> FormatNumber(const Number& n, std::string_view format,
                                        const std::string& shortest, std::string& out) {
    if (format.empty()) {
        out += shortest;
        return std::nullopt;
    }
    // A letter with at most two characters after it is a candidate for a standard format. "F100"
    // is too long and is read as a custom pattern with a literal F.
    if (std::isalpha(static_cast<unsigned char>(format[0])) && format.size() <= 3) {
        // -1 stands for no precision given, and -2 for a character that is no digit, which makes
        // the whole text a custom pattern.
        int precision = -1;
        if (format.size() > 1) {
            precision = 0;
            for (char c : format.substr(1)) {
                if (c < '0' || c > '9') {
                    precision = -2;
                    break;
                }
                precision = precision * 10 + (c - '0');
            }
        }
        if (precision > -2)
            return Standard(n, format[0], std::min(precision, kMaxPrecision), shortest, out);
    }
    // Must come before the custom path, whose rounding needs a finite value.
    if (!IsWhole(n) && !std::isfinite(std::get<double>(n))) {
        out += shortest;
        return std::nullopt;
    }
    std::string_view sections[3];
    int count = SplitSections(format, sections);
    double v = AsDouble(n);
    // The section is chosen by the value before rounding: -0.001 under "0.00;(0.00)" takes the
    // second and gives "(0.00)". With two sections, zero uses the first.
    if (count >= 3 && v == 0) {
        Custom(n, sections[2], false, out);
    } else if (count >= 2 && v < 0) {
        // The section for negatives brings its own marking, so no minus is added: -5 under "0;(0)"
        // is "(5)".
        Custom(n, sections[1], false, out);
    } else {
        Custom(n, sections[0], true, out);
    }
    return std::nullopt;
}

std::optional<std::string> FormatOne(const FormatArgument& arg, std::string_view format,
                                     std::string& out) {
    if (const auto* text = std::get_if<std::string_view>(&arg)) {
        out.append(*text);
        return std::nullopt;
    }
    if (const auto* whole = std::get_if<std::int64_t>(&arg))
        return FormatNumber(*whole, format, std::to_string(*whole), out);
    // The shortest text is made from the float before widening, so 0.1f shows as "0.1" with no
    // format, while F10 works on the widened value and shows 0.1000000015.
    if (const auto* single = std::get_if<float>(&arg))
        return FormatNumber(static_cast<double>(*single), format, Shortest(*single), out);
    double value = std::get<double>(arg);
    return FormatNumber(value, format, Shortest(value), out);
}

// Reads a run of decimal digits at `i` (at most six); -1 when there is none or too many.
int ReadNumber(std::string_view text, std::size_t& i) {
    std::size_t start = i;
    int value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // Six digits reach 999999 at most, so `value` cannot overflow an int.
        if (i - start >= 6) return -1;
        value = value * 10 + (text[i++] - '0');
    }
    return i == start ? -1 : value;
}

std::optional<std::string> Expand(std::string_view format, std::span<const FormatArgument> args,
                                  std::string& out) {
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            return "an unmatched \"}\" at " + std::to_string(i);
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        // Kept for the fault messages, which give byte offsets from 0 into the format text.
        const std::size_t open = i++;
        int index = ReadNumber(format, i);
        if (index < 0) return "no argument number in the item at " + std::to_string(open);
        while (i < format.size() && format[i] == ' ') ++i;
        int width = 0;
        bool left = false;
        if (i < format.size() && format[i] == ',') {
            ++i;
            while (i < format.size() && format[i] == ' ') ++i;
            if (i < format.size() && format[i] == '-') {
                left = true;
                ++i;
            }
            // `i` has already moved past the minus, so the width is never negative; the minus only
            // picks the side.
            width = ReadNumber(format, i);
            if (width < 0 || width > kMaxWidth)
                return "a bad alignment in the item at " + std::to_string(open);
            while (i < format.size() && format[i] == ' ') ++i;
        }
        std::string_view part;
        if (i < format.size() && format[i] == ':') {
            // The first '}' ends the item, even one inside quotes or after a backslash.
            std::size_t close = format.find('}', i);
            if (close == std::string_view::npos)
                return "an unmatched \"{\" at " + std::to_string(open);
            part = format.substr(i + 1, close - i - 1);
            // A brace cannot be escaped inside a format: "{0:a{b}" is malformed, not "a{b".
            if (part.find('{') != std::string_view::npos)
                return "a \"{\" in the format of the item at " + std::to_string(open);
            // Leaves `i` on the closing brace, so items with and without a format part meet the
            // same check below, and the loop's own step moves past it.
            i = close;
        }
        if (i >= format.size() || format[i] != '}')
            return "an unmatched \"{\" at " + std::to_string(open);
        // Checked after the item's syntax, so a malformed item is reported as such even when its
        // argument is missing too.
        if (static_cast<std::size_t>(index) >= args.size())
            return "argument " + std::to_string(index) + " is missing (" +
                   std::to_string(args.size()) + " given)";
        // Marks where this item's text starts, both for counting its width and for padding on its
        // left.
        const std::size_t before = out.size();
        if (auto fault = FormatOne(args[static_cast<std::size_t>(index)], part, out)) return fault;
        // Alignment counts characters, not bytes, of what the item wrote.
        std::size_t written = 0;
        // Bytes of the form 10xxxxxx continue a UTF-8 sequence and are not counted, so a two-byte
        // letter has a width of one.
        for (std::size_t k = before; k < out.size(); ++k)
            written += (static_cast<unsigned char>(out[k]) & 0xC0) != 0x80;
        // The width is a minimum and nothing is cut: 42 in "{0,5}" gets three spaces before it, in
        // "{0,-5}" three after it.
        if (static_cast<std::size_t>(width) > written) {
            std::string pad(static_cast<std::size_t>(width) - written, ' ');
            if (left) {
                out += pad;
            } else {
                out.insert(before, pad);
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> FormatComposite(std::string_view format,
                                           std::span<const FormatArgument> args, std::string& out) {
    // Cleared before `format` and `args` are read, so neither may be a view into `out`.
    out.clear();
    if (auto fault = Expand(format, args, out)) {
        // Replaces whatever the items before the fault had written.
        out.assign(format);
        return fault;
    }
    return std::nullopt;
}

}  // namespace Quarn::Engine
