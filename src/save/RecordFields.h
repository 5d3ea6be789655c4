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

template <class R>
    struct FieldCodec < R,
    std::enable_if_t < std::is_base_of_v<Serialization::Generic::ISerializable, R>&& requires {
    R::Members();
} >> {static void Load(R & out, const SceneValue& n,
                       LoadContext& ctx){LoadContext::ExpectKind(n, SceneValue::Kind::Object);
for (const auto& [key, value] : n.Members()) {
    bool found = false;
    R::Members().ForEach([&](const auto& m) {
        if (m.name.Text() != key) return;
        using F = std::remove_cvref_t<decltype(out.*m.field)>;
        FieldCodec<F>::Load(out.*m.field, value, ctx);
        found = true;
    });
    if (!found) LoadContext::Fail(value, "unknown member \"" + std::string(key) + "\"");
}
}  // namespace Quarn::Engine
static void Clone(R& dst, const R& src, CloneContext&) {
    dst = src;
}
}
;

}  // namespace Quarn::Engine
