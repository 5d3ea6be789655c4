#pragma once
// The generic object graph of a record stream: class objects, arrays, strings, primitives and
// null. Class objects and arrays are shared nodes, so an object referenced twice in a stream is
// one node here; strings are plain values (the writer stores equal texts once).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Quarn::Serialization::Nrbf {

// Raised by Read and Write for any stream or graph they cannot handle. offset is the byte
// position in the input where reading failed (npos for write failures).
class NrbfError : public std::runtime_error {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    explicit NrbfError(const std::string& message, std::size_t offset = npos);
    std::size_t Offset() const { return offset_; }

private:
    std::size_t offset_;
};

// A stream that may well be sound but goes past one of the bounds set for untrusted input: how
// deeply records nest, how many elements null runs create, how far a printed form expands.
// Limit() names the bound ("depth", "null runs", "expansion").
class NrbfLimitError : public NrbfError {
public:
    NrbfLimitError(std::string limit, const std::string& message, std::size_t offset = npos);
    const std::string& Limit() const { return limit_; }

private:
    std::string limit_;
};

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// Values 4 and 17/18 (Null, String) are not member types; the reader refuses them there.
enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

enum class ArrayKind : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// The format's name of a primitive type ("Int32"); ParsePrimitiveTypeName is its inverse.
std::string_view PrimitiveTypeName(PrimitiveType type);
std::optional<PrimitiveType> ParsePrimitiveTypeName(std::string_view name);
bool IsValidPrimitiveType(std::uint8_t value);
// The text form of a decimal the stream accepts: optional minus, digits, optional fraction.
bool IsDecimalText(std::string_view text);

// A member's or an array element's declared type as the stream gives it: the BinaryType plus
// its additional information (the primitive type for Primitive and PrimitiveArray, the class
// name for SystemClass, the class name and library name for Class).
struct TypeInfo {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitiveType = PrimitiveType::Int32;  // Primitive and PrimitiveArray only
    std::string className;                               // SystemClass and Class only
    std::string libraryName;                             // Class only

    static TypeInfo Primitive(PrimitiveType type);
    static TypeInfo PrimitiveArray(PrimitiveType type);
    static TypeInfo String();
    static TypeInfo Object();
    static TypeInfo StringArray();
    static TypeInfo ObjectArray();
    static TypeInfo SystemClass(std::string className);
    static TypeInfo Class(std::string className, std::string libraryName);

    bool operator==(const TypeInfo& other) const;
};

// One character, as the stream stores it (UTF-8 of one code point).
struct Char {
    char32_t value = 0;
    bool operator==(const Char&) const = default;
};
// A decimal number in the invariant text form the stream stores ("-12.50").
struct Decimal {
    std::string text;
    bool operator==(const Decimal&) const = default;
};
// 100-nanosecond ticks (62 bits, signed) and the kind (0 unspecified, 1 UTC, 2 local).
struct DateTime {
    std::int64_t ticks = 0;
    std::uint8_t kind = 0;
    bool operator==(const DateTime&) const = default;
};
struct TimeSpan {
    std::int64_t ticks = 0;
    bool operator==(const TimeSpan&) const = default;
};

using Null = std::monostate;
struct ClassObject;
struct ArrayObject;
using ClassPtr = std::shared_ptr<ClassObject>;
using ArrayPtr = std::shared_ptr<ArrayObject>;

// Alternatives 1..15 are the primitives, in the order of PrimitiveOf below.
using Value = std::variant<Null, bool, std::uint8_t, std::int8_t, Char, std::int16_t, std::uint16_t,
                           std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, float, double,
                           Decimal, DateTime, TimeSpan, std::string, ClassPtr, ArrayPtr>;

// The primitive type a value holds, or none for null, strings, objects and arrays.
std::optional<PrimitiveType> PrimitiveOf(const Value& value);
bool IsNull(const Value& value);

// Elements of an array whose element type is Primitive, one vector type per primitive type.
using PrimitiveElements =
    std::variant<std::vector<bool>, std::vector<std::uint8_t>, std::vector<std::int8_t>,
                 std::vector<Char>, std::vector<std::int16_t>, std::vector<std::uint16_t>,
                 std::vector<std::int32_t>, std::vector<std::uint32_t>, std::vector<std::int64_t>,
                 std::vector<std::uint64_t>, std::vector<float>, std::vector<double>,
                 std::vector<Decimal>, std::vector<DateTime>, std::vector<TimeSpan>>;

// An empty element vector of the given type.
PrimitiveElements EmptyPrimitiveElements(PrimitiveType type);
PrimitiveType PrimitiveTypeOf(const PrimitiveElements& elements);
std::size_t Size(const PrimitiveElements& elements);

struct Member {
    std::string name;
    TypeInfo type;
    Value value;
};

struct ClassObject {
    std::string className;
    // No library for a system class (one of the platform's core library).
    std::optional<std::string> libraryName;
    // False when the stream gave no member types (ClassWithMembers, SystemClassWithMembers):
    // the members' types then read as Object and their values are whatever records followed.
    bool hasMemberTypes = true;
    std::vector<Member> members;

    // The first member of that name, or null.
    const Member* Find(std::string_view name) const;
    Member* Find(std::string_view name);
    Member& Add(std::string name, TypeInfo type, Value value);
};

struct ArrayObject {
    ArrayKind kind = ArrayKind::Single;
    TypeInfo elementType = TypeInfo::Object();
    std::vector<std::int32_t> lengths;      // one per dimension
    std::vector<std::int32_t> lowerBounds;  // one per dimension for the offset kinds, else empty
    // Row-major elements: in `primitives` when elementType is Primitive, else in `elements`.
    std::vector<Value> elements;
    PrimitiveElements primitives;

    // Number of elements held (the product of the lengths).
    std::size_t Count() const;
    bool IsPrimitive() const { return elementType.binaryType == BinaryType::Primitive; }

    // A single-dimension zero-based array of primitives.
    static ArrayPtr MakePrimitive(PrimitiveElements items);
    // A single-dimension zero-based array of any other element type.
    static ArrayPtr Make(TypeInfo elementType, std::vector<Value> items);
};

}  // namespace Quarn::Serialization::Nrbf
