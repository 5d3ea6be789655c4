#pragma once
// The JSON form of a record stream, as the save tool prints and packs it.
//
// A record prints as {"class", "library", "members": [{"name", "type", "value"}, ...]}, members
// in stream order. "type" is the declared member type: a primitive type's name ("Int32"),
// "String", "Object", a primitive array ("Int32[]"), "String[]", "Object[]", or a class name
// as written ("Quarn.Info.OnlineProfile[]"). A class type from another library than the
// record's own (or a system class type) also carries "typeLibrary" (null for a system class).
// Values: booleans and numbers as JSON; NaN and infinities as "NaN", "Infinity", "-Infinity";
// a Char as a one-character string; a Decimal as its text (a JSON number would lose digits);
// a TimeSpan as its ticks; a DateTime as {"ticks", "kind"}; null as null; a text as a string;
// a nested record as a record again; a single zero-based array whose element type the
// declared type implies as a JSON array; any other array as
// {"elementType", "kind", "lengths", "lowerBounds"?, "elements"}; a primitive in a slot
// declared Object as {"type", "value"}. An object referenced twice prints twice in full; a
// cycle is an error.
//
// Packing refuses what the platform's reader would refuse in a stream, though the stream
// format could carry it: a Char outside the Basic Multilingual Plane, a Decimal beyond
// ±79228162514264337593543950335, a member name given twice in one record.
#include <nlohmann/json.hpp>

#include "save/nrbf/Model.h"

namespace Quarn::Serialization {

// The JSON form of a stream's root (keys in the order above), and back. Both throw
// std::runtime_error (NrbfError among them) with a message that starts with the path of the
// fault ("root.members[2]", "root.cash"). Going past a bound (nesting depth, or a printed form
// that expands too far through shared nodes) throws NrbfLimitError.
nlohmann::ordered_json SaveStreamToJson(const Nrbf::Value& root);
Nrbf::Value SaveStreamFromJson(const nlohmann::ordered_json& document);

}  // namespace Quarn::Serialization
