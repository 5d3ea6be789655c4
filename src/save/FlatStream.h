#pragma once
// The direct path for flat records, the only kind the game saves on every change: a record of
// primitives, texts and primitive arrays, in the fixed layout (header, library, one class
// record with member types, the arrays it references, end). Write produces exactly the bytes
// the generic codec produces for such a record; Read accepts only that layout, strictly, and
// reports anything else as not flat so the caller hands it to the generic codec, which also
// gives the verdict on malformed input. It speaks the codec's vocabulary (its record, binary
// and primitive types, its text module); the codec stays the reference: tests and a fuzz
// target check that both paths agree.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "save/ValueList.h"
#include "save/nrbf/Text.h"

namespace Quarn::Serialization::Generic::FlatStream {

// False when the list is not flat (nothing is written then).
bool Write(const ValueList& info, std::string_view libraryName, std::vector<std::uint8_t>& out);
// False when the bytes are not a flat record stream in the fixed layout. out must be a fresh
// list; after a false it holds a partial read and is to be dropped.
bool Read(std::span<const std::uint8_t> data, ValueList& out);

using Nrbf::IsValidUtf8;

}  // namespace Quarn::Serialization::Generic::FlatStream
