#pragma once
// Writes an object graph as a record stream, the layout the save files use:
//   header (root id 1, header id -1, version 1.0); BinaryLibrary; the root's class record;
//   then the objects it references, in the order they are first referenced (primitive arrays
//   as ArraySinglePrimitive, other arrays as BinaryArray or ArraySingleObject/String, class
//   objects as ClassWithMembersAndTypes, a later object of the same class as ClassWithId);
//   MessageEnd.
// Texts are written in place at their first use and referenced afterwards. Class objects and
// arrays are always referenced (MemberReference) and written after the record that refers to
// them, so a graph shared or even cyclic through references writes fine.
#include <cstdint>
#include <vector>

#include "save/nrbf/Model.h"

namespace Quarn::Serialization::Nrbf {

// Throws NrbfError when the graph cannot be written: a root that is null or a primitive, a
// value that does not match its member's declared primitive type, an array whose element data
// does not match its element type or lengths.
std::vector<std::uint8_t> Write(const Value& root);

}  // namespace Quarn::Serialization::Nrbf
