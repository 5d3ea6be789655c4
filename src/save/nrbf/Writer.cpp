#include "save/nrbf/Writer.h"

namespace Quarn::Serialization::Nrbf {
std::vector<std::uint8_t> Write(const Value&) { throw NrbfError("not yet"); }
}
