#include "save/FlatStream.h"

#include <array>
#include <bit>
#include <cstring>
#include <limits>

#include "save/nrbf/Model.h"
#include "save/nrbf/Text.h"

namespace Quarn::Serialization::Generic::FlatStream {

static_assert(std::endian::native == std::endian::little, "streams are little-endian");
static_assert(sizeof(Engine::Detail::BoolSlot) == 1 && sizeof(bool) == 1,
              "bool arrays are copied as bytes");

namespace {

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;

using Nrbf::BinaryType;
using Nrbf::PrimitiveType;
using Nrbf::RecordType;

// The stream's texts, as the codec reads and writes them.
using Nrbf::IsAscii;
using Nrbf::kMaxLengthPrefix;
using Nrbf::kMaxTextBytes;
using Nrbf::LengthPrefix;
using Nrbf::PutLengthPrefix;
using Nrbf::ReadLengthPrefix;

// No primitive type: a kind the direct path leaves to the generic codec.
constexpr auto kNoPrimitive = PrimitiveType{0};

// The primitive type of a scalar kind the direct path handles, or kNoPrimitive.
template <class T>
constexpr PrimitiveType CodeOf() {
    if constexpr (std::is_same_v<T, bool>)
        return PrimitiveType::Boolean;
    else if constexpr (std::is_same_v<T, std::uint8_t>)
        return PrimitiveType::Byte;
    else if constexpr (std::is_same_v<T, double>)
        return PrimitiveType::Double;
    else if constexpr (std::is_same_v<T, std::int16_t>)
        return PrimitiveType::Int16;
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return PrimitiveType::Int32;
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return PrimitiveType::Int64;
    else if constexpr (std::is_same_v<T, std::int8_t>)
        return PrimitiveType::SByte;
    else if constexpr (std::is_same_v<T, float>)
        return PrimitiveType::Single;
    else if constexpr (std::is_same_v<T, std::uint16_t>)
        return PrimitiveType::UInt16;
    else if constexpr (std::is_same_v<T, std::uint32_t>)
        return PrimitiveType::UInt32;
    else if constexpr (std::is_same_v<T, std::uint64_t>)
        return PrimitiveType::UInt64;
    else
        return kNoPrimitive;
}

template <class T>
struct ArrayElement {
    using type = void;
};
template <class T>
struct ArrayElement<Array<T>> {
    using type = T;
};

// Writes into a buffer sized beforehand to the most the record can take.
class Out {
public:
    explicit Out(std::vector<std::uint8_t>& out, std::size_t capacity) : out_(out) {
        out_.resize(capacity);
        p_ = out_.data();
    }
    ~Out() { out_.resize(static_cast<std::size_t>(p_ - out_.data())); }
    void Byte(std::uint8_t b) { *p_++ = b; }
    template <class E>
    requires std::is_enum_v<E>
    void Byte(E e) { *p_++ = static_cast<std::uint8_t>(e); }
    template <class T>
    void Raw(T v) {
        std::memcpy(p_, &v, sizeof(T));
        p_ += sizeof(T);
    }
    void Bytes(const void* p, std::size_t n) {
        if (n) std::memcpy(p_, p, n);
        p_ += n;
    }
    void Text(std::string_view s) {
        p_ += PutLengthPrefix(p_, s.size());
        if (s.size() > kShortText) return Bytes(s.data(), s.size());
        // Member names are short: copied in place, without a library call for each.
        std::uint8_t* p = p_;
        for (const char c : s) *p++ = static_cast<std::uint8_t>(c);
        p_ = p;
    }

private:
    static constexpr std::size_t kShortText = 16;
    std::vector<std::uint8_t>& out_;
    std::uint8_t* p_;
};

// Bytes of a length-prefixed text at most.
constexpr std::size_t TextSize(std::size_t n) {
    return kMaxLengthPrefix + n;
}

// The member type the direct path writes for a kind of value: binary type and primitive code.
struct MemberType {
    bool flat = false;
    BinaryType binary = BinaryType::Object;
    PrimitiveType code = kNoPrimitive;
};

template <class X>
constexpr MemberType MemberTypeOf() {
    using E = typename ArrayElement<X>::type;
    if constexpr (std::is_same_v<X, std::monostate>) {
        return {true, BinaryType::Object, kNoPrimitive};
    } else if constexpr (std::is_same_v<X, std::string>) {
        return {true, BinaryType::String, kNoPrimitive};
    } else if constexpr (CodeOf<X>() != kNoPrimitive) {
        return {true, BinaryType::Primitive, CodeOf<X>()};
    } else if constexpr (!std::is_void_v<E>) {
        if constexpr (CodeOf<E>() != kNoPrimitive)
            return {true, BinaryType::PrimitiveArray, CodeOf<E>()};
    }
    return {};
}

template <std::size_t... I>
constexpr std::array<MemberType, sizeof...(I)> MemberTypes(std::index_sequence<I...>) {
    return {MemberTypeOf<std::variant_alternative_t<I, Value>>()...};
}

// By the value's index, so that typing a member takes no call through the variant.
constexpr auto kMemberTypes = MemberTypes(std::make_index_sequence<std::variant_size_v<Value>>{});

// The member type of a flat value; false when not flat. An absent array is written as null.
bool TypeOf(const Value& v, BinaryType& binary, PrimitiveType& code) {
    const MemberType type = kMemberTypes[v.index()];
    binary = type.binary;
    code = type.code;
    if (binary == BinaryType::PrimitiveArray) {
        const bool isNull = std::visit(
            [](const auto& x) {
                if constexpr (requires { x.IsNull(); })
                    return x.IsNull();
                else
                    return false;
            },
            v);
        if (isNull) binary = BinaryType::Object;
    }
    return type.flat;
}

// A primitive array's elements as the stream holds them: their count and their bytes
// (little-endian; a bool slot is one byte holding 0 or 1). Nothing for any other value.
struct Elements {
    std::size_t count = 0;
    const void* data = nullptr;
    std::size_t bytes = 0;
};

Elements ElementsOf(const Value& v) {
    return std::visit(
        [](const auto& x) -> Elements {
            using E = typename ArrayElement<std::decay_t<decltype(x)>>::type;
            if constexpr (!std::is_void_v<E>) {
                if constexpr (CodeOf<E>() != kNoPrimitive) {
                    if (x.IsNull()) return {};
                    const auto& items = x.Items();
                    return {items.size(), items.data(), items.size() * sizeof(items[0])};
                }
            }
            return {};
        },
        v);
}

template <class T>
void WriteScalar(Out& o, const Value& v) {
    o.Raw(std::get<T>(v));
}

// A primitive member's value, by its primitive type.
void WritePrimitive(Out& o, PrimitiveType code, const Value& v) {
    switch (code) {
        case PrimitiveType::Boolean:
            o.Byte(std::get<bool>(v) ? 1 : 0);
            return;
        case PrimitiveType::Byte:
            return WriteScalar<std::uint8_t>(o, v);
        case PrimitiveType::Double:
            return WriteScalar<double>(o, v);
        case PrimitiveType::Int16:
            return WriteScalar<std::int16_t>(o, v);
        case PrimitiveType::Int32:
            return WriteScalar<std::int32_t>(o, v);
        case PrimitiveType::Int64:
            return WriteScalar<std::int64_t>(o, v);
        case PrimitiveType::SByte:
            return WriteScalar<std::int8_t>(o, v);
        case PrimitiveType::Single:
            return WriteScalar<float>(o, v);
        case PrimitiveType::UInt16:
            return WriteScalar<std::uint16_t>(o, v);
        case PrimitiveType::UInt32:
            return WriteScalar<std::uint32_t>(o, v);
        case PrimitiveType::UInt64:
            return WriteScalar<std::uint64_t>(o, v);
        default:
            return;
    }
}

}  // namespace

bool Write(const ValueList& info, std::string_view libraryName, std::vector<std::uint8_t>& out) {
    // A span of its own: a byte written to the output may alias anything, and the list's
    // vector would be loaded again after each one.
    const std::span<const Entry> entries(info.Entries());
    BinaryType binary[64];
    PrimitiveType code[64];
    if (entries.size() > 64 || info.Failed()) return false;
    if (libraryName.size() > kMaxTextBytes || info.ClassName().size() > kMaxTextBytes) return false;
    std::size_t capacity =
        17 + 5 + TextSize(libraryName.size()) + 9 + TextSize(info.ClassName().size()) + 4 + 1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        code[i] = kNoPrimitive;
        const Entry& e = entries[i];
        if (!TypeOf(e.value, binary[i], code[i])) return false;
        if (e.name.size() > kMaxTextBytes) return false;
        capacity += TextSize(e.name.size()) + 2 + 9;
        if (const auto* s = std::get_if<std::string>(&e.value)) {
            if (s->size() > kMaxTextBytes || !IsValidUtf8(*s)) return false;
            capacity += 5 + TextSize(s->size());
        } else if (binary[i] == BinaryType::PrimitiveArray) {
            const Elements elements = ElementsOf(e.value);
            if (elements.count > kMaxTextBytes) return false;
            capacity += 10 + elements.bytes;
        }
    }
    {
        Out o(out, capacity);
        o.Byte(RecordType::SerializedStreamHeader);
        o.Raw(kRootId);
        o.Raw(std::int32_t{-1});
        o.Raw(std::int32_t{1});
        o.Raw(std::int32_t{0});
        o.Byte(RecordType::BinaryLibrary);
        o.Raw(kLibraryId);
        o.Text(libraryName);
        o.Byte(RecordType::ClassWithMembersAndTypes);
        o.Raw(kRootId);
        o.Text(info.ClassName());
        o.Raw(static_cast<std::int32_t>(entries.size()));
        for (const Entry& e : entries) o.Text(e.name);
        for (std::size_t i = 0; i < entries.size(); ++i) o.Byte(binary[i]);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (binary[i] == BinaryType::Primitive || binary[i] == BinaryType::PrimitiveArray)
                o.Byte(code[i]);
        }
        o.Raw(kLibraryId);

