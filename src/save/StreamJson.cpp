/*
 * Prints a decoded object graph as a JSON document and parses such a document back into a graph.
 * Printer and Packer walk in parallel: each carries the declared type of the place it stands at,
 * the library of the enclosing record, a path for messages and the depth. What the declared type
 * and that library already say is left out when printing and filled in again when parsing, so
 * PutType and GetType, and the short array form in both classes, must change together. Problems
 * are thrown as exceptions, with the path where there is one.
 */
#include "save/StreamJson.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "save/nrbf/Text.h"

namespace Quarn::Serialization {

using json = nlohmann::ordered_json;
using Nrbf::ArrayKind;
using Nrbf::BinaryType;
using Nrbf::PrimitiveType;
using Nrbf::TypeInfo;
using Nrbf::Value;
using Library = std::optional<std::string>;

namespace {

// Deep enough for any record; shallow enough that neither direction can exhaust the stack.
constexpr int kMaxDepth = 200;
// A graph whose shared nodes print again in full can grow exponentially; stop well before.
constexpr std::size_t kMaxPrinted = std::size_t{1} << 22;

// Indexed by the number of the ArrayKind when printing and searched for that number when parsing,
// so the order must match the enum.
constexpr const char* kKindNames[] = {"Single",       "Jagged",       "Rectangular",
                                      "SingleOffset", "JaggedOffset", "RectangularOffset"};

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where.empty() ? what : where + ": " + what);
}
// The two limits throw NrbfLimitError instead of the plain runtime_error of Fail, which lets a
// caller tell a graph that is too big from one that is malformed.
[[noreturn]] void TooDeep(const std::string& where) {
    throw Nrbf::NrbfLimitError("depth",
                               where + ": nested more than " + std::to_string(kMaxDepth) + " deep");
}
[[noreturn]] void TooLarge(const std::string& where) {
    throw Nrbf::NrbfLimitError("expansion",
                               where + ": shared nodes printed in full come to more than " +
                                   std::to_string(kMaxPrinted) + " values");
}

// Tells whether GetType would take the name for a built-in type when no library stands beside it.
// The element part is tested as well: a primitive's name followed by "[]" is reserved just like
// the name alone.
bool IsReservedTypeName(std::string_view name) {
    if (name == "String" || name == "Object" || name == "String[]" || name == "Object[]")
        return true;
    if (name.size() > 2 && name.substr(name.size() - 2) == "[]") name.remove_suffix(2);
    return Nrbf::ParsePrimitiveTypeName(name).has_value();
}

std::string TypeName(const TypeInfo& type) {
    switch (type.binaryType) {
        case BinaryType::Primitive:
            return std::string(Nrbf::PrimitiveTypeName(type.primitiveType));
        case BinaryType::String:
            return "String";
        case BinaryType::Object:
            return "Object";
        case BinaryType::ObjectArray:
            return "Object[]";
        case BinaryType::StringArray:
            return "String[]";
        case BinaryType::PrimitiveArray:
            return std::string(Nrbf::PrimitiveTypeName(type.primitiveType)) + "[]";
        case BinaryType::SystemClass:
        case BinaryType::Class:
            return type.className;
    }
    return "Object";
}

// Writes a type as `key` (and `libraryKey` where the name alone does not say it).
void PutType(json& target, const char* key, const char* libraryKey, const TypeInfo& type,
             const Library& enclosing) {
    target[key] = TypeName(type);
    if (type.binaryType == BinaryType::SystemClass) {
        // A null library marks a system class; leaving the key out would make GetType read the
        // name as a built-in type or as a class of the enclosing library.
        target[libraryKey] = nullptr;
    } else if (type.binaryType == BinaryType::Class &&
               (enclosing != type.libraryName || IsReservedTypeName(type.className))) {
        // Written when the class lives outside the enclosing library, and also when its name alone
        // would be misread: a class called "String" keeps its library even inside the same one.
        target[libraryKey] = type.libraryName;
    }
}

