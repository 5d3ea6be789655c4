#pragma once
// The save tool: prints a record stream as JSON and writes such JSON back as a stream.
//
//   dump FILE              prints FILE as JSON on out
//   pack FILE.json OUT.dat writes the stream the JSON describes to OUT.dat (atomically)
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
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "save/nrbf/Model.h"

namespace Quarn::App {

// args are the words after "save" ({"dump", "FILE"}). Returns 0 on success, 1 when the input
// is not a valid stream or JSON or the output cannot be written (a message on err, nothing
// written), 2 for a usage error.
int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The JSON form of a stream's root (keys in the order above), and back. Both throw
// std::runtime_error (NrbfError among them) with a message naming where the fault is.
nlohmann::ordered_json SaveStreamToJson(const Serialization::Nrbf::Value& root);
Serialization::Nrbf::Value SaveStreamFromJson(const nlohmann::ordered_json& document);

}  // namespace Quarn::App
