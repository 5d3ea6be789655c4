#pragma once
// The one list of a save record's stored members: each a name and the field it stores, in the
// order the stream holds them. The list rebuilds the record (each field read with the tolerant
// reader of its type, so a missing member keeps the field's default with one warning), writes
// it and copies a stored record's fields into the live one. Adding a stored field is one line.
// A stored float that is not a finite number (a NaN volume, an infinite upgrade) is refused
// with one warning naming the record and the member, and the field keeps its default.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "engine/platform/Log.h"
#include "save/TryGetValue.h"
#include "save/ValueList.h"

namespace Quarn::Save {

template <class R, class T>
struct Member {
    Serialization::Generic::MemberName name;
    T R::*field;
};
template <class R, class T>
Member(Serialization::Generic::MemberName, T R::*) -> Member<R, T>;

template <class R, class... T>
class MemberList {
public:
    // A name listed twice or empty does not compile: the stream could not tell the two apart.
    consteval explicit MemberList(Member<R, T>... members) : members_(members...) {
        const Serialization::Generic::MemberName names[] = {members.name...};
        for (std::size_t i = 0; i < sizeof...(T); ++i) {
            if (names[i].Text().empty()) throw std::logic_error("a member without a name");
            for (std::size_t j = 0; j < i; ++j) {
                if (names[i].Text() == names[j].Text())
                    throw std::logic_error("a member listed twice");
            }
        }
    }

    // Each member that the list holds and reads, into its field; the rest keep theirs.
    void Read(const Serialization::Generic::ValueList& info, R& record) const {
        std::apply([&](const auto&... m) { (ReadOne(info, m.name.Text(), record.*m.field), ...); },
                   members_);
    }
    void Write(const R& record, Serialization::Generic::ValueList& info) const {
        std::apply([&](const auto&... m) { (info.AddValue(m.name, record.*m.field), ...); },
                   members_);
    }
    void Copy(const R& from, R& to) const {
        std::apply([&](const auto&... m) { ((to.*m.field = from.*m.field), ...); }, members_);
    }
    // Calls visit with each Member in order.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        std::apply([&](const auto&... m) { (visit(m), ...); }, members_);
    }

private:
    template <class F>
    static void ReadOne(const Serialization::Generic::ValueList& info, std::string_view name,
                        F& field) {
        if constexpr (std::is_floating_point_v<F>) {
            const F before = field;
            if (Serialization::Generic::TryGetValue::TryGet(info, name, field) &&
                !std::isfinite(field)) {
                field = before;
                RefuseNotFinite(name, " is not a finite number");
            }
        } else if constexpr (IsFloatArray<F>::value) {
            F before = field;
            if (Serialization::Generic::TryGetValue::TryGet(info, name, field) &&
                !std::all_of(field.begin(), field.end(), [](auto v) { return std::isfinite(v); })) {
                field = std::move(before);
                RefuseNotFinite(name, " holds a value that is not a finite number");
            }
        } else {
            Serialization::Generic::TryGetValue::TryGet(info, name, field);
        }
    }

    template <class A>
    struct IsFloatArray : std::false_type {};
    template <class E>
    struct IsFloatArray<Array<E>> : std::is_floating_point<E> {};

    static void RefuseNotFinite(std::string_view name, std::string_view fault) {
        std::string_view record = R::kFullClassName;
        record.remove_prefix(record.rfind('.') + 1);  // the whole name when it has no dot
        Engine::Debug::LogWarning(std::string(record) + ": " + std::string(name) +
                                  std::string(fault) + ", the default kept");
    }

    std::tuple<Member<R, T>...> members_;
};

}  // namespace Quarn::Save