TypeInfo GetType(const json& source, const char* key, const char* libraryKey,
                 const Library& enclosing, const std::string& where) {
    const auto found = source.find(key);
    if (found == source.end() || !found->is_string())
        Fail(where, std::string("\"") + key + "\" must be a type name");
    const std::string name = found->get<std::string>();
    // The library key is looked at first, because its presence settles that the name means a
    // class, even if it reads "String" or "Object".
    if (const auto library = source.find(libraryKey); library != source.end()) {
        if (library->is_null()) return TypeInfo::SystemClass(name);
        if (!library->is_string())
            Fail(where, std::string("\"") + libraryKey + "\" must be a library name or null");
        return TypeInfo::Class(name, library->get<std::string>());
    }
    if (name == "String") return TypeInfo::String();
    if (name == "Object") return TypeInfo::Object();
    if (name == "String[]") return TypeInfo::StringArray();
    if (name == "Object[]") return TypeInfo::ObjectArray();
    if (const auto primitive = Nrbf::ParsePrimitiveTypeName(name))
        return TypeInfo::Primitive(*primitive);
    // Only a primitive in front of "[]" makes a primitive array; any other such name, "Item[]" for
    // one, falls through and stays a class name with its brackets.
    if (name.size() > 2 && name.ends_with("[]")) {
        if (const auto primitive = Nrbf::ParsePrimitiveTypeName(name.substr(0, name.size() - 2)))
            return TypeInfo::PrimitiveArray(*primitive);
    }
    if (!enclosing)
        Fail(where, "the class type \"" + name + "\" needs a \"" + libraryKey +
                        "\" inside a system class");
    return TypeInfo::Class(name, *enclosing);
}

// The element type that a declared type implies for a single zero-based array it holds.
std::optional<TypeInfo> ImpliedElementType(const TypeInfo& declared) {
    switch (declared.binaryType) {
        case BinaryType::PrimitiveArray:
            return TypeInfo::Primitive(declared.primitiveType);
        case BinaryType::StringArray:
            return TypeInfo::String();
        case BinaryType::ObjectArray:
            return TypeInfo::Object();
        case BinaryType::Class:
        case BinaryType::SystemClass: {
            const std::string& name = declared.className;
            // The element of a class array is the name without its last pair of brackets, in the
            // same library: "Item[]" gives "Item" and "Item[][]" gives "Item[]". A bare "[]" would
            // leave no name, so it implies nothing.
            if (name.size() <= 2 || !name.ends_with("[]")) return std::nullopt;
            const std::string element = name.substr(0, name.size() - 2);
            if (declared.binaryType == BinaryType::SystemClass)
                return TypeInfo::SystemClass(element);
            return TypeInfo::Class(element, declared.libraryName);
        }
        default:
            return std::nullopt;
    }
}

std::string Utf8(char32_t cp) {
    std::string s;
    Nrbf::AppendUtf8(s, cp);
    return s;
}

// The one code point of a UTF-8 text, or none.
std::optional<char32_t> SingleCodePoint(const std::string& s) {
    const auto cp = Nrbf::FirstCodePoint(s);
    if (!cp || cp->size != s.size()) return std::nullopt;
    return cp->value;
}

// The platform's reader parses a Decimal's text into 96 bits and a scale: a value beyond the
// largest such number is refused, as is one that rounds past it.
bool IsDecimalInRange(std::string_view text) {
    static constexpr std::string_view kLargest = "79228162514264337593543950335";
    if (!text.empty() && text[0] == '-') text.remove_prefix(1);
    const std::size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    while (whole.size() > 1 && whole[0] == '0') whole.remove_prefix(1);
    // whole has lost its sign and leading zeros by now, so its length decides: "0012.5" becomes
    // "12", 2 digits against 29, and fits. At equal length, comparing as text is the same as
    // comparing as numbers.
    if (whole.size() != kLargest.size()) return whole.size() < kLargest.size();
    if (whole != kLargest) return whole < kLargest;
    // The whole part equals the largest value here, so only the fraction matters: a first digit of
    // 4 rounds down and fits, a 5 rounds up past the limit.
    return fraction.empty() || fraction[0] < '5';
}

