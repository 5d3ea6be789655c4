#pragma once
// Composite formatting, as the game's texts use it: "{index[,alignment][:format]}" items in a
// text are replaced by the arguments, "{{" and "}}" stand for braces. Numbers follow the
// standard formats (D, F, N, P, E, G, R, X with an optional precision) and the custom ones
// built of 0, #, '.', ',', '%', quoted literals, '\' escapes and up to three ';' sections;
// they are written with the invariant culture (a '.' decimal point, ',' between thousands), and
// a midpoint rounds away from zero. A format part on a text is ignored.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace Quarn::Engine {

// One argument: a whole number, a single or double float (each written in the shortest form
// that reads back as the same value), or a text.
using FormatArgument = std::variant<std::int64_t, float, double, std::string_view>;

// Expands `format` into `out`. A malformed format (an unmatched brace, a bad index, alignment
// or format part) or an item past the arguments leaves `out` holding the format text as it
// stands, and the fault is returned; nullopt when all went well.
std::optional<std::string> FormatComposite(std::string_view format,
                                           std::span<const FormatArgument> args, std::string& out);

}  // namespace Quarn::Engine
