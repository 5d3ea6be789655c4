/*
 * Turns the bytes of a record stream into a graph of Value nodes, or throws an NrbfError that
 * carries the offset. Read makes one Reader and calls Run, which checks the header, takes records
 * until MessageEnd, fills the slots that referred forward, and then looks for cycles. Slots that
 * hold records go through ReadValueRecord, which calls back into ReadObjectRecord for nested
 * objects, so the call stack follows the nesting of the stream. Objects, class metadata and
 * libraries are kept in maps by id as they are met, and pos_ is the one read position the methods
 * share. On failure Read calls Discard before it rethrows.
 */
#include "save/nrbf/Reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "save/nrbf/Text.h"

namespace Quarn::Serialization::Nrbf {

// ReadRaw and ReadPrimitiveElements copy bytes straight into integers and floats without swapping,
// so a big-endian build would read wrong numbers.
static_assert(std::endian::native == std::endian::little,
              "the stream is little-endian and is copied as it stands");

namespace {

// Checked before the dimensions are read, so a bad rank cannot drive the loops in ReadBinaryArray.
constexpr std::int32_t kMaxRank = 32;

// The records that define an object (and may stand wherever an object may).
constexpr bool IsObjectRecord(std::uint8_t type) {
    // Any byte may be cast here, as the enum has a fixed underlying type; a value with no
    // enumerator, such as 18, lands in the default case.
    switch (static_cast<RecordType>(type)) {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            return true;
        default:
            return false;
    }
}

// Metadata of a class record, shared by the objects that reuse it through ClassWithId.
struct ClassMeta {
    std::string className;
    std::optional<std::string> libraryName;
    // False makes ReadClass fill types with Object, so names and types have the same length either
    // way.
    bool hasMemberTypes = true;
    std::vector<std::string> names;
    std::vector<TypeInfo> types;
};

// A slot whose value is an object defined later in the stream.
struct Fixup {
    std::vector<Value>* elements = nullptr;  // the array's elements, or null for a member slot
    // An index rather than a pointer, because the elements vector grows while the array is read
    // and may move its storage.
    std::size_t index = 0;
    // A plain pointer is enough for a member: ReadClassValues sizes the members vector before it
    // reads the first value, so the slot does not move.
    Value* slot = nullptr;
    std::int32_t id = 0;
    // Where the reference record began, so that an unknown id found after the last record is still
    // reported at the reference.
    std::size_t offset = 0;
};

// A type of its own, so that the variant ReadValueRecord returns can tell a run length from a
// reference id.
struct NullRun {
    std::size_t count = 0;
};

// Holds the state of one read and is meant for a single Run; nothing resets pos_ or the maps for a
// second one.
class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, const ReadOptions& options)
        : data_(bytes.data()), size_(bytes.size()), options_(options) {}

