#pragma once
// UTF-8: the one decoder that every reader of texts uses (the scene's texts, the save records'
// codec, the UI's text drawing), and the encoding of one code point into any container of
// char-sized bytes. Well-formed means what the Unicode standard allows: no overlong form, no
// surrogate, nothing above U+10FFFF, no sequence cut short; the lead bytes 0xC0, 0xC1 and
// 0xF5 to 0xFF start none.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quarn::Engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

inline constexpr bool IsScalarValue(char32_t cp) {
    return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

// The bytes of the UTF-8 sequence a byte starts: 1 to 4, or 0 for a byte that starts none.
inline constexpr std::size_t Utf8SequenceLength(std::uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// A code point and the bytes its UTF-8 takes.
struct Utf8CodePoint {
    char32_t value;
    std::size_t size;
};

// The code point the text starts with; none when the text does not start with a well-formed
// sequence.
inline constexpr std::optional<Utf8CodePoint> DecodeUtf8(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const auto lead = static_cast<std::uint8_t>(text[0]);
    const std::size_t len = Utf8SequenceLength(lead);
    if (len == 0 || text.size() < len) return std::nullopt;
    if (len == 1) return Utf8CodePoint{lead, 1};
    char32_t cp = lead & (0xFFu >> (len + 1));
    for (std::size_t k = 1; k < len; ++k) {
        const auto c = static_cast<std::uint8_t>(text[k]);
        if ((c & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (c & 0x3Fu);
    }
    // Two-byte overlong forms have no lead byte (0xC0, 0xC1); the longer ones are checked here.
    if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || !IsScalarValue(cp))
        return std::nullopt;
    return Utf8CodePoint{cp, len};
}

// The code point at `at`, which moves past it; for showing text, where a byte that starts no
// well-formed sequence reads as one replacement character and the next byte is read afresh.
inline constexpr char32_t NextCodePoint(std::string_view text, std::size_t& at) {
    if (const auto cp = DecodeUtf8(text.substr(at))) {
        at += cp->size;
        return cp->value;
    }
    ++at;
    return kReplacementCharacter;
}

// The lead byte tells the length and each later byte carries six bits: 0xE9 gives C3 A9, 0x20AC
// gives E2 82 AC. The caller must pass a valid code point, as surrogates and values above 0x10FFFF
// are not checked.
template <class Bytes = std::string>
inline void AppendUtf8(Bytes& out, char32_t cp) {
    using Byte = typename Bytes::value_type;
    if (cp < 0x80) {
        out.push_back(static_cast<Byte>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<Byte>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<Byte>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<Byte>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<Byte>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<Byte>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<Byte>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<Byte>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<Byte>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<Byte>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace Quarn::Engine
