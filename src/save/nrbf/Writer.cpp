/*
 * Turns a value graph into bytes by appending to one growing buffer, breadth first. Run emits the
 * header and queues the root, then Drain takes one node at a time; writing a node's slots emits
 * texts and primitives on the spot and queues nodes met for the first time. One id counter serves
 * objects, texts and libraries alike, and lookup tables recall what already has an id or metadata.
 * A library record has to be out before the record that names it begins. On an exception the
 * partial buffer is lost with the Writer.
 */
#include "save/nrbf/Writer.h"

#include <bit>
#include <cstring>
#include <deque>
#include <limits>
#include <string>
#include <unordered_map>

#include "save/nrbf/Text.h"

namespace Quarn::Serialization::Nrbf {

static_assert(std::endian::native == std::endian::little,
              "the stream is little-endian and is copied as it stands");

namespace {

constexpr std::int32_t kRootId = 1;

class Writer {
public:
    std::vector<std::uint8_t> Run(const Value& root) {
        out_.reserve(512);
        Byte(RecordType::SerializedStreamHeader);
        Int32(kRootId);
        Int32(-1);
        Int32(1);
        Int32(0);
        if (const auto* text = std::get_if<std::string>(&root)) {
            // WriteText draws its id from the counter, so the counter has to stand at the id the
            // header has just named as the root.
            nextId_ = kRootId;
            WriteText(*text);
        } else if (const void* node = Node(root).first) {
            // The root is registered before anything is drained, so a reference back to it from
            // deeper in the graph resolves to id 1 instead of queueing it again.
            ids_.emplace(node, NewId());
            pending_.push_back({root, kRootId});
            Drain();
        } else {
            throw NrbfError("the root of a stream must be a class object, an array or a text");
        }
        Byte(RecordType::MessageEnd);
        return std::move(out_);
    }

private:
    struct Pending {
        Value node;
        std::int32_t id;
    };

    // The class object or array a value holds, with whether it is an array.
    static std::pair<const void*, bool> Node(const Value& value) {
        // A null pointer counts as no node, so Run refuses it as a root and Reference is not
        // reached with one.
        if (const auto* object = std::get_if<ClassPtr>(&value); object && *object)
            return {object->get(), false};
        if (const auto* array = std::get_if<ArrayPtr>(&value); array && *array)
            return {array->get(), true};
        return {nullptr, false};
    }

    std::int32_t NewId() {
        // Stops one short of the largest Int32, since handing that id out would overflow the
        // counter on the increment.
        if (nextId_ == std::numeric_limits<std::int32_t>::max())
            throw NrbfError("too many objects for one stream");
        return nextId_++;
    }

    void Byte(std::uint8_t b) { out_.push_back(b); }
    void Byte(RecordType type) { out_.push_back(static_cast<std::uint8_t>(type)); }
    template <class T>
    void Raw(T value) {
        // Appends the value's own memory, which matches the stream only because of the byte order
        // asserted above. The memcpy matters because the write position has no particular
        // alignment.
        const std::size_t at = out_.size();
        out_.resize(at + sizeof(T));
        std::memcpy(out_.data() + at, &value, sizeof(T));
    }
    void Int32(std::int32_t value) { Raw(value); }

    void String(std::string_view text) {
        if (text.size() > kMaxTextBytes) throw NrbfError("text too long for a stream");
        std::uint8_t prefix[kMaxLengthPrefix];
        // A text of 300 bytes gets the prefix AC 02: the low seven bits, 0x2C, with the
        // continuation bit set, then 300 >> 7 = 2.
        out_.insert(out_.end(), prefix, prefix + PutLengthPrefix(prefix, text.size()));
        out_.insert(out_.end(), text.begin(), text.end());
    }

    void Utf8(char32_t cp) {
        // AppendUtf8 leaves this check to its caller, so surrogates and values above U+10FFFF have
        // to stop here.
        if (!IsScalarValue(cp)) throw NrbfError("a character that is not a Unicode scalar value");
        AppendUtf8(out_, cp);
    }

