/*
 * Turns a value kind into a readable name, with plain phrases such as "text" for a string and "no
 * argument" for none.
 */
#include "engine/reflect/Value.h"

namespace Quarn::Engine {

std::string_view ValueKindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::None:
            return "no argument";
        case ValueKind::Bool:
            return "bool";
        case ValueKind::Int:
            return "int";
        case ValueKind::Float:
            return "float";
        case ValueKind::String:
            return "text";
        case ValueKind::Vector2:
            return "Vector2";
        case ValueKind::Vector3:
            return "Vector3";
        case ValueKind::Vector4:
            return "Vector4";
        case ValueKind::Object:
            return "object";
        case ValueKind::Sprite:
            return "sprite";
    }
    // Reached only by a number outside the enumerators, since each of them returns above.
    return "?";
}

}  // namespace Quarn::Engine