    // The steps after the record loop depend on their order. Fixups need every object registered,
    // and the cycle check needs the fixups filled in, since a forward reference can be what closes
    // a cycle.
    Value Run() {
        if (ReadByte() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
            Fail("the stream does not start with a serialization header", 0);
        const std::int32_t rootId = ReadInt32();
        ReadInt32();  // header id: used by remoting only
        const std::int32_t major = ReadInt32();
        const std::int32_t minor = ReadInt32();
        if (major != 1 || minor != 0)
            Fail("unsupported format version " + std::to_string(major) + "." +
                 std::to_string(minor));

        for (;;) {
            // Taken before the type byte, so that errors about a record point at its start.
            const std::size_t at = pos_;
            const auto type = ReadByte();
            if (type == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
            if (type == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
                ReadLibrary();
                continue;
            }
            if (!IsObjectRecord(type)) RefuseRecord(type, at, "at the top level of the stream");
            ReadObjectRecord(static_cast<RecordType>(type), at);
        }
        // MessageEnd must be the last byte of the input; trailing data is refused rather than
        // ignored.
        if (pos_ != size_) Fail("unexpected bytes after the end of the message");

        for (const Fixup& fixup : fixups_) {
            const auto found = objects_.find(fixup.id);
            if (found == objects_.end())
                Fail("reference to unknown object id " + std::to_string(fixup.id), fixup.offset);
            // For an object or array this copies the shared pointer, so the slot and the map name
            // the same node; for a string it copies the text.
            if (fixup.elements)
                (*fixup.elements)[fixup.index] = found->second;
            else
                *fixup.slot = found->second;
        }
        fixups_.clear();

        // Offset 1 in the error below is where the root id stands, right after the header's type
        // byte.
        const auto root = objects_.find(rootId);
        if (root == objects_.end())
            Fail("the root object id " + std::to_string(rootId) + " is not in the stream", 1);
        CheckAcyclic();
        return root->second;
    }

    // Empties every object read so far, so that reference cycles among them cannot keep
    // them alive after a failed read.
    void Discard() noexcept {
        // Works because each class object and array is put in objects_ before its contents are
        // read, so half-built ones are covered too. The map still holds every node while the links
        // are cut, so none is destroyed in the middle of the loop. Primitive arrays hold no links
        // and need no clearing.
        for (auto& entry : objects_) {
            if (auto* object = std::get_if<ClassPtr>(&entry.second)) {
                if (*object) (*object)->members.clear();
            } else if (auto* array = std::get_if<ArrayPtr>(&entry.second)) {
                if (*array) (*array)->elements.clear();
            }
        }
        objects_.clear();
    }

private:
    // This overload reports the current position; the static one takes the offset of the field or
    // record at fault, which the read has usually passed by then.
    [[noreturn]] void Fail(const std::string& message) const { throw NrbfError(message, pos_); }
    [[noreturn]] static void Fail(const std::string& message, std::size_t at) {
        throw NrbfError(message, at);
    }

    [[noreturn]] static void RefuseRecord(std::uint8_t type, std::size_t at, const char* where) {
        if (type == static_cast<std::uint8_t>(RecordType::MethodCall) ||
            type == static_cast<std::uint8_t>(RecordType::MethodReturn))
            Fail("method call and return records are not supported", at);
        Fail("unexpected record type " + std::to_string(type) + " " + where, at);
    }

    // pos_ never passes size_, because each advance follows a bounds check, so the subtraction
    // cannot wrap.
    std::size_t Remaining() const { return size_ - pos_; }

    // Compares n with what is left instead of adding it to pos_, a sum that could overflow for a
    // huge n.
    void Need(std::size_t n) const {
        if (n > Remaining()) Fail("the stream ends early");
    }

    std::uint8_t ReadByte() {
        Need(1);
        return data_[pos_++];
    }

    template <class T>
    T ReadRaw() {
        Need(sizeof(T));
        T value;
        // Copied rather than read through a cast pointer, since a field may start at any address,
        // aligned or not.
        std::memcpy(&value, data_ + pos_, sizeof(T));
        pos_ += sizeof(T);
        return value;
    }

    std::int32_t ReadInt32() { return ReadRaw<std::int32_t>(); }

    // A count or length that must lie between 0 and what the rest of the stream can hold at
    // minBytes bytes an item.
    std::size_t ReadCount(const char* what, std::size_t minBytes) {
        const std::size_t at = pos_;
        const std::int32_t n = ReadInt32();
        if (n < 0) Fail(std::string("negative ") + what, at);
        // Dividing the remainder avoids a product that could overflow. With 10 bytes left and
        // minBytes 1, a count of 10 passes and 11 is refused, before anything is allocated for it.
        if (static_cast<std::size_t>(n) > Remaining() / minBytes)
            Fail(std::string(what) + " " + std::to_string(n) + " exceeds the rest of the stream",
                 at);
        return static_cast<std::size_t>(n);
    }

    // Checks the id but does not register it. The caller must add it to objects_ before it reads
    // nested records, or a nested record could take the same id unnoticed. Negative ids are
    // accepted.
    std::int32_t ReadObjectId() {
        const std::size_t at = pos_;
        const std::int32_t id = ReadInt32();
        if (id == 0) Fail("object id 0", at);
        if (objects_.count(id)) Fail("duplicate object id " + std::to_string(id), at);
        return id;
    }

    std::string ReadString() {
        const std::size_t at = pos_;
        std::uint32_t length = 0;
        // The rest of the method relies on pos_ standing at the first text byte once the prefix
        // has been read; length counts bytes, not characters.
        switch (ReadLengthPrefix(data_, size_, pos_, length)) {
            case LengthPrefix::Ok:
                break;
            case LengthPrefix::Truncated:
                pos_ = size_;
                Fail("the stream ends early");
            case LengthPrefix::Malformed:
                Fail("bad string length", at);
        }
        Need(length);
        // Checked before the copy, so each string that enters the graph, names included, has
        // passed as UTF-8.
        if (!IsValidUtf8(data_ + pos_, length)) Fail("text is not valid UTF-8", pos_);
        std::string text(reinterpret_cast<const char*>(data_ + pos_), length);
        pos_ += length;
        return text;
    }

    PrimitiveType ReadPrimitiveType() {
        const std::size_t at = pos_;
        const std::uint8_t value = ReadByte();
        if (!IsValidPrimitiveType(value)) Fail("bad primitive type " + std::to_string(value), at);
        return static_cast<PrimitiveType>(value);
    }

    Char ReadChar() {
        const std::size_t at = pos_;
        Need(1);
        // The first byte gives the length of the sequence, so the bounds check covers just this
        // character. pos_ moves on only after the whole sequence has decoded.
        const std::size_t length = Utf8SequenceLength(data_[at]);
        if (length == 0) Fail("bad character", at);
        Need(length);
        const auto cp =
            FirstCodePoint(std::string_view(reinterpret_cast<const char*>(data_ + at), length));
        if (!cp) Fail("bad character", at);
        pos_ = at + length;
        return Char{cp->value};
    }

    Decimal ReadDecimal() {
        const std::size_t at = pos_;
        std::string text = ReadString();
        // The text is kept as it stands, with no conversion to a number, so digits and trailing
        // zeros survive. The error quotes at most 40 bytes of it.
        if (!IsDecimalText(text)) Fail("bad decimal \"" + text.substr(0, 40) + "\"", at);
        return Decimal{std::move(text)};
    }

    bool ReadBoolean() {
        const std::uint8_t b = ReadByte();
        // ReadByte has already moved on, so the bad byte is at pos_ - 1.
        if (b > 1) Fail("bad Boolean value " + std::to_string(b), pos_ - 1);
        return b == 1;
    }

    DateTime ReadDateTime() {
        const auto raw = ReadRaw<std::uint64_t>();
        // The low 62 bits are the ticks and the top two the kind: 0x4000000000000005 gives kind 1
        // and 5 ticks.
        return DateTime{static_cast<std::int64_t>(raw & 0x3FFFFFFFFFFFFFFFull),
                        static_cast<std::uint8_t>(raw >> 62)};
    }

    Value ReadPrimitive(PrimitiveType type) {
        switch (type) {
            case PrimitiveType::Boolean:
                return ReadBoolean();
            case PrimitiveType::Byte:
                return ReadRaw<std::uint8_t>();
            case PrimitiveType::SByte:
                return ReadRaw<std::int8_t>();
            case PrimitiveType::Char:
                return ReadChar();
            case PrimitiveType::Int16:
                return ReadRaw<std::int16_t>();
            case PrimitiveType::UInt16:
                return ReadRaw<std::uint16_t>();
            case PrimitiveType::Int32:
                return ReadRaw<std::int32_t>();
            case PrimitiveType::UInt32:
                return ReadRaw<std::uint32_t>();
            case PrimitiveType::Int64:
                return ReadRaw<std::int64_t>();
            case PrimitiveType::UInt64:
                return ReadRaw<std::uint64_t>();
            case PrimitiveType::Single:
                return ReadRaw<float>();
            case PrimitiveType::Double:
                return ReadRaw<double>();
            case PrimitiveType::Decimal:
                return ReadDecimal();
            case PrimitiveType::DateTime:
                return ReadDateTime();
            case PrimitiveType::TimeSpan:
                return TimeSpan{ReadRaw<std::int64_t>()};
        }
        // Reached only for a value outside the enum, as each case above returns.
        Fail("bad primitive type");
    }

    // Bytes an item takes in the stream, not in memory: a DateTime is 8 bytes here, though its
    // struct also has a separate kind field.
    static std::size_t FixedSize(PrimitiveType type) {
        switch (type) {
            case PrimitiveType::Boolean:
            case PrimitiveType::Byte:
            case PrimitiveType::SByte:
                return 1;
            case PrimitiveType::Int16:
            case PrimitiveType::UInt16:
                return 2;
            case PrimitiveType::Int32:
            case PrimitiveType::UInt32:
            case PrimitiveType::Single:
                return 4;
            case PrimitiveType::Int64:
            case PrimitiveType::UInt64:
            case PrimitiveType::Double:
            case PrimitiveType::DateTime:
            case PrimitiveType::TimeSpan:
                return 8;
            default:
                return 0;  // Char and Decimal vary
        }
    }

    PrimitiveElements ReadPrimitiveElements(PrimitiveType type, std::size_t count) {
        const std::size_t size = FixedSize(type);
        const std::size_t at = pos_;
        // Bounds the count before any memory is set aside. With 10 bytes left, Int32 allows 10 / 4
        // = 2 elements, so 3 are refused. Char and Decimal have no fixed size and count as one
        // byte, the least an item can take; their own reads check the rest.
        if (count > Remaining() / (size ? size : 1))
            Fail("array of " + std::to_string(count) + " elements exceeds the rest of the stream");
        PrimitiveElements result = EmptyPrimitiveElements(type);
        std::visit(
            [&](auto& items) {
                using T = typename std::decay_t<decltype(items)>::value_type;
                // Booleans are read one by one because vector<bool> has no byte buffer to copy
                // into, and because ReadBoolean refuses bytes other than 0 and 1.
                if constexpr (std::is_same_v<T, bool>) {
                    items.reserve(count);
                    for (std::size_t i = 0; i < count; ++i) items.push_back(ReadBoolean());
                } else if constexpr (std::is_same_v<T, Char>) {
                    items.reserve(count);
                    for (std::size_t i = 0; i < count; ++i) items.push_back(ReadChar());
                } else if constexpr (std::is_same_v<T, Decimal>) {
                    // No reserve here: the count is bounded at one byte an item, while each
                    // Decimal in memory is a whole string object, so a reserve could ask for far
                    // more than the stream's size.
                    for (std::size_t i = 0; i < count; ++i) items.push_back(ReadDecimal());
                } else if constexpr (std::is_same_v<T, DateTime>) {
                    items.reserve(count);
                    for (std::size_t i = 0; i < count; ++i) items.push_back(ReadDateTime());
                } else if constexpr (std::is_same_v<T, TimeSpan>) {
                    items.reserve(count);
                    for (std::size_t i = 0; i < count; ++i)
                        items.push_back(TimeSpan{ReadRaw<std::int64_t>()});
                } else {
                    // The integer and floating types have the same layout in memory as in the
                    // stream, so they are copied in one block. The check above has shown that
                    // count * sizeof(T) bytes are there.
                    items.resize(count);
                    // An empty vector may return a null data pointer, which memcpy must not be
                    // given even for zero bytes.
                    if (count) std::memcpy(items.data(), data_ + at, count * sizeof(T));
                    pos_ = at + count * sizeof(T);
                }
            },
            result);
        return result;
    }

    TypeInfo ReadAdditionalInfo(BinaryType type) {
        TypeInfo info;
        info.binaryType = type;
        switch (type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                info.primitiveType = ReadPrimitiveType();
                break;
            case BinaryType::SystemClass:
                info.className = ReadString();
                break;
            case BinaryType::Class: {
                info.className = ReadString();
                // Saved in a statement of its own: the order in which arguments are evaluated is
                // not fixed, so passing pos_ beside ReadInt32() could give the offset after the
                // id.
                const std::size_t at = pos_;
                info.libraryName = LibraryName(ReadInt32(), at);
                break;
            }
            // The other types have no additional information, so no bytes are consumed for them.
            default:
                break;
        }
        return info;
    }

    BinaryType ReadBinaryType() {
        const std::size_t at = pos_;
        const std::uint8_t value = ReadByte();
        if (value > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
            Fail("bad member type " + std::to_string(value), at);
        return static_cast<BinaryType>(value);
    }

    const std::string& LibraryName(std::int32_t id, std::size_t at) const {
        const auto found = libraries_.find(id);
        // The library record must come before the class that names it; unlike object references,
        // library ids are not resolved later.
        if (found == libraries_.end()) Fail("unknown library id " + std::to_string(id), at);
        return found->second;
    }

    void ReadLibrary() {
        const std::size_t at = pos_;
        const std::int32_t id = ReadInt32();
        if (libraries_.count(id)) Fail("duplicate library id " + std::to_string(id), at);
        libraries_.emplace(id, ReadString());
    }

    // Bounds the recursion from ReadObjectRecord through member and element slots back to itself,
    // and so the native stack used. With maxDepth 2, a class at the top level may hold an array,
    // but an object record inside that array throws. References do not add depth.
    struct DepthGuard {
        Reader& reader;
        explicit DepthGuard(Reader& r) : reader(r) {
            if (++reader.depth_ > reader.options_.maxDepth)
                throw NrbfLimitError("depth",
                                     "records are nested more than " +
                                         std::to_string(reader.options_.maxDepth) + " deep",
                                     reader.pos_);
        }
        ~DepthGuard() { --reader.depth_; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
    };

    // A record that defines an object: class, array or string. Registers it by its id.
    Value ReadObjectRecord(RecordType type, std::size_t at) {
        DepthGuard guard(*this);
        switch (type) {
            case RecordType::BinaryObjectString: {
                const std::int32_t id = ReadObjectId();
                Value text = ReadString();
                // The map keeps one copy and the slot gets another, so a later reference to this
                // id yields equal text.
                objects_.emplace(id, text);
                return text;
            }
            case RecordType::ClassWithId:
                return ReadClassWithId();
            case RecordType::SystemClassWithMembers:
                return ReadClass(false, false);
            case RecordType::ClassWithMembers:
                return ReadClass(false, true);
            case RecordType::SystemClassWithMembersAndTypes:
                return ReadClass(true, false);
            case RecordType::ClassWithMembersAndTypes:
                return ReadClass(true, true);
            case RecordType::BinaryArray:
                return ReadBinaryArray();
            case RecordType::ArraySinglePrimitive: {
                const std::int32_t id = ReadObjectId();
                // The element type comes after the length, so the size of an item is not known
                // yet; one byte each is a first bound, and ReadPrimitiveElements checks again with
                // the real size.
                const std::size_t length = ReadCount("array length", 1);
                const PrimitiveType elementType = ReadPrimitiveType();
                auto array = std::make_shared<ArrayObject>();
                array->elementType = TypeInfo::Primitive(elementType);
                array->lengths = {static_cast<std::int32_t>(length)};
                objects_.emplace(id, array);
                array->primitives = ReadPrimitiveElements(elementType, length);
                return array;
            }
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: {
                const std::int32_t id = ReadObjectId();
                // Not read with ReadCount, as the length may rightly exceed the bytes left: 1000
                // null elements fit in one ObjectNullMultiple record of 5 bytes.
                const std::int32_t length = ReadInt32();
                if (length < 0) Fail("negative array length", pos_ - 4);
                auto array = std::make_shared<ArrayObject>();
                array->elementType =
                    type == RecordType::ArraySingleString ? TypeInfo::String() : TypeInfo::Object();
                array->lengths = {length};
                // Registered before its elements are read, so an element that refers back to the
                // array is resolved at once; CheckAcyclic then refuses the cycle.
                objects_.emplace(id, array);
                ReadElementRecords(*array, static_cast<std::size_t>(length));
                return array;
            }
            default:
                // Both callers test IsObjectRecord first, so this guards against a new record type
                // being added there but not here.
                RefuseRecord(static_cast<std::uint8_t>(type), at, "where an object belongs");
        }
    }

    Value ReadClass(bool withTypes, bool withLibrary) {
        const std::int32_t id = ReadObjectId();
        auto meta = std::make_shared<ClassMeta>();
        meta->className = ReadString();
        meta->hasMemberTypes = withTypes;
        const std::size_t count = ReadCount("member count", 1);
        meta->names.reserve(count);
        for (std::size_t i = 0; i < count; ++i) meta->names.push_back(ReadString());
        if (withTypes) {
            std::vector<BinaryType> binaryTypes;
            binaryTypes.reserve(count);
            // The stream gives the types of all members first and then their additional
            // information, so two passes are needed. For an Int32 and a String member the bytes
            // are 0, 1 and then 8, the primitive type of the first.
            for (std::size_t i = 0; i < count; ++i) binaryTypes.push_back(ReadBinaryType());
            meta->types.reserve(count);
            for (std::size_t i = 0; i < count; ++i)
                meta->types.push_back(ReadAdditionalInfo(binaryTypes[i]));
        } else {
            meta->types.assign(count, TypeInfo::Object());
        }
        if (withLibrary) {
            const std::size_t at = pos_;
            meta->libraryName = LibraryName(ReadInt32(), at);
        }
        return ReadClassValues(id, meta);
    }

    Value ReadClassWithId() {
        const std::int32_t id = ReadObjectId();
        const std::size_t at = pos_;
        const std::int32_t metadataId = ReadInt32();
        const auto found = metas_.find(metadataId);
        if (found == metas_.end())
            Fail("ClassWithId names unknown class metadata " + std::to_string(metadataId), at);
        // This reference into metas_ stays valid while nested classes add entries, because
        // unordered_map does not move its elements when it rehashes.
        return ReadClassValues(id, found->second);
    }

    Value ReadClassValues(std::int32_t id, const std::shared_ptr<const ClassMeta>& meta) {
        auto object = std::make_shared<ClassObject>();
        object->className = meta->className;
        object->libraryName = meta->libraryName;
        object->hasMemberTypes = meta->hasMemberTypes;
        // Sized in full before any value is read, since fixups keep pointers to these slots;
        // growing the vector later would leave them dangling.
        object->members.resize(meta->names.size());
        objects_.emplace(id, object);
        // Also done for objects made by ClassWithId, so a later record may name any earlier object
        // of the class as its metadata, even one whose members are still being read.
        metas_.emplace(id, meta);
        for (std::size_t i = 0; i < meta->names.size(); ++i) {
            Member& member = object->members[i];
            member.name = meta->names[i];
            member.type = meta->types[i];
            // A member declared Primitive has its bare value in the stream with no record type
            // byte, while the others start with a record.
            if (member.type.binaryType == BinaryType::Primitive) {
                member.value = ReadPrimitive(member.type.primitiveType);
            } else {
                auto value = ReadValueRecord(false);
                if (auto* ref = std::get_if<std::int32_t>(&value.first))
                    fixups_.push_back({nullptr, 0, &member.value, *ref, value.second});
                else
                    member.value = std::move(std::get<Value>(value.first));
            }
        }
        return object;
    }

    Value ReadBinaryArray() {
        const std::int32_t id = ReadObjectId();
        const std::size_t kindAt = pos_;
        const std::uint8_t kindValue = ReadByte();
        if (kindValue > static_cast<std::uint8_t>(ArrayKind::RectangularOffset))
            Fail("bad array kind " + std::to_string(kindValue), kindAt);
        const auto kind = static_cast<ArrayKind>(kindValue);
        const std::size_t rankAt = pos_;
        const std::int32_t rank = ReadInt32();
        const bool rectangular =
            kind == ArrayKind::Rectangular || kind == ArrayKind::RectangularOffset;
        // Only the rectangular kinds may have more than one dimension; a jagged array is a single
        // dimension whose elements are arrays.
        if (rank < 1 || rank > kMaxRank || (!rectangular && rank != 1))
            Fail("bad array rank " + std::to_string(rank), rankAt);

        auto array = std::make_shared<ArrayObject>();
        array->kind = kind;
        std::uint64_t count = 1;
        for (std::int32_t d = 0; d < rank; ++d) {
            const std::int32_t length = ReadInt32();
            if (length < 0) Fail("negative array length", pos_ - 4);
            array->lengths.push_back(length);
            count *= static_cast<std::uint64_t>(length);
            // Checked after each factor, so the product stays below 2^62 and cannot overflow 64
            // bits. Lengths 65536 and 32768 make 2147483648, one past the limit, and are refused.
            // A length of 0 gives an empty array.
            if (count > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                Fail("array too large", pos_ - 4);
        }
        if (kind == ArrayKind::SingleOffset || kind == ArrayKind::JaggedOffset ||
            kind == ArrayKind::RectangularOffset) {
            for (std::int32_t d = 0; d < rank; ++d) array->lowerBounds.push_back(ReadInt32());
        }
        array->elementType = ReadAdditionalInfo(ReadBinaryType());
        objects_.emplace(id, array);
        if (array->IsPrimitive())
            array->primitives = ReadPrimitiveElements(array->elementType.primitiveType,
                                                      static_cast<std::size_t>(count));
        else
            ReadElementRecords(*array, static_cast<std::size_t>(count));
        return array;
    }

    void ReadElementRecords(ArrayObject& array, std::size_t count) {
        std::vector<Value>& elements = array.elements;
        // Each element costs at least one byte, except inside a null run.
        elements.reserve(std::min({count, Remaining(), std::size_t{4096}}));
        while (elements.size() < count) {
            const std::size_t at = pos_;
            auto value = ReadValueRecord(true);
            if (auto* run = std::get_if<NullRun>(&value.first)) {
                // The loop condition keeps the subtraction above zero. With 7 of 10 elements read,
                // a run of 3 fits and a run of 4 is refused.
                if (run->count > count - elements.size())
                    Fail("null run longer than the rest of the array", at);
                // Summed over all arrays in the stream, so many small runs count against the same
                // limit as one large run.
                nullRunElements_ += run->count;
                if (nullRunElements_ > options_.maxNullRunElements)
                    throw NrbfLimitError("null runs",
                                         "null runs create more than " +
                                             std::to_string(options_.maxNullRunElements) +
                                             " array elements",
                                         at);
                elements.resize(elements.size() + run->count);
            } else if (auto* ref = std::get_if<std::int32_t>(&value.first)) {
                fixups_.push_back({&elements, elements.size(), nullptr, *ref, value.second});
                // A null placeholder keeps later elements at their right index until Run fills it
                // in.
                elements.emplace_back();
            } else {
                elements.push_back(std::move(std::get<Value>(value.first)));
            }
        }
    }

    // A value in a member or element slot: the value itself, a reference not yet resolvable
    // (its id) or, in arrays only, a run of nulls. Second: where the record began.
    std::pair<std::variant<Value, std::int32_t, NullRun>, std::size_t> ReadValueRecord(
        bool inArray) {
        for (;;) {
            const std::size_t at = pos_;
            const std::uint8_t type = ReadByte();
            switch (static_cast<RecordType>(type)) {
                case RecordType::BinaryLibrary:
                    ReadLibrary();
                    // Goes round the loop, as a library record may precede the value but does not
                    // fill the slot itself.
                    continue;
                case RecordType::ObjectNull:
                    return {Value{}, at};
                case RecordType::MemberPrimitiveTyped:
                    // ReadPrimitive returns a Value, so a boxed Int32 stays distinct from the bare
                    // int32 that stands for an unresolved id.
                    return {ReadPrimitive(ReadPrimitiveType()), at};
                case RecordType::MemberReference: {
                    const std::int32_t id = ReadInt32();
                    const auto found = objects_.find(id);
                    if (found != objects_.end()) return {found->second, at};
                    return {id, at};
                }
                case RecordType::ObjectNullMultiple256:
                    // Leaves the switch for RefuseRecord below: a member slot holds one value, so
                    // a run has no meaning there.
                    if (!inArray) break;
                    return {NullRun{ReadByte()}, at};
                case RecordType::ObjectNullMultiple: {
                    if (!inArray) break;
                    const std::int32_t n = ReadInt32();
                    if (n < 0) Fail("negative null count", at);
                    return {NullRun{static_cast<std::size_t>(n)}, at};
                }
                default:
                    if (IsObjectRecord(type))
                        return {ReadObjectRecord(static_cast<RecordType>(type), at), at};
                    break;
            }
            RefuseRecord(type, at, inArray ? "in an array" : "in a member");
        }
    }

    // Objects are shared nodes; a cycle among them is refused, as nothing could free it.
    void CheckAcyclic() const {
        // Open nodes are on the path being walked and Done ones are finished. If A holds B and C
        // and both refer to D, D is Done at the second meeting and passes; if D refers back to A,
        // A is still Open and the graph is refused.
        enum class Mark : std::uint8_t { Open, Done };
        std::unordered_map<const void*, Mark> marks;
        struct Frame {
            const Value* values;
            std::size_t count;
            std::size_t next;
            const void* node;
            const Member* members;
        };
        std::vector<Frame> stack;
        // Fills the frame for a class object or array and returns its address as the key in marks;
        // returns null for values that have no children, such as strings and primitives.
        auto children = [](const Value& v, Frame& frame) -> const void* {
            if (const auto* object = std::get_if<ClassPtr>(&v); object && *object) {
                frame = {nullptr, (*object)->members.size(), 0, object->get(),
                         (*object)->members.data()};
                return object->get();
            }
            if (const auto* array = std::get_if<ArrayPtr>(&v); array && *array) {
                frame = {(*array)->elements.data(), (*array)->elements.size(), 0, array->get(),
                         nullptr};
                return array->get();
            }
            return nullptr;
        };
        for (const auto& entry : objects_) {
            Frame frame{};
            const void* node = children(entry.second, frame);
            if (!node || marks.count(node)) continue;
            marks[node] = Mark::Open;
            stack.push_back(frame);
            while (!stack.empty()) {
                Frame& top = stack.back();
                if (top.next == top.count) {
                    marks[top.node] = Mark::Done;
                    stack.pop_back();
                    continue;
                }
                // Advanced before the push below, which may move the stack and leave top dangling;
                // child stays valid, as it lies in the node's own storage.
                const std::size_t i = top.next++;
                const Value& child = top.members ? top.members[i].value : top.values[i];
                Frame next{};
                const void* childNode = children(child, next);
                if (!childNode) continue;
                const auto found = marks.find(childNode);
                if (found != marks.end()) {
                    if (found->second == Mark::Open)
                        throw NrbfError("the object graph has a cycle");
                    continue;
                }
                marks[childNode] = Mark::Open;
                stack.push_back(next);
            }
        }
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    // Held by reference, so the options must outlive the Reader; within Read they do.
    const ReadOptions& options_;
    std::size_t depth_ = 0;
    std::size_t nullRunElements_ = 0;
    std::unordered_map<std::int32_t, std::string> libraries_;
    std::unordered_map<std::int32_t, std::shared_ptr<const ClassMeta>> metas_;
    // Owns a share of every object until the Reader goes; after that, nodes the root does not
    // reach are freed.
    std::unordered_map<std::int32_t, Value> objects_;
    std::vector<Fixup> fixups_;
};

}  // namespace

// The catch takes every exception, running out of memory included, since a partly built graph may
// already contain a cycle of shared pointers that would otherwise leak.
Value Read(std::span<const std::uint8_t> bytes, const ReadOptions& options) {
    Reader reader(bytes, options);
    try {
        return reader.Run();
    } catch (...) {
        reader.Discard();
        throw;
    }
}

}  // namespace Quarn::Serialization::Nrbf
