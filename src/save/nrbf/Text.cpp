/*
 * Decodes and checks UTF-8. The validator skips the leading ASCII run quickly, then decodes one
 * sequence at a time and fails at the first bad one.
 */
#include "save/nrbf/Text.h"

namespace Quarn::Serialization::Nrbf {

std::optional<CodePoint> FirstCodePoint(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t len = Utf8SequenceLength(p[0]);
    if (len == 0) return std::nullopt;
    if (len == 1) return CodePoint{p[0], 1};
    // The mask keeps the lead byte's payload bits: for len 3 it is 0x0F, so 0xE2 yields 2.
    char32_t cp = p[0] & (0xFF >> (len + 1));
    if (text.size() < len) return std::nullopt;
    for (std::size_t k = 1; k < len; ++k) {
        if ((p[k] & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (p[k] & 0x3F);
    }
    // E0 80 80 passes the loop but decodes to 0, an overlong form.
    if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || !IsScalarValue(cp))
        return std::nullopt;
    return CodePoint{cp, len};
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = AsciiPrefix(text);
    while (i < text.size()) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const auto cp = FirstCodePoint(text.substr(i));
        if (!cp) return false;
        i += cp->size;
    }
    return true;
}

}  // namespace Quarn::Serialization::Nrbf
