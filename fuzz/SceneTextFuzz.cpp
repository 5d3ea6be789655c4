// Scene data text: any bytes either parse or give a syntax error naming a line and column.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/text/SceneValue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        Quarn::Engine::SceneValue::Parse(
            std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const Quarn::Engine::SceneSyntaxError& e) {
        if (e.line < 1 || e.column < 1) __builtin_trap();
    }
    return 0;
}