    void Item(bool v) { Byte(v ? 1 : 0); }
    void Item(Char v) { Utf8(v.value); }
    // A decimal travels as length-prefixed text, not as a fixed-size number, so its form is
    // checked before it goes out.
    void Item(const Decimal& v) {
        if (!IsDecimalText(v.text)) throw NrbfError("a bad decimal \"" + v.text + "\"");
        String(v.text);
    }
    void Item(DateTime v) {
        if (v.kind > 3) throw NrbfError("a DateTime kind above 3");
        if (v.ticks < 0 || v.ticks > 0x3FFFFFFFFFFFFFFFll)
            throw NrbfError("DateTime ticks out of range");
        // The kind takes the top two bits and the ticks the low 62, which is why both were
        // range-checked: kind 1 with 5 ticks gives 0x4000000000000005.
        const auto raw = (static_cast<std::uint64_t>(v.ticks) & 0x3FFFFFFFFFFFFFFFull) |
                         (static_cast<std::uint64_t>(v.kind) << 62);
        Raw(raw);
    }
    void Item(TimeSpan v) { Raw(v.ticks); }
    // Takes the types without an overload of their own, whose memory is already their stream form.
    template <class T>
    void Item(T v) {
        Raw(v);
    }

    // The raw bytes of a primitive value, which must be of the given type.
    void Primitive(const Value& value, PrimitiveType type) {
        // A value with no primitive type compares unequal to every type, so it is refused here
        // too.
        if (PrimitiveOf(value) != type)
            throw NrbfError(std::string("a value that is not a ") +
                            std::string(PrimitiveTypeName(type)));
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // The visitor is compiled for every alternative of Value. Without this test the
                // generic Item would be instantiated for texts and pointers too, and would try to
                // copy their object memory.
                if constexpr (!std::is_same_v<T, Null> && !std::is_same_v<T, std::string> &&
                              !std::is_same_v<T, ClassPtr> && !std::is_same_v<T, ArrayPtr>)
                    Item(v);
            },
            value);
    }

    // Texts are matched by content, not by address, so equal texts in unrelated members share one
    // id and the bytes are written once.
    void WriteText(const std::string& text) {
        const auto found = texts_.find(text);
        if (found != texts_.end()) {
            Byte(RecordType::MemberReference);
            Int32(found->second);
            return;
        }
        const std::int32_t id = NewId();
        texts_.emplace(text, id);
        Byte(RecordType::BinaryObjectString);
        Int32(id);
        String(text);
    }

    // A MemberReference to a class object or array, queued for writing at its first use.
    void Reference(const Value& value) {
        const void* node = Node(value).first;
        auto found = ids_.find(node);
        if (found == ids_.end()) {
            // The id is fixed now although the node's own record comes later. Further references
            // find it in ids_, so a node is queued once and a cycle ends here.
            found = ids_.emplace(node, NewId()).first;
            pending_.push_back({value, found->second});
        }
        Byte(RecordType::MemberReference);
        Int32(found->second);
    }