template <class F>
json FloatToJson(F v) {
    // JSON has no number for these three values, so they are written as texts, which FloatFromJson
    // accepts back.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return static_cast<double>(v);
}

json PrimitiveToJson(const Value& value) {
    return std::visit(
        [](const auto& v) -> json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                return FloatToJson(v);
            } else if constexpr (std::is_same_v<T, Nrbf::Char>) {
                return Utf8(v.value);
            } else if constexpr (std::is_same_v<T, Nrbf::Decimal>) {
                // Kept as text because a JSON number would pass through a double and lose digits
                // and trailing zeros.
                return v.text;
            } else if constexpr (std::is_same_v<T, Nrbf::DateTime>) {
                return json{{"ticks", v.ticks}, {"kind", v.kind}};
            } else if constexpr (std::is_same_v<T, Nrbf::TimeSpan>) {
                return v.ticks;
            } else if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T>) {
                return v;
            } else {
                return nullptr;
            }
        },
        value);
}

// Walks a graph and prints it as JSON. One object serves one document: printed_ builds up over the
// whole walk and is not reset, and an exception can leave nodes in path_.
class Printer {
public:
    json Print(const Value& value, const TypeInfo& context, const Library& enclosing,
               const std::string& where, int depth) {
        if (depth > kMaxDepth) TooDeep(where);
        // Counts visits, not distinct nodes: a node shared by two parents is printed, and counted,
        // twice.
        if (++printed_ > kMaxPrinted) TooLarge(where);
        if (Nrbf::IsNull(value)) return nullptr;
        if (const auto* text = std::get_if<std::string>(&value)) return *text;
        if (const auto type = Nrbf::PrimitiveOf(value)) {
            // A value of the declared type is written bare, any other is wrapped with its own
            // type: an Int32 of 5 is 5 in an Int32 member, but {"type": "Int32", "value": 5} in an
            // Object member, where a bare 5 would not say its width.
            if (context.binaryType == BinaryType::Primitive && context.primitiveType == *type)
                return PrimitiveToJson(value);
            return json{{"type", Nrbf::PrimitiveTypeName(*type)},
                        {"value", PrimitiveToJson(value)}};
        }
        const void* node = nullptr;
        if (const auto* object = std::get_if<Nrbf::ClassPtr>(&value))
            node = object->get();
        else
            node = std::get<Nrbf::ArrayPtr>(value).get();
        if (!node) return nullptr;
        // path_ holds only the nodes between the root and this one. Meeting one of them again is a
        // cycle that would never end; a node met again on another branch is no longer in the set
        // and simply prints once more.
        if (!path_.insert(node).second) Fail(where, "the object graph has a cycle");
        json result =
            std::holds_alternative<Nrbf::ClassPtr>(value)
                ? Record(*std::get<Nrbf::ClassPtr>(value), where, depth)
                : Array(*std::get<Nrbf::ArrayPtr>(value), context, enclosing, where, depth);
        path_.erase(node);
        return result;
    }

private:
    json Record(const Nrbf::ClassObject& object, const std::string& where, int depth) {
        json members = json::array();
        for (std::size_t i = 0; i < object.members.size(); ++i) {
            const Nrbf::Member& member = object.members[i];
            // Without recorded member types the declared type counts as Object, so each primitive
            // is wrapped and still tells its own type.
            const TypeInfo type = object.hasMemberTypes ? member.type : TypeInfo::Object();
            json entry = json::object();
            entry["name"] = member.name;
            PutType(entry, "type", "typeLibrary", type, object.libraryName);
            entry["value"] =
                Print(member.value, type, object.libraryName, where + "." + member.name, depth + 1);
            members.push_back(std::move(entry));
        }
        json result = json::object();
        result["class"] = object.className;
        result["library"] = object.libraryName ? json(*object.libraryName) : json(nullptr);
        result["members"] = std::move(members);
        return result;
    }

