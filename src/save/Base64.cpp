/*
 * Both directions pack three bytes into the low 24 bits of an integer and treat it as four 6-bit
 * digits, highest first.
 */
#include "save/Base64.h"

#include <array>

namespace Quarn::Save::Base64 {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> MakeTable() {
    std::array<std::int8_t, 256> t{};
    // Every byte outside the alphabet stays at -1, "=" included, which is how Decode refuses a pad
    // in the wrong place.
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i)
        t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return t;
}
constexpr auto kTable = MakeTable();

}  // namespace

std::string Encode(std::span<const std::uint8_t> data) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        const std::uint32_t v =
            (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2];
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back(kAlphabet[v & 63]);
    }
    const std::size_t rest = data.size() - i;
    // One byte left fills two digits, the second with four zero spare bits: 0x4D gives 19 and 16,
    // so "TQ==".
    if (rest == 1) {
        const std::uint32_t v = std::uint32_t{data[i]} << 16;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.append("==");
    } else if (rest == 2) {
        const std::uint32_t v = (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8);
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back('=');
    }
    return out;
}

// Empty text decodes to an empty vector, not to nullopt.
std::optional<std::vector<std::uint8_t>> Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int pad = 0;
        // Padding counts only in the final group; elsewhere "=" meets the table and fails.
        if (last) {
            if (text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
        }
        std::uint32_t v = 0;
        for (int k = 0; k < 4 - pad; ++k) {
            const std::int8_t d =
                kTable[static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)])];
            if (d < 0) return std::nullopt;
            v |= static_cast<std::uint32_t>(d) << (18 - 6 * k);
        }
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        if (pad == 2) {
            // "TR==" leaves 0x1000 here and is refused, so each byte sequence has just one
            // accepted text.
            if ((v & 0xFFFF) != 0) return std::nullopt;
            break;
        }
        out.push_back(static_cast<std::uint8_t>(v >> 8));
        if (pad == 1) {
            // Two output bytes use 16 of the 18 bits read; the two left over must be zero.
            if ((v & 0xFF) != 0) return std::nullopt;
            break;
        }
        out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

}  // namespace Quarn::Save::Base64
