/*
 * Turns a code point into one to four bytes, choosing the length by its size and appending them
 * lead byte first.
 */
#pragma once
// UTF-8 encoding of one code point, into any container of char-sized bytes.
#include <string>

namespace Quarn::Engine {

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
