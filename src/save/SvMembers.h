#pragma once
// The one list of a save record's stored members: each a name and the field it stores, in the
// order the stream holds them. The list rebuilds the record (each field read with the tolerant
// reader of its type, so a missing member keeps the field's default with one warning), writes
// it and copies a stored record's fields into the live one. Adding a stored field is one line.
#include <cstddef>
#include <stdexcept>
#include <tuple>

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
        std::apply(
            [&](const auto&... m) {
                (Serialization::Generic::TryGetValue::TryGet(info, m.name.Text(), record.*m.field),
                 ...);
            },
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
    std::tuple<Member<R, T>...> members_;
};

}  // namespace Quarn::Save