    json Array(const Nrbf::ArrayObject& array, const TypeInfo& context, const Library& enclosing,
               const std::string& where, int depth) {
        json elements = json::array();
        const TypeInfo& elementType = array.elementType;
        if (array.IsPrimitive()) {
            std::visit(
                [&](const auto& items) {
                    for (const auto& item : items) {
                        using T = typename std::decay_t<decltype(items)>::value_type;
                        if (++printed_ > kMaxPrinted) TooLarge(where);
                        // The cast turns the proxy that a std::vector<bool> yields into a real
                        // bool; for other types it changes nothing.
                        elements.push_back(PrimitiveToJson(Value(static_cast<T>(item))));
                    }
                },
                array.primitives);
        } else {
            for (std::size_t i = 0; i < array.elements.size(); ++i)
                elements.push_back(Print(array.elements[i], elementType, enclosing,
                                         where + "[" + std::to_string(i) + "]", depth + 1));
        }
        const auto implied = ImpliedElementType(context);
        // The short form, a bare JSON array, needs a Single array whose elements have just the
        // type the context implies, because Packer then restores the length from the element
        // count. A String[] member with String elements is printed short; the same array in an
        // Object member, or at the root, gets the full form.
        if (array.kind == ArrayKind::Single && implied && *implied == elementType) return elements;
        json result = json::object();
        PutType(result, "elementType", "elementTypeLibrary", elementType, enclosing);
        result["kind"] = kKindNames[static_cast<std::size_t>(array.kind)];
        result["lengths"] = array.lengths;
        if (!array.lowerBounds.empty()) result["lowerBounds"] = array.lowerBounds;
        result["elements"] = std::move(elements);
        return result;
    }

    std::unordered_set<const void*> path_;
    std::size_t printed_ = 0;
};

// Converts a JSON number to T only if it fits exactly; for a Byte, 255 passes, while 256, -1 and
// 2.5 all reach the failure at the end. The library's parser stores a non-negative integer as
// unsigned and a negative one as signed, but a document built in code may hold a positive signed
// one, so both branches check the upper bound.
template <class T>
T IntegerFromJson(const json& v, const std::string& where, const char* typeName) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
            return static_cast<T>(u);
    } else if (v.is_number_integer()) {
        const auto s = v.get<std::int64_t>();
        if constexpr (std::is_signed_v<T>) {
            if (s >= std::numeric_limits<T>::min() && s <= std::numeric_limits<T>::max())
                return static_cast<T>(s);
        } else {
            if (s >= 0 && static_cast<std::uint64_t>(s) <= std::numeric_limits<T>::max())
                return static_cast<T>(s);
        }
    } else if (v.is_number_float()) {
        // The upper bound is the maximum plus one, compared with <, because the largest 64-bit
        // integers have no exact double: the Int64 maximum converts to 2^63, adding 1.0 leaves it
        // there, and the strict comparison refuses 2^63 itself. NaN fails the trunc test and
        // infinity the range.
        const double d = v.get<double>();
        // Exact integral doubles only, inside the target's range.
        if (std::trunc(d) == d && d >= static_cast<double>(std::numeric_limits<T>::min()) &&
            d < static_cast<double>(std::numeric_limits<T>::max()) + 1.0)
            return static_cast<T>(d);
    } else {
        Fail(where, std::string("a ") + typeName + " must be a number");
    }
    Fail(where, std::string("the value does not fit a ") + typeName);
}

template <class F>
F FloatFromJson(const json& v, const std::string& where, const char* typeName) {
    if (v.is_string()) {
        const auto s = v.get<std::string>();
        if (s == "NaN") return std::numeric_limits<F>::quiet_NaN();
        if (s == "Infinity") return std::numeric_limits<F>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<F>::infinity();
    } else if (v.is_number()) {
        const double d = v.get<double>();
        if constexpr (std::is_same_v<F, float>) {
            // Checked before the cast, since converting a double beyond float's range is undefined
            // behaviour.
            if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
                Fail(where, "the value does not fit a Single");
        }
        return static_cast<F>(d);
    }
    Fail(where, std::string("a ") + typeName +
                    " must be a number, \"NaN\", \"Infinity\" or \"-Infinity\"");
}

