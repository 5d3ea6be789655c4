/*
 * Implements the basic operations of the stream's data model: errors with a byte position, names
 * and checks for primitive types, type descriptions, and objects and arrays. kVariantOrder ties a
 * primitive type to its place in the variants: entry i is alternative i of PrimitiveElements and
 * alternative i + 1 of Value. The table and both variants must therefore change together, or
 * values would be taken for the wrong type.
 */
#include "save/nrbf/Model.h"

#include <array>
#include <utility>

namespace Quarn::Serialization::Nrbf {

// npos means that no position is known and leaves the message as it is; an offset of 12 appends
// "(at byte 12)".
NrbfError::NrbfError(const std::string& message, std::size_t offset)
    : std::runtime_error(offset == npos ? message
                                        : message + " (at byte " + std::to_string(offset) + ")"),
      offset_(offset) {}

NrbfLimitError::NrbfLimitError(std::string limit, const std::string& message, std::size_t offset)
    : NrbfError(message, offset), limit_(std::move(limit)) {}

namespace {
// One row of a table searched both ways, by type and by name, so neither may occur twice.
struct PrimitiveName {
    PrimitiveType type;
    std::string_view name;
};
constexpr std::array<PrimitiveName, 15> kPrimitiveNames{{
    {PrimitiveType::Boolean, "Boolean"},
    {PrimitiveType::Byte, "Byte"},
    {PrimitiveType::Char, "Char"},
    {PrimitiveType::Decimal, "Decimal"},
    {PrimitiveType::Double, "Double"},
    {PrimitiveType::Int16, "Int16"},
    {PrimitiveType::Int32, "Int32"},
    {PrimitiveType::Int64, "Int64"},
    {PrimitiveType::SByte, "SByte"},
    {PrimitiveType::Single, "Single"},
    {PrimitiveType::TimeSpan, "TimeSpan"},
    {PrimitiveType::DateTime, "DateTime"},
    {PrimitiveType::UInt16, "UInt16"},
    {PrimitiveType::UInt32, "UInt32"},
    {PrimitiveType::UInt64, "UInt64"},
}};

// Value alternative index (1..15) for each primitive type, in the order of the variant.
constexpr std::array<PrimitiveType, 15> kVariantOrder{
    PrimitiveType::Boolean, PrimitiveType::Byte,     PrimitiveType::SByte,    PrimitiveType::Char,
    PrimitiveType::Int16,   PrimitiveType::UInt16,   PrimitiveType::Int32,    PrimitiveType::UInt32,
    PrimitiveType::Int64,   PrimitiveType::UInt64,   PrimitiveType::Single,   PrimitiveType::Double,
    PrimitiveType::Decimal, PrimitiveType::DateTime, PrimitiveType::TimeSpan,
};

// Turns an index known only at run time into a compile-time alternative by trying each in turn:
// index 2 fails against 0 and 1, then builds alternative 2 with no items. An index past the end
// gives the default, which is the first alternative.
template <std::size_t I = 0>
PrimitiveElements EmptyAt(std::size_t index) {
    if constexpr (I < std::variant_size_v<PrimitiveElements>) {
        if (index == I) return PrimitiveElements(std::in_place_index<I>);
        return EmptyAt<I + 1>(index);
    } else {
        return PrimitiveElements{};
    }
}
// A type missing from the table gives 0, which is also the index of Boolean.
std::size_t VariantIndexOf(PrimitiveType type) {
    for (std::size_t i = 0; i < kVariantOrder.size(); ++i)
        if (kVariantOrder[i] == type) return i;
    return 0;
}
}  // namespace

std::string_view PrimitiveTypeName(PrimitiveType type) {
    for (const auto& entry : kPrimitiveNames)
        if (entry.type == type) return entry.name;
    // This word is not in the table, so ParsePrimitiveTypeName does not turn it back into a type.
    return "Unknown";
}

std::optional<PrimitiveType> ParsePrimitiveTypeName(std::string_view name) {
    for (const auto& entry : kPrimitiveNames)
        if (entry.name == name) return entry.type;
    return std::nullopt;
}

// Takes the raw number, so a byte can be tested before it is cast to PrimitiveType. Fifteen
// numbers pass, as many as the tables have entries.
bool IsValidPrimitiveType(std::uint8_t value) {
    return value >= 1 && value <= 16 && value != 4;
}

// Accepts an optional minus, at least one digit and, after a point, at least one more digit.
// "-12.50" passes; "-", ".5", "5.", "+1" and "1e3" do not.
bool IsDecimalText(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (digits == 0) return false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        std::size_t fraction = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++fraction;
        if (fraction == 0) return false;
    }
    // Characters left over make the text invalid, and the limit of 64 counts the sign and the
    // point too.
    return i == text.size() && text.size() <= 64;
}