        // Texts are written in place at their first use and referenced afterwards; arrays follow
        // the class record. Ids are given in member order.
        std::int32_t nextId = kLibraryId + 1;
        const std::string* texts[64];
        std::int32_t textIds[64];
        std::size_t textCount = 0;
        std::size_t arrays[64];
        std::int32_t arrayIds[64];
        std::size_t arrayCount = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Value& v = entries[i].value;
            if (binary[i] == BinaryType::Object) {
                o.Byte(RecordType::ObjectNull);
            } else if (binary[i] == BinaryType::String) {
                const std::string& s = std::get<std::string>(v);
                std::size_t k = 0;
                while (k < textCount && *texts[k] != s) ++k;
                if (k < textCount) {
                    o.Byte(RecordType::MemberReference);
                    o.Raw(textIds[k]);
                    continue;
                }
                texts[textCount] = &s;
                textIds[textCount++] = nextId;
                o.Byte(RecordType::BinaryObjectString);
                o.Raw(nextId++);
                o.Text(s);
            } else if (binary[i] == BinaryType::PrimitiveArray) {
                arrays[arrayCount] = i;
                arrayIds[arrayCount++] = nextId;
                o.Byte(RecordType::MemberReference);
                o.Raw(nextId++);
            } else {
                WritePrimitive(o, code[i], v);
            }
        }
        for (std::size_t a = 0; a < arrayCount; ++a) {
            const std::size_t i = arrays[a];
            o.Byte(RecordType::ArraySinglePrimitive);
            o.Raw(arrayIds[a]);
            const Elements elements = ElementsOf(entries[i].value);
            o.Raw(static_cast<std::int32_t>(elements.count));
            o.Byte(code[i]);
            o.Bytes(elements.data, elements.bytes);
        }
        o.Byte(RecordType::MessageEnd);
    }
    return true;
}

