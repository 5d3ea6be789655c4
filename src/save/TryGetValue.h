#pragma once
// The tolerant readers a record's rebuilding constructor uses: each looks a named value up,
// converts it to the wanted type when it fits, and on failure logs a warning naming the value
// and leaves the target as it was. None of them throws.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"
#include "engine/platform/Log.h"
#include "save/ValueList.h"

namespace Quarn::Serialization::Generic {

class TryGetValue {
public:
    static bool TryGetBool(const ValueList& info, std::string_view name, bool& target);
    static bool TryGetByte(const ValueList& info, std::string_view name, std::uint8_t& target);
    static bool TryGetInt(const ValueList& info, std::string_view name, int& target);
    static bool TryGetFloat(const ValueList& info, std::string_view name, float& target);
    static bool TryGetLong(const ValueList& info, std::string_view name, std::int64_t& target);
    // An absent text reads as an absent text.
    static bool TryGetString(const ValueList& info, std::string_view name, Text& target);
    static bool TryGetDateTime(const ValueList& info, std::string_view name, DateTime& target);

    // The stored value as it is, with no conversion; a stored null sets the target to nothing.
    // T is a value type of the list (an array, a text) or a shared pointer to a record class.
    template <class T>
    static bool TryGetObject(const ValueList& info, std::string_view name, T& target) {
        const Entry* e = info.Find(name);
        if (e) {
            if (std::holds_alternative<std::monostate>(e->value)) {
                target = T{};
                return true;
            }
            if constexpr (kIsValue<T>) {
                if (const T* v = std::get_if<T>(&e->value)) {
                    target = *v;
                    return true;
                }
            } else if constexpr (requires { typename T::element_type; }) {
                using U = typename T::element_type;
                static_assert(std::is_base_of_v<ISerializable, U>);
                if (const RecordPtr* r = std::get_if<RecordPtr>(&e->value)) {
                    if (auto cast = std::dynamic_pointer_cast<U>(*r)) {
                        target = std::move(cast);
                        return true;
                    }
                }
            }
        }
        Fail("TryGetObject: ", name);
        return false;
    }

    // The reader that fits a field of type T: the one of its scalar type (an int reads with
    // TryGetInt, a byte with TryGetByte, a text with TryGetString ...), TryGetObject for an
    // array or a record.
    template <class T>
    static bool TryGet(const ValueList& info, std::string_view name, T& target) {
        if constexpr (std::is_same_v<T, bool>)
            return TryGetBool(info, name, target);
        else if constexpr (std::is_same_v<T, std::uint8_t>)
            return TryGetByte(info, name, target);
        else if constexpr (std::is_same_v<T, int>)
            return TryGetInt(info, name, target);
        else if constexpr (std::is_same_v<T, std::int64_t>)
            return TryGetLong(info, name, target);
        else if constexpr (std::is_same_v<T, float>)
            return TryGetFloat(info, name, target);
        else if constexpr (std::is_same_v<T, Text>)
            return TryGetString(info, name, target);
        else if constexpr (std::is_same_v<T, DateTime>)
            return TryGetDateTime(info, name, target);
        else {
            static_assert(!std::is_arithmetic_v<T> && !std::is_enum_v<T>,
                          "no tolerant reader for a field of this type");
            return TryGetObject(info, name, target);
        }
    }

    // A byte, turned into the enumeration value with that number.
    template <class T>
    requires std::is_enum_v<T>
    static bool TryGetEnum(const ValueList& info, std::string_view name, T& target) {
        std::uint8_t b = 0;
        if (!ReadByte(info, name, b)) {
            Fail("TryGetEnum: ", name);
            return false;
        }
        target = static_cast<T>(b);
        return true;
    }

    // A byte array holding a PNG or JPEG picture, decoded into a new texture. A picture that
    // does not decode leaves the new texture as it was made (2 x 2, transparent).
    static bool TryGetTexture2D(const ValueList& info, std::string_view name,
                                std::shared_ptr<Engine::Texture2D>& target);
    // As TryGetTexture2D, then a sprite over the whole texture, pivot at its centre.
    static bool TryGetSprite(const ValueList& info, std::string_view name,
                             std::shared_ptr<Engine::Sprite>& target);

private:
    static void Fail(std::string_view label, std::string_view name);
    static bool ReadByte(const ValueList& info, std::string_view name, std::uint8_t& target);
};

// A sprite covering the whole texture with its pivot at the centre; nothing for no texture.
std::shared_ptr<Engine::Sprite> WholeSprite(const std::shared_ptr<Engine::Texture2D>& texture);

}  // namespace Quarn::Serialization::Generic
