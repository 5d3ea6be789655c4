/*
 * Checks UTF-8 by skipping the leading ASCII run, then decoding one sequence at a time.
 */
#include "save/nrbf/Text.h"

namespace Quarn::Serialization::Nrbf {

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
    // Empty text skips the loop and counts as valid.
    return true;
}

}  // namespace Quarn::Serialization::Nrbf
