#pragma once
// Texts as the record stream holds them, for every part that reads or writes one (the reader,
// the writer, the direct path for flat records, the JSON form): a length prefix of 7 bits a
// byte, low bits first, at most five bytes and at most the largest Int32; then that many bytes
// of UTF-8. A Char is the UTF-8 of one code point, without a prefix.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/text/Utf8.h"

namespace Quarn::Serialization::Nrbf {

inline constexpr std::size_t kMaxTextBytes =
    static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
// Bytes a length prefix takes at most.
inline constexpr std::size_t kMaxLengthPrefix = 5;

// Writes the prefix of a text of n bytes (n at most kMaxTextBytes) at p; returns its size.
inline std::size_t PutLengthPrefix(std::uint8_t* p, std::size_t n) {
    auto rest = static_cast<std::uint32_t>(n);
    std::size_t size = 0;
    do {
        std::uint8_t b = rest & 0x7F;
        rest >>= 7;
        if (rest) b |= 0x80;
        p[size++] = b;
    } while (rest);
    return size;
}

enum class LengthPrefix : std::uint8_t { Ok, Truncated, Malformed };

// Reads the prefix at data[pos], up to size, into n; moves pos past it when Ok. Malformed is a
// prefix of more than five bytes or above the largest Int32.
inline LengthPrefix ReadLengthPrefix(const std::uint8_t* data, std::size_t size, std::size_t& pos,
                                     std::uint32_t& n) {
    std::uint32_t value = 0;
    std::size_t at = pos;
    for (int shift = 0;; shift += 7) {
        if (at == size) return LengthPrefix::Truncated;
        const std::uint8_t b = data[at++];
        if (shift == 28 && (b & 0xF8) != 0) return LengthPrefix::Malformed;
        value |= static_cast<std::uint32_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) break;
    }
    pos = at;
    n = value;
    return LengthPrefix::Ok;
}

// The length of the ASCII run the text starts with, found eight bytes at a time.
inline std::size_t AsciiPrefix(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i + 8 <= n) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080ull) break;
        i += 8;
    }
    while (i < n && p[i] < 0x80) ++i;
    return i;
}

inline bool IsAscii(std::string_view text) {
    return AsciiPrefix(text) == text.size();
}

// True when the text is well-formed UTF-8: no overlong form, no surrogate, nothing above
// U+10FFFF, no sequence cut short.
bool IsValidUtf8(std::string_view text);

inline bool IsValidUtf8(const std::uint8_t* p, std::size_t n) {
    return IsValidUtf8(std::string_view(reinterpret_cast<const char*>(p), n));
}

// The decoder is the engine's, which every reader of texts shares.
using Engine::IsScalarValue;
using Engine::Utf8SequenceLength;
using CodePoint = Engine::Utf8CodePoint;

// The code point the text starts with and the bytes it takes; none when the text does not
// start with a well-formed UTF-8 sequence.
inline std::optional<CodePoint> FirstCodePoint(std::string_view text) {
    return Engine::DecodeUtf8(text);
}

// The UTF-8 of a code point, appended; the caller checks that it is a Unicode scalar value.
template <class Bytes>
inline void AppendUtf8(Bytes& out, char32_t cp) {
    Engine::AppendUtf8(out, cp);
}

}  // namespace Quarn::Serialization::Nrbf
