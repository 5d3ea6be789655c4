// Scene data text: any bytes either parse or give a syntax error naming a line and column. A
// parsed document is walked whole, so every value it holds must point into its storage.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text/SceneValue.h"

namespace {
using Quarn::Engine::SceneMember;
using Quarn::Engine::SceneValue;

// Sums the bytes of every text and the count of every value, touching each of them.
std::size_t Walk(const SceneValue& v, int depth) {
    if (depth > Quarn::Engine::SceneTextLimits::kNesting || v.line() < 1) __builtin_trap();
    std::size_t sum = 1;
    switch (v.kind()) {
        case SceneValue::Kind::String:
            for (char c : v.Text()) sum += static_cast<unsigned char>(c);
            break;
        case SceneValue::Kind::Array:
            for (const SceneValue& item : v.Items()) sum += Walk(item, depth + 1);
            break;
        case SceneValue::Kind::Object:
            for (const SceneMember& m : v.Members()) {
                for (char c : m.name) sum += static_cast<unsigned char>(c);
                // Names are never repeated (checked on small objects, to keep runs fast).
                if (v.Members().size() <= 64 && v.Get(m.name) != &m.value) __builtin_trap();
                sum += Walk(m.value, depth + 1);
            }
            break;
        case SceneValue::Kind::Number:
            // A number written without a fraction or exponent is whole.
            if (v.IsInteger() && std::trunc(v.AsNumber()) != v.AsNumber()) __builtin_trap();
            break;
        default:
            break;
    }
    return sum;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        auto doc = Quarn::Engine::SceneDocument::Parse(
            std::string(reinterpret_cast<const char*>(data), size));
        // Moved, the document's values must stay where they are.
        auto moved = std::move(doc);
        volatile std::size_t sum = Walk(moved, 0);
        (void)sum;
    } catch (const Quarn::Engine::SceneSyntaxError& e) {
        if (e.line < 1 || e.column < 1) __builtin_trap();
    }
    return 0;
}
