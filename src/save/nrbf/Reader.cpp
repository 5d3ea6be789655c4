#include "save/nrbf/Reader.h"

namespace Quarn::Serialization::Nrbf {
Value Read(std::span<const std::uint8_t>, const ReadOptions&) { throw NrbfError("not yet"); }
}