// Like the factories after it, sets just the fields that matter for its kind; operator== compares
// the same ones.
TypeInfo TypeInfo::Primitive(PrimitiveType type) {
    TypeInfo info;
    info.binaryType = BinaryType::Primitive;
    info.primitiveType = type;
    return info;
}
TypeInfo TypeInfo::PrimitiveArray(PrimitiveType type) {
    TypeInfo info;
    info.binaryType = BinaryType::PrimitiveArray;
    info.primitiveType = type;
    return info;
}
TypeInfo TypeInfo::String() {
    TypeInfo info;
    info.binaryType = BinaryType::String;
    return info;
}
// Relies on a default TypeInfo describing an object.
TypeInfo TypeInfo::Object() {
    return TypeInfo{};
}
TypeInfo TypeInfo::StringArray() {
    TypeInfo info;
    info.binaryType = BinaryType::StringArray;
    return info;
}
TypeInfo TypeInfo::ObjectArray() {
    TypeInfo info;
    info.binaryType = BinaryType::ObjectArray;
    return info;
}
TypeInfo TypeInfo::SystemClass(std::string className) {
    TypeInfo info;
    info.binaryType = BinaryType::SystemClass;
    info.className = std::move(className);
    return info;
}
TypeInfo TypeInfo::Class(std::string className, std::string libraryName) {
    TypeInfo info;
    info.binaryType = BinaryType::Class;
    info.className = std::move(className);
    info.libraryName = std::move(libraryName);
    return info;
}

// Compares only what the kind uses, so a leftover class name on a primitive makes no difference.
// Two classes of the same name from different libraries are not equal.
bool TypeInfo::operator==(const TypeInfo& other) const {
    if (binaryType != other.binaryType) return false;
    switch (binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            return primitiveType == other.primitiveType;
        case BinaryType::SystemClass:
            return className == other.className;
        case BinaryType::Class:
            return className == other.className && libraryName == other.libraryName;
        default:
            return true;
    }
}

std::optional<PrimitiveType> PrimitiveOf(const Value& value) {
    const std::size_t index = value.index();
    // Alternative 0 is not a primitive, hence the shift by one: index 1 is entry 0 (Boolean) and
    // index 15 is entry 14 (TimeSpan). Higher alternatives give nothing.
    if (index >= 1 && index <= kVariantOrder.size()) return kVariantOrder[index - 1];
    return std::nullopt;
}

bool IsNull(const Value& value) {
    return std::holds_alternative<Null>(value);
}

// Int16, for example, is entry 4 of the table, so the result holds alternative 4 with no items.
PrimitiveElements EmptyPrimitiveElements(PrimitiveType type) {
    return EmptyAt(VariantIndexOf(type));
}

PrimitiveType PrimitiveTypeOf(const PrimitiveElements& elements) {
    return kVariantOrder[elements.index()];
}

std::size_t Size(const PrimitiveElements& elements) {
    return std::visit([](const auto& items) { return items.size(); }, elements);
}

// Searches in order, so the first of several members with the same name is found. The pointer
// leads into the vector and may dangle once a member is added.
const Member* ClassObject::Find(std::string_view name) const {
    for (const auto& member : members)
        if (member.name == name) return &member;
    return nullptr;
}
Member* ClassObject::Find(std::string_view name) {
    for (auto& member : members)
        if (member.name == name) return &member;
    return nullptr;
}
// Does not check for a name already present. The returned reference is good until the vector next
// grows.
Member& ClassObject::Add(std::string name, TypeInfo type, Value value) {
    members.push_back(Member{std::move(name), std::move(type), std::move(value)});
    return members.back();
}

// Items live in one of two stores, and IsPrimitive tells which one to count.
std::size_t ArrayObject::Count() const {
    return IsPrimitive() ? Size(primitives) : elements.size();
}

ArrayPtr ArrayObject::MakePrimitive(PrimitiveElements items) {
    auto array = std::make_shared<ArrayObject>();
    // The type and the length are read before the items are moved away below.
    array->elementType = TypeInfo::Primitive(PrimitiveTypeOf(items));
    array->lengths = {static_cast<std::int32_t>(Size(items))};
    array->primitives = std::move(items);
    return array;
}

// Makes an array of one dimension. The items are not checked against the element type, so the
// caller must pass matching ones.
ArrayPtr ArrayObject::Make(TypeInfo elementType, std::vector<Value> items) {
    auto array = std::make_shared<ArrayObject>();
    array->elementType = std::move(elementType);
    array->lengths = {static_cast<std::int32_t>(items.size())};
    array->elements = std::move(items);
    return array;
}

}  // namespace Quarn::Serialization::Nrbf
