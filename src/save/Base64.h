#pragma once
// Base64 with the standard alphabet, "=" padding and no line breaks. Decoding is strict: any
// other character, a misplaced pad or non-zero spare bits make the text invalid.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Save::Base64 {

std::string Encode(std::span<const std::uint8_t> data);
std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);

}  // namespace Quarn::Save::Base64