namespace {

class In {
public:
    explicit In(std::span<const std::uint8_t> d) : d_(d) {}
    bool Byte(std::uint8_t& b) {
        if (pos_ >= d_.size()) return false;
        b = d_[pos_++];
        return true;
    }
    template <class T>
    bool Raw(T& v) {
        if (d_.size() - pos_ < sizeof(T)) return false;
        std::memcpy(&v, d_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return true;
    }
    template <class E>
    requires std::is_enum_v<E>
    bool Expect(E want) {
        std::uint8_t b;
        return Byte(b) && b == static_cast<std::uint8_t>(want);
    }
    bool ExpectInt(std::int32_t want) {
        std::int32_t v;
        return Raw(v) && v == want;
    }
    // A length-prefixed UTF-8 text, seen where it stands in the stream.
    bool Text(std::string_view& s) { return Bytes(s) && IsValidUtf8(s); }
    // A length-prefixed run of bytes, not yet checked as a text.
    bool Bytes(std::string_view& s) {
        std::uint32_t n = 0;
        if (ReadLengthPrefix(d_.data(), d_.size(), pos_, n) != LengthPrefix::Ok ||
            d_.size() - pos_ < n)
            return false;
        s = std::string_view(reinterpret_cast<const char*>(d_.data() + pos_), n);
        pos_ += n;
        return true;
    }
    std::size_t Remaining() const { return d_.size() - pos_; }
    const std::uint8_t* Here() const { return d_.data() + pos_; }
    void Skip(std::size_t n) { pos_ += n; }

private:
    std::span<const std::uint8_t> d_;
    std::size_t pos_ = 0;
};

template <class T>
bool ReadScalar(In& in, Value& v) {
    T x;
    if (!in.Raw(x)) return false;
    v = x;
    return true;
}

bool ReadPrimitive(In& in, PrimitiveType code, Value& v) {
    switch (code) {
        case PrimitiveType::Boolean: {
            std::uint8_t b;
            if (!in.Byte(b) || b > 1) return false;
            v = b == 1;
            return true;
        }
        case PrimitiveType::Byte:
            return ReadScalar<std::uint8_t>(in, v);
        case PrimitiveType::Double:
            return ReadScalar<double>(in, v);
        case PrimitiveType::Int16:
            return ReadScalar<std::int16_t>(in, v);
        case PrimitiveType::Int32:
            return ReadScalar<std::int32_t>(in, v);
        case PrimitiveType::Int64:
            return ReadScalar<std::int64_t>(in, v);
        case PrimitiveType::SByte:
            return ReadScalar<std::int8_t>(in, v);
        case PrimitiveType::Single:
            return ReadScalar<float>(in, v);
        case PrimitiveType::UInt16:
            return ReadScalar<std::uint16_t>(in, v);
        case PrimitiveType::UInt32:
            return ReadScalar<std::uint32_t>(in, v);
        case PrimitiveType::UInt64:
            return ReadScalar<std::uint64_t>(in, v);
        default:
            return false;
    }
}

// True when every byte is 0 or 1, looked at eight bytes at a time.
bool AllBools(const std::uint8_t* p, std::size_t n) {
    std::uint64_t others = 0;  // every bit but the lowest of each byte
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        others |= word & 0xFEFEFEFEFEFEFEFEull;
    }
    for (; i < n; ++i) others |= p[i] & 0xFEu;
    return others == 0;
}

template <class T>
bool ReadArray(In& in, std::int32_t length, Value& v) {
    const auto n = static_cast<std::size_t>(length);
    const std::size_t size = std::is_same_v<T, bool> ? 1 : sizeof(T);
    if (in.Remaining() / size < n) return false;
    if constexpr (std::is_same_v<T, bool>) {
        const std::uint8_t* p = in.Here();
        if (!AllBools(p, n)) return false;
        std::vector<Engine::Detail::BoolSlot> items(n);
        if (n) std::memcpy(items.data(), p, n);
        v = Array<bool>(std::move(items));
    } else {
        std::vector<T> items(n);
        if (n) std::memcpy(items.data(), in.Here(), n * sizeof(T));
        v = Array<T>(std::move(items));
    }
    in.Skip(n * size);
    return true;
}

bool ReadArrayOf(In& in, PrimitiveType code, std::int32_t length, Value& v) {
    switch (code) {
        case PrimitiveType::Boolean:
            return ReadArray<bool>(in, length, v);
        case PrimitiveType::Byte:
            return ReadArray<std::uint8_t>(in, length, v);
        case PrimitiveType::Double:
            return ReadArray<double>(in, length, v);
        case PrimitiveType::Int16:
            return ReadArray<std::int16_t>(in, length, v);
        case PrimitiveType::Int32:
            return ReadArray<std::int32_t>(in, length, v);
        case PrimitiveType::Int64:
            return ReadArray<std::int64_t>(in, length, v);
        case PrimitiveType::SByte:
            return ReadArray<std::int8_t>(in, length, v);
        case PrimitiveType::Single:
            return ReadArray<float>(in, length, v);
        case PrimitiveType::UInt16:
            return ReadArray<std::uint16_t>(in, length, v);
        case PrimitiveType::UInt32:
            return ReadArray<std::uint32_t>(in, length, v);
        case PrimitiveType::UInt64:
            return ReadArray<std::uint64_t>(in, length, v);
        default:
            return false;
    }
}

// What the member table says beyond the list's class name and entry names.
struct Table {
    std::int32_t libraryId = 0;
    BinaryType binary[64];
    PrimitiveType code[64];
};

// The member table, from the library record to the end of the class record's member types,
// read into the list (its class name and its entries, named, without values).
bool ReadTable(In& in, ValueList& out, Table& table) {
    std::string_view text;
    if (!in.Expect(RecordType::BinaryLibrary) || !in.Raw(table.libraryId) ||
        table.libraryId == kRootId || !in.Text(text)) {
        return false;
    }
    if (!in.Expect(RecordType::ClassWithMembersAndTypes) || !in.ExpectInt(kRootId)) return false;
    std::int32_t count = 0;
    if (!in.Text(text) || !in.Raw(count) || count < 0 || count > 64) return false;

    out.SetClassName(text);
    auto& entries = out.Entries();
    entries.resize(static_cast<std::size_t>(count));
    // The names stand one after another: the list keeps one copy of that stretch of the stream
    // and its entries are named from the copy.
    const auto* namesBegin = reinterpret_cast<const char*>(in.Here());
    for (auto& e : entries) {
        if (!in.Bytes(e.name)) return false;
    }
    const auto* namesEnd = reinterpret_cast<const char*>(in.Here());
    const std::string_view names(namesBegin, static_cast<std::size_t>(namesEnd - namesBegin));
    // A stretch that is all ASCII (short names and their lengths) holds only valid names.
    if (!IsAscii(names)) {
        for (const auto& e : entries) {
            if (!IsValidUtf8(e.name)) return false;
        }
    }
    const std::string_view kept = out.KeepText(names);
    for (auto& e : entries) {
        e.name = kept.substr(static_cast<std::size_t>(e.name.data() - namesBegin), e.name.size());
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        for (std::size_t k = 0; k < i; ++k) {
            if (SameName(entries[k].name, entries[i].name)) return false;
        }
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::uint8_t binary;
        if (!in.Byte(binary)) return false;
        table.binary[i] = static_cast<BinaryType>(binary);
        switch (table.binary[i]) {
            case BinaryType::Primitive:
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::PrimitiveArray:
                break;
            default:
                return false;
        }
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        table.code[i] = kNoPrimitive;
        const BinaryType binary = table.binary[i];
        std::uint8_t code;
        if (binary == BinaryType::Primitive || binary == BinaryType::PrimitiveArray) {
            // Checked here, as the codec does, even for an array member that turns out null.
            if (!in.Byte(code) || !Nrbf::IsValidPrimitiveType(code)) return false;
            table.code[i] = static_cast<PrimitiveType>(code);
        }
    }
    return in.ExpectInt(table.libraryId);
}

// Every stream of a record carries the same member table, and the game reads the same few
// records again and again. The thread keeps the last table it accepted, as bytes and as read:
// a stream with those same bytes there holds that same table, already checked.
struct LastTable {
    static constexpr std::size_t kMaxBytes = 1024;  // a record's table is far smaller
    std::vector<std::uint8_t> bytes;
    ValueList list;
    Table table;
};

}  // namespace