Value PrimitiveFromJson(const json& v, PrimitiveType type, const std::string& where) {
    const std::string name(Nrbf::PrimitiveTypeName(type));
    switch (type) {
        case PrimitiveType::Boolean:
            if (!v.is_boolean()) Fail(where, "a Boolean must be true or false");
            return v.get<bool>();
        case PrimitiveType::Byte:
            return IntegerFromJson<std::uint8_t>(v, where, "Byte");
        case PrimitiveType::SByte:
            return IntegerFromJson<std::int8_t>(v, where, "SByte");
        case PrimitiveType::Int16:
            return IntegerFromJson<std::int16_t>(v, where, "Int16");
        case PrimitiveType::UInt16:
            return IntegerFromJson<std::uint16_t>(v, where, "UInt16");
        case PrimitiveType::Int32:
            return IntegerFromJson<std::int32_t>(v, where, "Int32");
        case PrimitiveType::UInt32:
            return IntegerFromJson<std::uint32_t>(v, where, "UInt32");
        case PrimitiveType::Int64:
            return IntegerFromJson<std::int64_t>(v, where, "Int64");
        case PrimitiveType::UInt64:
            return IntegerFromJson<std::uint64_t>(v, where, "UInt64");
        case PrimitiveType::Single:
            return FloatFromJson<float>(v, where, "Single");
        case PrimitiveType::Double:
            return FloatFromJson<double>(v, where, "Double");
        case PrimitiveType::TimeSpan:
            return Nrbf::TimeSpan{IntegerFromJson<std::int64_t>(v, where, "TimeSpan")};
        case PrimitiveType::Char: {
            const auto cp = v.is_string() ? SingleCodePoint(v.get<std::string>()) : std::nullopt;
            if (!cp) Fail(where, "a Char must be a text of one character");
            // A Char is one 16-bit UTF-16 unit, and a code point above 0xFFFF needs two of them.
            if (*cp > 0xFFFF)
                Fail(where,
                     "a Char must lie in the Basic Multilingual Plane (U+0000 to U+FFFF); write "
                     "a character beyond it as a String");
            return Nrbf::Char{*cp};
        }
        case PrimitiveType::Decimal:
            if (!v.is_string() || !Nrbf::IsDecimalText(v.get<std::string>()))
                Fail(where, "a Decimal must be a text such as \"-12.50\"");
            // Runs after the syntax check, because IsDecimalInRange only compares digits and does
            // not look for stray characters.
            if (!IsDecimalInRange(v.get<std::string>()))
                Fail(where,
                     "a Decimal must lie between -79228162514264337593543950335 and "
                     "79228162514264337593543950335");
            return Nrbf::Decimal{v.get<std::string>()};
        case PrimitiveType::DateTime: {
            if (!v.is_object() || !v.contains("ticks") || !v.contains("kind") || v.size() != 2)
                Fail(where, "a DateTime must be {\"ticks\": ..., \"kind\": ...}");
            const auto ticks =
                IntegerFromJson<std::int64_t>(v["ticks"], where + ".ticks", "DateTime");
            const auto kind =
                IntegerFromJson<std::uint8_t>(v["kind"], where + ".kind", "DateTime kind");
            // The bound is 2^62 - 1: ticks take 62 bits and a kind of 0 to 3 takes the other two
            // of a 64-bit value.
            if (ticks < 0 || ticks > 0x3FFFFFFFFFFFFFFFll)
                Fail(where, "DateTime ticks out of range");
            if (kind > 3) Fail(where, "a DateTime kind is 0 to 3");
            return Nrbf::DateTime{ticks, kind};
        }
    }
    Fail(where, "unknown primitive type " + name);
}

