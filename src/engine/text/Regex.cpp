/*
 * Wraps PCRE2 in a movable handle that owns one compiled pattern and one block for match results.
 * Compile builds both, and IsMatch and Split then run the pattern over a text. Both write into
 * that block although they are const, so one Regex must not serve two threads at once.
 */
#include "engine/text/Regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace Quarn::Engine {

struct Regex::Code {
    pcre2_code* code = nullptr;
    pcre2_match_data* match = nullptr;
    ~Code() {
        pcre2_match_data_free(match);
        pcre2_code_free(code);
    }
};

Regex::Regex(std::unique_ptr<Code> code) : code_(std::move(code)) {}
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;
Regex::~Regex() = default;

std::optional<Regex> Regex::Compile(std::string_view pattern, std::string* error) {
    int code = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* compiled = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()),
                                         pattern.size(), PCRE2_UTF, &code, &offset, nullptr);
    if (!compiled) {
        if (error) {
            PCRE2_UCHAR text[256];
            pcre2_get_error_message(code, text, sizeof text);
            *error = std::string(reinterpret_cast<const char*>(text)) + " at offset " +
                     std::to_string(offset);
        }
        return std::nullopt;
    }
    auto c = std::make_unique<Code>();
    c->code = compiled;
    c->match = pcre2_match_data_create_from_pattern(compiled, nullptr);
    return Regex(std::move(c));
}

// PCRE2 answers below 0 for no match and also for an error, such as a subject that is not valid
// UTF-8, and both read as false.
bool Regex::IsMatch(std::string_view subject) const {
    return pcre2_match(code_->code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0,
                       0, code_->match, nullptr) >= 0;
}

std::vector<std::string> Regex::Split(std::string_view subject) const {
    std::vector<std::string> out;
    const auto* data = reinterpret_cast<PCRE2_SPTR>(subject.data());
    std::size_t start = 0;
    std::size_t from = 0;
    while (from <= subject.size()) {
        if (pcre2_match(code_->code, data, subject.size(), from, 0, code_->match, nullptr) < 0)
            break;
        const PCRE2_SIZE* v = pcre2_get_ovector_pointer(code_->match);
        out.emplace_back(subject.substr(start, v[0] - start));
        // After an empty match the next piece starts at the match while the search goes one byte
        // on, so "x*" over "ab" gives "", "a", "b" and "".
        start = v[1];
        // An empty match moves on by one, so the search always advances.
        from = v[1] > v[0] ? v[1] : v[1] + 1;
    }
    // The tail is added even when empty, so the result has at least one piece.
    out.emplace_back(subject.substr(start));
    return out;
}

}  // namespace Quarn::Engine
