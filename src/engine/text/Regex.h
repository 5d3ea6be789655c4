#pragma once
// Regular expressions (PCRE2, Perl syntax with look-around). The standard library's engine
// recurses per character and overflows the stack on long texts; this one does not.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Engine {

class Regex {
public:
    // Nothing when the pattern does not compile; the reason, with its offset, goes to *error.
    static std::optional<Regex> Compile(std::string_view pattern, std::string* error = nullptr);

    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;
    ~Regex();

    bool IsMatch(std::string_view subject) const;
    // The pieces between the matches, the first and last included even when empty; the whole
    // text when nothing matches.
    std::vector<std::string> Split(std::string_view subject) const;

private:
    struct Code;
    explicit Regex(std::unique_ptr<Code> code);
    std::unique_ptr<Code> code_;
};

}  // namespace Quarn::Engine
