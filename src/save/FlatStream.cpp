#include "save/FlatStream.h"

#include <array>
#include <bit>
#include <cstring>
#include <limits>

namespace Quarn::Serialization::Generic::FlatStream {

static_assert(std::endian::native == std::endian::little, "streams are little-endian");
static_assert(sizeof(Engine::Detail::BoolSlot) == 1 && sizeof(bool) == 1,
              "bool arrays are copied as bytes");

namespace {

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;

enum : std::uint8_t {
    kHeader = 0,
    kClassWithMembersAndTypes = 5,
    kObjectString = 6,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kBinaryLibrary = 12,
    kArraySinglePrimitive = 15,
};
enum : std::uint8_t { kPrimitive = 0, kString = 1, kObject = 2, kPrimitiveArray = 7 };

// The primitive type code of a scalar kind the direct path handles, or 0.
template <class T>
constexpr std::uint8_t CodeOf() {
    if constexpr (std::is_same_v<T, bool>)
        return 1;
    else if constexpr (std::is_same_v<T, std::uint8_t>)
        return 2;
    else if constexpr (std::is_same_v<T, double>)
        return 6;
    else if constexpr (std::is_same_v<T, std::int16_t>)
        return 7;
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return 8;
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return 9;
    else if constexpr (std::is_same_v<T, std::int8_t>)
        return 10;
    else if constexpr (std::is_same_v<T, float>)
        return 11;
    else if constexpr (std::is_same_v<T, std::uint16_t>)
        return 14;
    else if constexpr (std::is_same_v<T, std::uint32_t>)
        return 15;
    else if constexpr (std::is_same_v<T, std::uint64_t>)
        return 16;
    else
        return 0;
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
        auto n = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            if (n) b |= 0x80;
            Byte(b);
        } while (n);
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
    return 5 + n;
}

// The member type the direct path writes for a kind of value: binary type and primitive code.
struct MemberType {
    bool flat = false;
    std::uint8_t binary = 0;
    std::uint8_t code = 0;
};

template <class X>
constexpr MemberType MemberTypeOf() {
    using E = typename ArrayElement<X>::type;
    if constexpr (std::is_same_v<X, std::monostate>) {
        return {true, kObject, 0};
    } else if constexpr (std::is_same_v<X, std::string>) {
        return {true, kString, 0};
    } else if constexpr (CodeOf<X>() != 0) {
        return {true, kPrimitive, CodeOf<X>()};
    } else if constexpr (!std::is_void_v<E>) {
        if constexpr (CodeOf<E>() != 0) return {true, kPrimitiveArray, CodeOf<E>()};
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
bool TypeOf(const Value& v, std::uint8_t& binary, std::uint8_t& code) {
    const MemberType type = kMemberTypes[v.index()];
    binary = type.binary;
    code = type.code;
    if (binary == kPrimitiveArray) {
        const bool isNull = std::visit(
            [](const auto& x) {
                if constexpr (requires { x.IsNull(); })
                    return x.IsNull();
                else
                    return false;
            },
            v);
        if (isNull) binary = kObject;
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
                if constexpr (CodeOf<E>() != 0) {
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

// A primitive member's value, by its primitive code.
void WritePrimitive(Out& o, std::uint8_t code, const Value& v) {
    switch (code) {
        case 1:
            o.Byte(std::get<bool>(v) ? 1 : 0);
            return;
        case 2:
            return WriteScalar<std::uint8_t>(o, v);
        case 6:
            return WriteScalar<double>(o, v);
        case 7:
            return WriteScalar<std::int16_t>(o, v);
        case 8:
            return WriteScalar<std::int32_t>(o, v);
        case 9:
            return WriteScalar<std::int64_t>(o, v);
        case 10:
            return WriteScalar<std::int8_t>(o, v);
        case 11:
            return WriteScalar<float>(o, v);
        case 14:
            return WriteScalar<std::uint16_t>(o, v);
        case 15:
            return WriteScalar<std::uint32_t>(o, v);
        case 16:
            return WriteScalar<std::uint64_t>(o, v);
    }
}

// The length of the ASCII run the text starts with, found eight bytes at a time.
std::size_t AsciiPrefix(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i + 8 <= n) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080ull) break;
        i += 8;
    }
    while (i < n && p[i] < 0x80) ++i;
    return i;
}

bool IsAscii(std::string_view text) {
    return AsciiPrefix(text) == text.size();
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = AsciiPrefix(text);
    while (i < n) {
        const unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        std::uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else
            return false;
        if (n - i < len) return false;
        for (std::size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += len;
    }
    return true;
}

bool Write(const ValueList& info, std::string_view libraryName, std::vector<std::uint8_t>& out) {
    // A span of its own: a byte written to the output may alias anything, and the list's
    // vector would be loaded again after each one.
    const std::span<const Entry> entries(info.Entries());
    std::uint8_t binary[64], code[64];
    if (entries.size() > 64 || info.Failed()) return false;
    constexpr std::size_t kMaxText =
        static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    if (libraryName.size() > kMaxText || info.ClassName().size() > kMaxText) return false;
    std::size_t capacity =
        17 + 5 + TextSize(libraryName.size()) + 9 + TextSize(info.ClassName().size()) + 4 + 1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        code[i] = 0;
        const Entry& e = entries[i];
        if (!TypeOf(e.value, binary[i], code[i])) return false;
        if (e.name.size() > kMaxText) return false;
        capacity += TextSize(e.name.size()) + 2 + 9;
        if (const auto* s = std::get_if<std::string>(&e.value)) {
            if (s->size() > kMaxText || !IsValidUtf8(*s)) return false;
            capacity += 5 + TextSize(s->size());
        } else if (binary[i] == kPrimitiveArray) {
            const Elements elements = ElementsOf(e.value);
            if (elements.count > kMaxText) return false;
            capacity += 10 + elements.bytes;
        }
    }
    {
        Out o(out, capacity);
        o.Byte(kHeader);
        o.Raw(kRootId);
        o.Raw(std::int32_t{-1});
        o.Raw(std::int32_t{1});
        o.Raw(std::int32_t{0});
        o.Byte(kBinaryLibrary);
        o.Raw(kLibraryId);
        o.Text(libraryName);
        o.Byte(kClassWithMembersAndTypes);
        o.Raw(kRootId);
        o.Text(info.ClassName());
        o.Raw(static_cast<std::int32_t>(entries.size()));
        for (const Entry& e : entries) o.Text(e.name);
        for (std::size_t i = 0; i < entries.size(); ++i) o.Byte(binary[i]);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (binary[i] == kPrimitive || binary[i] == kPrimitiveArray) o.Byte(code[i]);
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
            if (binary[i] == kObject) {
                o.Byte(kObjectNull);
            } else if (binary[i] == kString) {
                const std::string& s = std::get<std::string>(v);
                std::size_t k = 0;
                while (k < textCount && *texts[k] != s) ++k;
                if (k < textCount) {
                    o.Byte(kMemberReference);
                    o.Raw(textIds[k]);
                    continue;
                }
                texts[textCount] = &s;
                textIds[textCount++] = nextId;
                o.Byte(kObjectString);
                o.Raw(nextId++);
                o.Text(s);
            } else if (binary[i] == kPrimitiveArray) {
                arrays[arrayCount] = i;
                arrayIds[arrayCount++] = nextId;
                o.Byte(kMemberReference);
                o.Raw(nextId++);
            } else {
                WritePrimitive(o, code[i], v);
            }
        }
        for (std::size_t a = 0; a < arrayCount; ++a) {
            const std::size_t i = arrays[a];
            o.Byte(kArraySinglePrimitive);
            o.Raw(arrayIds[a]);
            const Elements elements = ElementsOf(entries[i].value);
            o.Raw(static_cast<std::int32_t>(elements.count));
            o.Byte(code[i]);
            o.Bytes(elements.data, elements.bytes);
        }
        o.Byte(kMessageEnd);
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
    bool Expect(std::uint8_t want) {
        std::uint8_t b;
        return Byte(b) && b == want;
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
        for (int shift = 0;; shift += 7) {
            std::uint8_t b;
            if (!Byte(b)) return false;
            if (shift == 28 && b > 0x07) return false;
            n |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
            if (shift == 28) return false;
        }
        if (n > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()) ||
            d_.size() - pos_ < n) {
            return false;
        }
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

bool ReadPrimitive(In& in, std::uint8_t code, Value& v) {
    switch (code) {
        case 1: {
            std::uint8_t b;
            if (!in.Byte(b) || b > 1) return false;
            v = b == 1;
            return true;
        }
        case 2:
            return ReadScalar<std::uint8_t>(in, v);
        case 6:
            return ReadScalar<double>(in, v);
        case 7:
            return ReadScalar<std::int16_t>(in, v);
        case 8:
            return ReadScalar<std::int32_t>(in, v);
        case 9:
            return ReadScalar<std::int64_t>(in, v);
        case 10:
            return ReadScalar<std::int8_t>(in, v);
        case 11:
            return ReadScalar<float>(in, v);
        case 14:
            return ReadScalar<std::uint16_t>(in, v);
        case 15:
            return ReadScalar<std::uint32_t>(in, v);
        case 16:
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

bool ReadArrayOf(In& in, std::uint8_t code, std::int32_t length, Value& v) {
    switch (code) {
        case 1:
            return ReadArray<bool>(in, length, v);
        case 2:
            return ReadArray<std::uint8_t>(in, length, v);
        case 6:
            return ReadArray<double>(in, length, v);
        case 7:
            return ReadArray<std::int16_t>(in, length, v);
        case 8:
            return ReadArray<std::int32_t>(in, length, v);
        case 9:
            return ReadArray<std::int64_t>(in, length, v);
        case 10:
            return ReadArray<std::int8_t>(in, length, v);
        case 11:
            return ReadArray<float>(in, length, v);
        case 14:
            return ReadArray<std::uint16_t>(in, length, v);
        case 15:
            return ReadArray<std::uint32_t>(in, length, v);
        case 16:
            return ReadArray<std::uint64_t>(in, length, v);
        default:
            return false;
    }
}

// What the member table says beyond the list's class name and entry names.
struct Table {
    std::int32_t libraryId = 0;
    std::uint8_t binary[64];
    std::uint8_t code[64];
};

// The member table, from the library record to the end of the class record's member types,
// read into the list (its class name and its entries, named, without values).
bool ReadTable(In& in, ValueList& out, Table& table) {
    std::string_view text;
    if (!in.Expect(kBinaryLibrary) || !in.Raw(table.libraryId) || table.libraryId == kRootId ||
        !in.Text(text)) {
        return false;
    }
    if (!in.Expect(kClassWithMembersAndTypes) || !in.ExpectInt(kRootId)) return false;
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
        std::uint8_t& binary = table.binary[i];
        if (!in.Byte(binary)) return false;
        if (binary != kPrimitive && binary != kString && binary != kObject &&
            binary != kPrimitiveArray)
            return false;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        table.code[i] = 0;
        const std::uint8_t binary = table.binary[i];
        if ((binary == kPrimitive || binary == kPrimitiveArray) && !in.Byte(table.code[i]))
            return false;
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
    if (!in.Expect(kHeader) || !in.ExpectInt(kRootId) || !in.ExpectInt(-1) || !in.ExpectInt(1) ||
        !in.ExpectInt(0)) {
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
        if (binary[i] == kPrimitive) {
            if (!ReadPrimitive(in, code[i], v)) return false;
            continue;
        }
        std::uint8_t record;
        if (!in.Byte(record)) return false;
        if (record == kObjectNull) {
            v = std::monostate{};
        } else if (binary[i] == kString && record == kObjectString) {
            std::int32_t id;
            if (!in.Raw(id) || !newId(id) || !in.Text(text)) return false;
            v.emplace<std::string>(text);
        } else if (binary[i] == kPrimitiveArray && record == kMemberReference) {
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
        if (!in.Expect(kArraySinglePrimitive) || !in.Raw(id) || id != pendingIds[a] || !newId(id))
            return false;
        if (!in.Raw(length) || length < 0 || !in.Expect(code[i])) return false;
        if (!ReadArrayOf(in, code[i], length, entries[i].value)) return false;
    }
    return in.Expect(kMessageEnd) && in.Remaining() == 0;
}

}  // namespace Quarn::Serialization::Generic::FlatStream