// Builds a graph from the JSON form. It keeps no state between calls; the context travels in the
// arguments. Each record or array in the JSON becomes a node of its own, so a shared node that
// Printer printed twice comes back as two separate nodes.
class Packer {
public:
    Value Parse(const json& v, const TypeInfo& context, const Library& enclosing,
                const std::string& where, int depth) {
        if (depth > kMaxDepth) TooDeep(where);
        // Asked first, because a declared primitive decides how the JSON is read: a text can be a
        // Decimal or a Char here, but is a String under any other declared type.
        if (context.binaryType == BinaryType::Primitive)
            return PrimitiveFromJson(v, context.primitiveType, where);
        if (v.is_null()) return Nrbf::Null{};
        if (v.is_string()) return v.get<std::string>();
        if (v.is_array()) {
            const auto implied = ImpliedElementType(context);
            if (!implied)
                Fail(where,
                     "an array here needs the {\"elementType\", \"kind\", \"lengths\", "
                     "\"elements\"} form: its declared type does not say its elements");
            return MakeArray(*implied, ArrayKind::Single, {static_cast<std::int32_t>(v.size())}, {},
                             v, enclosing, where, depth);
        }
        if (v.is_object()) {
            if (v.contains("class")) return Record(v, where, depth);
            if (v.contains("elementType")) return FullArray(v, enclosing, where, depth);
            // The wrapper is the way a primitive is given where none is declared; a bare number or
            // boolean reaches the failure below, since it does not say which primitive it is.
            if (v.contains("type") && v.contains("value") && v.size() == 2) {
                const auto& type = v["type"];
                const auto primitive = type.is_string()
                                           ? Nrbf::ParsePrimitiveTypeName(type.get<std::string>())
                                           : std::nullopt;
                if (!primitive) Fail(where, "\"type\" must name a primitive type");
                return PrimitiveFromJson(v["value"], *primitive, where);
            }
        }
        Fail(where, "a " + TypeName(context) +
                        " value must be null, a text, a record, an array or {\"type\", \"value\"}");
    }

    Value Record(const json& v, const std::string& where, int depth) {
        const auto& name = v["class"];
        if (!name.is_string()) Fail(where, "\"class\" must be a text");
        const auto library = v.find("library");
        if (library == v.end() || !(library->is_string() || library->is_null()))
            Fail(where, "\"library\" must be a text or null");
        const auto members = v.find("members");
        if (members == v.end() || !members->is_array()) Fail(where, "\"members\" must be an array");
        auto object = std::make_shared<Nrbf::ClassObject>();
        object->className = name.get<std::string>();
        if (library->is_string()) object->libraryName = library->get<std::string>();
        object->members.reserve(members->size());
        // Maps each member name to the index where it first stood. emplace leaves an existing
        // entry alone, so on a duplicate first still points to that index for the message.
        std::unordered_map<std::string, std::size_t> seen;
        for (std::size_t i = 0; i < members->size(); ++i) {
            const json& m = (*members)[i];
            const std::string at = where + ".members[" + std::to_string(i) + "]";
            if (!m.is_object() || !m.contains("name") || !m["name"].is_string() ||
                !m.contains("value"))
                Fail(at, "a member must be {\"name\", \"type\", \"value\"}");
            const std::string memberName = m["name"].get<std::string>();
            if (const auto [first, added] = seen.emplace(memberName, i); !added) {
                std::string what = "the member \"";
                what += memberName;
                what += "\" is given twice (first at ";
                what += where;
                what += ".members[" + std::to_string(first->second) + "])";
                Fail(at, what);
            }
            std::string memberAt = where;
            memberAt += '.';
            memberAt += memberName;
            // From here on the record's own library is the enclosing one, for the member's type as
            // well as for what lies inside its value, up to the next record.
            TypeInfo type = GetType(m, "type", "typeLibrary", object->libraryName, memberAt);
            Value value = Parse(m["value"], type, object->libraryName, memberAt, depth + 1);
            object->members.push_back({memberName, std::move(type), std::move(value)});
        }
        return object;
    }