bool Read(std::span<const std::uint8_t> data, ValueList& out) {
    In in(data);
    if (!in.Expect(RecordType::SerializedStreamHeader) || !in.ExpectInt(kRootId) ||
        !in.ExpectInt(-1) || !in.ExpectInt(1) || !in.ExpectInt(0)) {
        return false;
    }
    // Read straight into the caller's list: on failure the caller drops it.
    thread_local LastTable last;
    Table read;
    const Table* table = &read;
    const std::size_t known = last.bytes.size();
    if (known && in.Remaining() >= known && std::memcmp(in.Here(), last.bytes.data(), known) == 0) {
        out = last.list;
        in.Skip(known);
        table = &last.table;
    } else {
        const std::uint8_t* begin = in.Here();
        if (!ReadTable(in, out, read)) return false;
        const auto size = static_cast<std::size_t>(in.Here() - begin);
        if (size <= LastTable::kMaxBytes) {
            last.bytes.assign(begin, in.Here());
            last.list = out;
            last.table = read;
        }
    }
    const auto& binary = table->binary;
    const auto& code = table->code;
    const std::int32_t libraryId = table->libraryId;
    const std::span<Entry> entries(out.Entries());  // not loaded again after each value
    std::string_view text;

    // Every id in the stream, to refuse a repeated one as the codec does.
    std::int32_t ids[130];
    ids[0] = kRootId;
    ids[1] = libraryId;
    std::size_t idCount = 2;
    auto newId = [&](std::int32_t id) {
        if (id <= 0) return false;
        for (std::size_t k = 0; k < idCount; ++k) {
            if (ids[k] == id) return false;
        }
        ids[idCount++] = id;
        return true;
    };
    std::size_t pending[64];
    std::int32_t pendingIds[64];
    std::size_t pendingCount = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Value& v = entries[i].value;
        if (binary[i] == BinaryType::Primitive) {
            if (!ReadPrimitive(in, code[i], v)) return false;
            continue;
        }
        std::uint8_t byte;
        if (!in.Byte(byte)) return false;
        const auto record = static_cast<RecordType>(byte);
        if (record == RecordType::ObjectNull) {
            v = std::monostate{};
        } else if (binary[i] == BinaryType::String && record == RecordType::BinaryObjectString) {
            std::int32_t id;
            if (!in.Raw(id) || !newId(id) || !in.Text(text)) return false;
            v.emplace<std::string>(text);
        } else if (binary[i] == BinaryType::PrimitiveArray &&
                   record == RecordType::MemberReference) {
            std::int32_t id;
            if (!in.Raw(id) || id <= 0) return false;
            for (std::size_t k = 0; k < pendingCount; ++k) {
                if (pendingIds[k] == id) return false;  // one array shared by two members
            }
            pending[pendingCount] = i;
            pendingIds[pendingCount++] = id;
        } else {
            return false;
        }
    }
    for (std::size_t a = 0; a < pendingCount; ++a) {
        const std::size_t i = pending[a];
        std::int32_t id, length;
        if (!in.Expect(RecordType::ArraySinglePrimitive) || !in.Raw(id) || id != pendingIds[a] ||
            !newId(id))
            return false;
        if (!in.Raw(length) || length < 0 || !in.Expect(code[i])) return false;
        if (!ReadArrayOf(in, code[i], length, entries[i].value)) return false;
    }
    return in.Expect(RecordType::MessageEnd) && in.Remaining() == 0;
}

}  // namespace Quarn::Serialization::Generic::FlatStream
