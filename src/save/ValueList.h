#pragma once
// The value list a record writes itself into and is rebuilt from: ordered entries, each a name
// (unique within the record) and a typed value. The value's type is the declared type that
// the stream carries; an absent text or array is a null value.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "common/Array.h"
#include "save/nrbf/Model.h"

namespace Quarn::Serialization::Generic {

// The stream's own scalar kinds, shared with the codec so values pass through unchanged.
using Char = Nrbf::Char;
using Decimal = Nrbf::Decimal;
using DateTime = Nrbf::DateTime;
using TimeSpan = Nrbf::TimeSpan;

class ISerializable;
using Text = std::optional<std::string>;
using RecordPtr = std::shared_ptr<ISerializable>;

using Value = std::variant<
    std::monostate,  // null: an absent text, array or record
    bool, std::uint8_t, std::int8_t, Char, std::int16_t, std::uint16_t, std::int32_t, std::uint32_t,
    std::int64_t, std::uint64_t, float, double, Decimal, DateTime, TimeSpan, std::string,
    // Arrays of each primitive, in the same order.
    Array<bool>, Array<std::uint8_t>, Array<std::int8_t>, Array<Char>, Array<std::int16_t>,
    Array<std::uint16_t>, Array<std::int32_t>, Array<std::uint32_t>, Array<std::int64_t>,
    Array<std::uint64_t>, Array<float>, Array<double>, Array<Decimal>, Array<DateTime>,
    Array<TimeSpan>, Array<Text>, RecordPtr, Array<RecordPtr>>;

// Index of the first scalar primitive and of the first primitive array in Value.
inline constexpr std::size_t kFirstPrimitive = 1;
inline constexpr std::size_t kPrimitiveCount = 15;
inline constexpr std::size_t kFirstPrimitiveArray = kFirstPrimitive + kPrimitiveCount + 1;

template <class T, class V>
struct IsAlternative;
template <class T, class... Ts>
struct IsAlternative<T, std::variant<Ts...>> : std::bool_constant<(std::is_same_v<T, Ts> || ...)> {
};
template <class T>
inline constexpr bool kIsValue = IsAlternative<T, Value>::value;

// A member name written as a literal in the record's code. Its text is static, so a list keeps
// it by address and never copies it.
class MemberName {
public:
    template <std::size_t N>
    consteval MemberName(const char (&text)[N]) : text_(text, N - 1) {}
    constexpr std::string_view Text() const { return text_; }

private:
    std::string_view text_;
};

struct Entry {
    Entry() = default;
    // The value built in place, as the list's own entry.
    template <class T, class... Args>
    Entry(std::string_view n, std::in_place_type_t<T> type, Args&&... args)
        : name(n), value(type, std::forward<Args>(args)...) {}

    // Static text of the record's code, or text the list keeps (see ValueList::KeepText).
    std::string_view name;
    Value value;
    // For a record or an array of records: the element's full class name, kept by the list as
    // the name is. The stream names the element class even for an empty array.
    std::string_view className;
};

// Member names are short: compared in place, without a library call for each pair.
constexpr bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

class ValueList {
public:
    // Room for a record's usual few members, so filling a list allocates once.
    ValueList() { entries_.reserve(kUsualSize); }
    explicit ValueList(std::string className) : className_(std::move(className)) {
        entries_.reserve(kUsualSize);
    }

    // Empties the list for another record and keeps its storage, so a list used again for
    // records of the same size allocates nothing.
    void Clear(std::string_view className);

    // Appends a named value; a name already in the list makes the list unwritable, as the
    // stream could not tell the two apart. The list keeps a copy of the name.
    void Add(std::string_view name, Value value, std::string_view className = {});

    // As Add, for a name the record writes as a literal, with the value built in place.
    template <class T>
    void AddValue(MemberName name, const T& value) {
        if constexpr (std::is_same_v<T, Text>) {
            if (value)
                AddValue(name, *value);
            else
                AddValue(name, std::monostate{});
        } else if constexpr (std::is_same_v<T, int> && !kIsValue<int>) {
            AddValue(name, std::int32_t{value});
        } else {
            static_assert(kIsValue<T>, "not a type a record stream can hold");
            if constexpr (requires { value.IsNull(); }) {
                if (value.IsNull()) {
                    AddValue(name, std::monostate{});
                    return;
                }
            }
            if (MayAdd(name.Text()))
                entries_.emplace_back(name.Text(), std::in_place_type<T>, value);
        }
    }
    void AddValue(MemberName name, const char* text) { AddValue(name, std::string_view(text)); }
    void AddValue(MemberName name, std::string_view text) {
        if (MayAdd(name.Text()))
            entries_.emplace_back(name.Text(), std::in_place_type<std::string>, text);
    }

    // A copy of the text that lives as long as the list or any copy of it, for entry names
    // read from a stream.
    std::string_view KeepText(std::string_view text);

    const Entry* Find(std::string_view name) const {
        for (const Entry& e : entries_) {
            if (SameName(e.name, name)) return &e;
        }
        return nullptr;
    }
    const std::vector<Entry>& Entries() const { return entries_; }
    std::vector<Entry>& Entries() { return entries_; }
    std::size_t Size() const { return entries_.size(); }

    const std::string& ClassName() const { return className_; }
    void SetClassName(std::string_view name) { className_.assign(name); }

    // A record that cannot supply a value (a picture that does not encode) marks the list
    // failed; the serializer then writes nothing.
    void MarkFailed(std::string reason);
    bool Failed() const { return failed_; }
    const std::string& FailReason() const { return failReason_; }

private:
    // False (and the list failed) when the name may not be added. An entry's name text must
    // outlive the list: static, or kept by it.
    bool MayAdd(std::string_view name) {
        if (!name.empty() && !Find(name)) return true;
        RefuseName(name);
        return false;
    }
    void RefuseName(std::string_view name);

    static constexpr std::size_t kUsualSize = 12;
    std::string className_;
    std::vector<Entry> entries_;
    bool failed_ = false;
    std::string failReason_;
    // Shared, never changed: copies of the list name their entries from the same blocks.
    std::vector<std::shared_ptr<const char[]>> kept_;
};

// A save record: writes its named values; rebuilt through its constructor from a ValueList.
class ISerializable {
public:
    virtual ~ISerializable() = default;
    virtual std::string_view FullClassName() const = 0;
    virtual void GetObjectData(ValueList& info) const = 0;
};

}  // namespace Quarn::Serialization::Generic
