#pragma once
// Save records as scene data: a record field of a component is an object of the record's
// stored members ({"cash": 3000, "nick": null}), each read with the codec of its type, so a
// scene can give the live records their first-run values. Members left out keep theirs.
#include <optional>
#include <string>
#include <type_traits>

#include "engine/reflect/Reflection.h"
#include "save/ValueList.h"

namespace Quarn::Engine {

// An absent text is null.
template <>
struct FieldCodec<std::optional<std::string>> {
    static void Load(std::optional<std::string>& out, const SceneValue& n, LoadContext& ctx) {
        if (n.IsNull()) {
            out.reset();
            return;
        }
        FieldCodec<std::string>::Load(out.emplace(), n, ctx);
    }
    static void Clone(std::optional<std::string>& dst, const std::optional<std::string>& src,
                      CloneContext&) {
        dst = src;
    }
};

// A save record with the list of its stored members.
template <class R>
concept SceneRecord = std::is_base_of_v<Serialization::Generic::ISerializable, R> && requires {
    R::Members();
};

template <SceneRecord R>
struct FieldCodec<R> {
    static void Load(R& out, const SceneValue& n, LoadContext& ctx) {
        LoadContext::ExpectKind(n, SceneValue::Kind::Object);
        for (const SceneMember& member : n.Members()) {
            bool found = false;
            R::Members().ForEach([&](const auto& m) {
                if (m.name.Text() != member.name) return;
                using F = std::remove_cvref_t<decltype(out.*m.field)>;
                FieldCodec<F>::Load(out.*m.field, member.value, ctx);
                found = true;
            });
            if (!found)
                LoadContext::Fail(member.value,
                                  "unknown member \"" + std::string(member.name) + "\"");
        }
    }
    static void Clone(R& dst, const R& src, CloneContext&) { dst = src; }
};

}  // namespace Quarn::Engine
