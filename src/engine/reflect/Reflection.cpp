/*
 * Holds the lookups behind reflection: type names to their records, and field and method names to
 * entries along a type's chain of bases. Registration fills the name table, normally during static
 * initialisation, and scene loading then reads it. A shared reader for lists of numbers serves the
 * vector-like codecs.
 */
#include "engine/reflect/Reflection.h"

#include <map>

namespace Quarn::Engine {

namespace {
// A function-local static exists by its first use, whatever order the source files' registrations
// run in. The transparent comparator allows lookup by string_view without building a string.
std::map<std::string, TypeInfo*, std::less<>>& Names() {
    static std::map<std::string, TypeInfo*, std::less<>> names;
    return names;
}
}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    // The nearest type wins, so a derived field hides a base field of the same name.
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const FieldInfo& f : t->fields) {
            if (f.name == field) return &f;
        }
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const MethodInfo& m : t->methods) {
            if (m.name == method) return &m;
        }
    }
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        // Comparing addresses is enough because TypeOf keeps a single record per type.
        if (t == &other) return true;
    }
    return false;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto it = Names().find(name);
    return it == Names().end() ? nullptr : it->second;
}

void TypeRegistry::Add(TypeInfo& info) {
    auto [it, added] = Names().emplace(info.name, &info);
    // Adding the same record again is harmless; only a different type claiming the name is an
    // error.
    if (!added && it->second != &info) {
        throw std::logic_error("two component types registered as " + info.name);
    }
    info.registered = true;
}

void Detail::LoadFloats(float* out, int count, const SceneValue& n, int minCount) {
    // A negative minimum, the default, demands exactly count numbers. Color passes 4 and 3, so [1,
    // 0, 0] fills three slots and leaves alpha as the caller set it.
    if (minCount < 0) minCount = count;
    LoadContext::ExpectKind(n, SceneValue::Kind::Array);
    int size = static_cast<int>(n.Items().size());
    if (size < minCount || size > count) {
        LoadContext::Fail(n, "expected a list of " + std::to_string(minCount) +
                                 (minCount == count ? "" : " or " + std::to_string(count)) +
                                 " numbers, found " + std::to_string(size));
    }
    for (int i = 0; i < size; ++i) {
        const SceneValue& item = n.Items()[static_cast<std::size_t>(i)];
        LoadContext::ExpectKind(item, SceneValue::Kind::Number);
        out[i] = static_cast<float>(item.AsNumber());
    }
}

}  // namespace Quarn::Engine