    Value FullArray(const json& v, const Library& enclosing, const std::string& where, int depth) {
        const TypeInfo elementType =
            GetType(v, "elementType", "elementTypeLibrary", enclosing, where);
        const auto kindName = v.find("kind");
        std::optional<ArrayKind> kind;
        if (kindName != v.end() && kindName->is_string())
            for (std::size_t k = 0; k < std::size(kKindNames); ++k)
                if (kindName->get<std::string>() == kKindNames[k]) kind = static_cast<ArrayKind>(k);
        if (!kind) Fail(where, "\"kind\" must name an array kind (\"Single\", \"Jagged\", ...)");
        // A missing key yields an empty list. That suits "lowerBounds", which Printer leaves out
        // when empty; empty lengths are refused later by MakeArray.
        auto ints = [&](const char* key) {
            std::vector<std::int32_t> result;
            const auto found = v.find(key);
            if (found == v.end()) return result;
            if (!found->is_array()) Fail(where, std::string("\"") + key + "\" must be an array");
            for (const json& n : *found)
                result.push_back(IntegerFromJson<std::int32_t>(n, where, key));
            return result;
        };
        const auto elements = v.find("elements");
        if (elements == v.end() || !elements->is_array())
            Fail(where, "\"elements\" must be an array");
        return MakeArray(elementType, *kind, ints("lengths"), ints("lowerBounds"), *elements,
                         enclosing, where, depth);
    }

    Value MakeArray(const TypeInfo& elementType, ArrayKind kind, std::vector<std::int32_t> lengths,
                    std::vector<std::int32_t> lowerBounds, const json& items,
                    const Library& enclosing, const std::string& where, int depth) {
        // The product of the lengths must equal the number of items: lengths 2 and 3 need 6.
        // Stopping as soon as it passes that number keeps the multiplication from overflowing,
        // however many large lengths the document gives.
        std::uint64_t count = 1;
        for (const std::int32_t length : lengths) {
            if (length < 0) Fail(where, "a negative array length");
            count *= static_cast<std::uint64_t>(length);
            if (count > items.size()) break;
        }
        if (lengths.empty() || count != items.size())
            Fail(where, "the lengths do not match the number of elements");
        auto array = std::make_shared<Nrbf::ArrayObject>();
        array->kind = kind;
        array->elementType = elementType;
        array->lengths = std::move(lengths);
        array->lowerBounds = std::move(lowerBounds);
        if (array->IsPrimitive()) {
            // The vector type has to be chosen before the visit, since the visit takes T from it.
            // std::get<T> then matches, because PrimitiveFromJson is asked for the same primitive
            // type.
            array->primitives = Nrbf::EmptyPrimitiveElements(elementType.primitiveType);
            std::visit(
                [&](auto& out) {
                    using T = typename std::decay_t<decltype(out)>::value_type;
                    out.reserve(items.size());
                    for (std::size_t i = 0; i < items.size(); ++i)
                        out.push_back(
                            std::get<T>(PrimitiveFromJson(items[i], elementType.primitiveType,
                                                          where + "[" + std::to_string(i) + "]")));
                },
                array->primitives);
        } else {
            array->elements.reserve(items.size());
            for (std::size_t i = 0; i < items.size(); ++i)
                array->elements.push_back(Parse(items[i], elementType, enclosing,
                                                where + "[" + std::to_string(i) + "]", depth + 1));
        }
        return array;
    }
};

}  // namespace

json SaveStreamToJson(const Value& root) {
    // The root has no declared type and no enclosing record, so it starts as an Object without a
    // library; this makes a root array print in full and a root primitive print wrapped.
    return Printer().Print(root, TypeInfo::Object(), std::nullopt, "root", 0);
}

Value SaveStreamFromJson(const json& document) {
    // A null, a number or a boolean stops here. An array passes, but a bare one then fails in
    // Parse, as Object implies no element type; a root array needs the full form.
    if (!document.is_object() && !document.is_array() && !document.is_string())
        Fail("", "the document must describe a record, an array or a text");
    return Packer().Parse(document, TypeInfo::Object(), std::nullopt, "root", 0);
}

}  // namespace Quarn::Serialization