    // A value in a slot that holds a record: member of a non-primitive type, element of a
    // non-primitive array.
    void ValueRecord(const Value& value) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            WriteText(*text);
        } else if (Node(value).first) {
            Reference(value);
        } else if (const auto type = PrimitiveOf(value)) {
            // The slot declares no primitive type, so the type byte goes ahead of the value for a
            // reader to know how many bytes follow.
            Byte(RecordType::MemberPrimitiveTyped);
            Byte(static_cast<std::uint8_t>(*type));
            Primitive(value, *type);
        } else {
            // Each null takes its own record; runs of nulls are not merged.
            Byte(RecordType::ObjectNull);
        }
    }

    // Returns the library's id, and at first use also emits its record. Call it only between
    // records: in the middle of one, the BinaryLibrary bytes would land among that record's
    // fields.
    std::int32_t Library(const std::string& name) {
        const auto found = libraries_.find(name);
        if (found != libraries_.end()) return found->second;
        const std::int32_t id = NewId();
        libraries_.emplace(name, id);
        Byte(RecordType::BinaryLibrary);
        Int32(id);
        String(name);
        return id;
    }

    void NeedLibrary(const TypeInfo& type) {
        if (type.binaryType == BinaryType::Class) Library(type.libraryName);
    }

    // Writes what a type byte alone leaves open. A Class type must have gone through NeedLibrary
    // first, or the lookup by library name throws; types with nothing to add write nothing.
    void AdditionalInfo(const TypeInfo& type) {
        switch (type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                Byte(static_cast<std::uint8_t>(type.primitiveType));
                break;
            case BinaryType::SystemClass:
                String(type.className);
                break;
            case BinaryType::Class:
                String(type.className);
                Int32(libraries_.at(type.libraryName));
                break;
            default:
                break;
        }
    }

    // An enum can hold a number outside its named values, so both are checked before they are cast
    // to stream bytes. The primitive type is checked just for the kinds that write it.
    static void CheckType(const TypeInfo& type) {
        if ((type.binaryType == BinaryType::Primitive ||
             type.binaryType == BinaryType::PrimitiveArray) &&
            !IsValidPrimitiveType(static_cast<std::uint8_t>(type.primitiveType)))
            throw NrbfError("a bad primitive type");
        if (static_cast<std::uint8_t>(type.binaryType) >
            static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
            throw NrbfError("a bad member type");
    }

    // Identifies a class's metadata, so a later object of the same shape reuses it.
    static std::string MetaKey(const ClassObject& object) {
        std::string key;
        key.reserve(64);
        // Typed and untyped layouts differ in how members are written, so they must not share
        // metadata even when the names agree. The separators further down keep members "ab", "c"
        // apart from "a", "bc".
        key += object.hasMemberTypes ? 'T' : 'U';
        key += object.libraryName ? *object.libraryName : std::string("\x01system");
        key += '\0';
        key += object.className;
        for (const Member& member : object.members) {
            key += '\0';
            key += member.name;
            if (!object.hasMemberTypes) continue;
            key += '\x02';
            key += static_cast<char>(member.type.binaryType);
            key += static_cast<char>(member.type.primitiveType);
            key += member.type.className;
            key += '\x03';
            key += member.type.libraryName;
        }
        return key;
    }

    void WriteClass(const ClassObject& object, std::int32_t id) {
        if (object.members.size() >
            static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            throw NrbfError("too many members");
        std::string key = MetaKey(object);
        const auto known = metas_.find(key);
        if (known != metas_.end()) {
            // Names the earlier object whose record carries the metadata. Only the member values
            // follow, in the same order, because the key covers names, order and types.
            Byte(RecordType::ClassWithId);
            Int32(id);
            Int32(known->second);
        } else {
            std::int32_t libraryId = 0;
            // Every library the record mentions, its own and those of its member types, is emitted
            // before the record's type byte.
            if (object.libraryName) libraryId = Library(*object.libraryName);
            if (object.hasMemberTypes) {
                for (const Member& member : object.members) {
                    CheckType(member.type);
                    NeedLibrary(member.type);
                }
            }
            const bool system = !object.libraryName;
            Byte(object.hasMemberTypes ? (system ? RecordType::SystemClassWithMembersAndTypes
                                                 : RecordType::ClassWithMembersAndTypes)
                                       : (system ? RecordType::SystemClassWithMembers
                                                 : RecordType::ClassWithMembers));
            Int32(id);
            String(object.className);
            Int32(static_cast<std::int32_t>(object.members.size()));
            for (const Member& member : object.members) String(member.name);
            if (object.hasMemberTypes) {
                // All type bytes come first, then all additional info, not pairs: for members A
                // and B the order is type A, type B, info A, info B.
                for (const Member& member : object.members)
                    Byte(static_cast<std::uint8_t>(member.type.binaryType));
                for (const Member& member : object.members) AdditionalInfo(member.type);
            }
            if (!system) Int32(libraryId);
            // Metadata is known by the id of the first object that used it. The key is moved from
            // here and not read again.
            metas_.emplace(std::move(key), id);
        }
        for (const Member& member : object.members) {
            // A declared primitive goes out as bare bytes, since the metadata gives its type.
            // Everything else, including primitives in a class without member types, needs a
            // record of its own.
            if (object.hasMemberTypes && member.type.binaryType == BinaryType::Primitive) {
                try {
                    Primitive(member.value, member.type.primitiveType);
                } catch (const NrbfError& e) {
                    // Primitive does not know whose value it writes, so the class and member names
                    // are added here.
                    throw NrbfError(object.className + "." + member.name + " holds " + e.what());
                }
            } else {
                ValueRecord(member.value);
            }
        }
    }

    // All shape checks run before the first byte of the record, so the header written below agrees
    // with the elements after it.
    void WriteArray(const ArrayObject& array, std::int32_t id) {
        CheckType(array.elementType);
        const bool offset = array.kind == ArrayKind::SingleOffset ||
                            array.kind == ArrayKind::JaggedOffset ||
                            array.kind == ArrayKind::RectangularOffset;
        const bool rectangular =
            array.kind == ArrayKind::Rectangular || array.kind == ArrayKind::RectangularOffset;
        if (static_cast<std::uint8_t>(array.kind) >
            static_cast<std::uint8_t>(ArrayKind::RectangularOffset))
            throw NrbfError("a bad array kind");
        if (array.lengths.empty() || array.lengths.size() > 32 ||
            (!rectangular && array.lengths.size() != 1))
            throw NrbfError("an array with a bad number of dimensions");
        // One lower bound per dimension for the offset kinds, none for the others: a
        // RectangularOffset array of two dimensions needs exactly two.
        if (array.lowerBounds.size() != (offset ? array.lengths.size() : 0))
            throw NrbfError("an array whose lower bounds do not match its kind");
        std::uint64_t count = 1;
        for (const std::int32_t length : array.lengths) {
            if (length < 0) throw NrbfError("an array with a negative length");
            count *= static_cast<std::uint64_t>(length);
            // Checking after each factor keeps the 64-bit product from wrapping, as both factors
            // stay below 2^31. Lengths 50000 and 50000 give 2500000000 and are refused.
            if (count > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                throw NrbfError("an array too large for a stream");
        }
        if (array.IsPrimitive() &&
            PrimitiveTypeOf(array.primitives) != array.elementType.primitiveType)
            throw NrbfError("an array whose elements are not of its element type");
        if (array.Count() != count)
            throw NrbfError("an array whose element count does not match its lengths");

        const BinaryType elementKind = array.elementType.binaryType;
        // The short records have no room for a rank, bounds or a class name, so they serve only
        // Single arrays of these three element kinds. All others take the general form.
        if (array.kind == ArrayKind::Single &&
            (elementKind == BinaryType::Primitive || elementKind == BinaryType::String ||
             elementKind == BinaryType::Object)) {
            Byte(elementKind == BinaryType::Primitive ? RecordType::ArraySinglePrimitive
                 : elementKind == BinaryType::String  ? RecordType::ArraySingleString
                                                      : RecordType::ArraySingleObject);
            Int32(id);
            Int32(array.lengths[0]);
            if (elementKind == BinaryType::Primitive)
                Byte(static_cast<std::uint8_t>(array.elementType.primitiveType));
        } else {
            NeedLibrary(array.elementType);
            Byte(RecordType::BinaryArray);
            Int32(id);
            Byte(static_cast<std::uint8_t>(array.kind));
            Int32(static_cast<std::int32_t>(array.lengths.size()));
            // All lengths precede all lower bounds; the second loop writes nothing for kinds
            // without an offset.
            for (const std::int32_t length : array.lengths) Int32(length);
            for (const std::int32_t bound : array.lowerBounds) Int32(bound);
            Byte(static_cast<std::uint8_t>(elementKind));
            AdditionalInfo(array.elementType);
        }

        if (array.IsPrimitive()) {
            std::visit(
                [&](const auto& items) {
                    using T = typename std::decay_t<decltype(items)>::value_type;
                    // Numbers are copied as one block: three Int32 values add 12 bytes. Bool is
                    // left out because std::vector<bool> packs its bits and has no data().
                    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
                        const std::size_t at = out_.size();
                        out_.resize(at + items.size() * sizeof(T));
                        // An empty vector may return a null data pointer, which memcpy must not be
                        // given even for zero bytes.
                        if (!items.empty())
                            std::memcpy(out_.data() + at, items.data(), items.size() * sizeof(T));
                    } else {
                        // The cast turns the proxy that std::vector<bool> yields into a real bool,
                        // so the one-byte overload is chosen.
                        for (const auto& item : items) Item(static_cast<T>(item));
                    }
                },
                array.primitives);
        } else {
            for (const Value& element : array.elements) ValueRecord(element);
        }
    }

    // First in, first out: if the root refers to A and B, and A to C, the order is root, A, B, C.
    // The queue replaces recursion, so a deep graph does not deepen the call stack.
    void Drain() {
        while (!pending_.empty()) {
            // Moved out before the pop destroys the queue's entry, as the node is still needed
            // while it is written and may queue more.
            const Pending next = std::move(pending_.front());
            pending_.pop_front();
            if (const auto* object = std::get_if<ClassPtr>(&next.node))
                WriteClass(**object, next.id);
            else
                WriteArray(*std::get<ArrayPtr>(next.node), next.id);
        }
    }

    std::vector<std::uint8_t> out_;
    std::int32_t nextId_ = kRootId;
    // Keyed by address, so two equal but separate objects are written twice, while a shared one is
    // written once.
    std::unordered_map<const void*, std::int32_t> ids_;
    std::unordered_map<std::string, std::int32_t> texts_;
    std::unordered_map<std::string, std::int32_t> libraries_;
    std::unordered_map<std::string, std::int32_t> metas_;
    std::deque<Pending> pending_;
};

}  // namespace

// A new Writer for each call starts with empty tables and the counter at the root id; Run moves
// its buffer out and cannot be used twice.
std::vector<std::uint8_t> Write(const Value& root) {
    return Writer().Run(root);
}

}  // namespace Quarn::Serialization::Nrbf
