/*
 * Reads named values from a record's list and converts them to the type a field wants, even when
 * they were stored as another scalar type. The integer and float readers take an exact type match
 * first; otherwise AsNumber brings the value to a common form, and ToInteger or ToFloat accepts it
 * if it fits. The picture readers build on one another: bytes become a texture, and the texture
 * becomes a sprite. The public readers report a failure through Fail, while the internal helpers
 * stay silent and leave that to their caller.
 */
#include "save/TryGetValue.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace Quarn::Serialization::Generic {

namespace {

// A stored number as the readers see it: an exact integer or a floating value.
struct Number {
    // Tells which of s, u and d holds the value. Signed and unsigned integers are kept apart from
    // d because a double cannot hold every 64-bit integer exactly.
    enum Kind { Signed, Unsigned, Floating } kind = Signed;
    std::int64_t s = 0;
    std::uint64_t u = 0;
    double d = 0;
};

// Picks the branch by the stored type. bool has to come before the integral tests, since C++
// counts it as an integral type too. Null, text, dates, time spans, arrays and records are not
// numbers and give nothing.
std::optional<Number> AsNumber(const Value& v) {
    Number n;
    return std::visit(
        [&](const auto& x) -> std::optional<Number> {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, bool>) {
                n.s = x ? 1 : 0;
                return n;
            } else if constexpr (std::is_same_v<X, Char>) {
                n.s = static_cast<std::int64_t>(x.value);
                return n;
            } else if constexpr (std::is_integral_v<X> && std::is_signed_v<X>) {
                n.s = std::int64_t{x};
                return n;
            } else if constexpr (std::is_integral_v<X>) {
                n.kind = Number::Unsigned;
                n.u = x;
                return n;
            } else if constexpr (std::is_floating_point_v<X>) {
                n.kind = Number::Floating;
                n.d = static_cast<double>(x);
                return n;
            } else if constexpr (std::is_same_v<X, Decimal>) {
                const char* begin = x.text.c_str();
                char* end = nullptr;
                const double d = std::strtod(begin, &end);
                // The whole text must be consumed and the result finite: "12.50" gives 12.5, while
                // an empty text, "12x" or a number beyond the range of double gives nothing.
                if (end == begin || *end != '\0' || !std::isfinite(d)) return std::nullopt;
                n.kind = Number::Floating;
                n.d = d;
                return n;
            } else {
                return std::nullopt;
            }
        },
        v);
}

// The number as an integer of type T when it fits; fractions round to nearest, ties to even.
template <class T>
std::optional<T> ToInteger(const Number& n) {
    using L = std::numeric_limits<T>;
    switch (n.kind) {
        case Number::Signed:
            // For an unsigned T the minimum is 0, so this refuses every negative number.
            if (n.s < static_cast<std::int64_t>(L::min())) return std::nullopt;
            // The sign is tested first because a negative number cast to unsigned would look huge.
            // For a byte, 255 passes and 300 is refused.
            if (n.s >= 0 &&
                static_cast<std::uint64_t>(n.s) > static_cast<std::uint64_t>(L::max())) {
                return std::nullopt;
            }
            return static_cast<T>(n.s);
        case Number::Unsigned:
            if (n.u > static_cast<std::uint64_t>(L::max())) return std::nullopt;
            return static_cast<T>(n.u);
        case Number::Floating: {
            if (!std::isfinite(n.d)) return std::nullopt;
            // 2.5 becomes 2 and 3.5 becomes 4. The range test comes after rounding, so it judges
            // the number that would really be stored.
            const double r = std::nearbyint(n.d);  // the default rounding mode: ties to even
            // One past the largest T, as a power of two that a double holds exactly; the maximum
            // of a 64-bit type itself would not be exact. For a byte the limit is 256: 255.4
            // rounds to 255 and fits, 255.5 rounds to 256 and is refused.
            const double limit = std::ldexp(1.0, L::digits);
            const double low = L::is_signed ? -limit : 0.0;
            if (r < low || r >= limit) return std::nullopt;
            return static_cast<T>(r);
        }
    }
    return std::nullopt;
}

std::optional<float> ToFloat(const Number& n) {
    switch (n.kind) {
        case Number::Signed:
            // Large integers may lose their last digits: 16777217 becomes 16777216.
            return static_cast<float>(n.s);
        case Number::Unsigned:
            return static_cast<float>(n.u);
        case Number::Floating: {
            const auto f = static_cast<float>(n.d);
            // A finite number too large for float, such as 1e300, is refused, but a stored
            // infinity or NaN passes through.
            if (std::isfinite(n.d) && !std::isfinite(f)) return std::nullopt;
            return f;
        }
    }
    return std::nullopt;
}

// Logs nothing, so that each caller can report the failure under its own label. The target is
// assigned only once a fitting value is in hand.
template <class T>
bool ReadInteger(const ValueList& info, std::string_view name, T& target) {
    const Entry* e = info.Find(name);
    if (!e) return false;
    if (const T* exact = std::get_if<T>(&e->value)) {
        target = *exact;
        return true;
    }
    const auto n = AsNumber(e->value);
    if (!n) return false;
    const auto v = ToInteger<T>(*n);
    if (!v) return false;
    target = *v;
    return true;
}

}  // namespace

void TryGetValue::Fail(std::string_view label, std::string_view name) {
    std::string line(label);
    line += name;
    Engine::Debug::LogWarning(line);
}

// The silent form of TryGetByte: TryGetEnum uses it and logs one warning with its own label.
bool TryGetValue::ReadByte(const ValueList& info, std::string_view name, std::uint8_t& target) {
    return ReadInteger(info, name, target);
}

bool TryGetValue::TryGetBool(const ValueList& info, std::string_view name, bool& target) {
    const Entry* e = info.Find(name);
    if (e) {
        if (const bool* b = std::get_if<bool>(&e->value)) {
            target = *b;
            return true;
        }
        if (const auto n = AsNumber(e->value)) {
            // Numbers are rounded before the test, so 0.4 reads as false and 1.4 as true, while
            // 1.5 rounds to 2 and fails.
            if (const auto v = ToInteger<std::int64_t>(*n); v && (*v == 0 || *v == 1)) {
                target = *v == 1;
                return true;
            }
        }
    }
    Fail("TryGetBool: ", name);
    return false;
}

bool TryGetValue::TryGetByte(const ValueList& info, std::string_view name, std::uint8_t& target) {
    if (ReadInteger(info, name, target)) return true;
    Fail("TryGetByte: ", name);
    return false;
}

bool TryGetValue::TryGetInt(const ValueList& info, std::string_view name, int& target) {
    if (ReadInteger(info, name, target)) return true;
    Fail("TryGetInt: ", name);
    return false;
}

bool TryGetValue::TryGetLong(const ValueList& info, std::string_view name, std::int64_t& target) {
    if (ReadInteger(info, name, target)) return true;
    Fail("TryGetLong: ", name);
    return false;
}

bool TryGetValue::TryGetFloat(const ValueList& info, std::string_view name, float& target) {
    if (const Entry* e = info.Find(name)) {
        if (const float* f = std::get_if<float>(&e->value)) {
            target = *f;
            return true;
        }
        if (const auto n = AsNumber(e->value)) {
            if (const auto v = ToFloat(*n)) {
                target = *v;
                return true;
            }
        }
    }
    Fail("TryGetFloat: ", name);
    return false;
}

bool TryGetValue::TryGetString(const ValueList& info, std::string_view name, Text& target) {
    if (const Entry* e = info.Find(name)) {
        if (const std::string* s = std::get_if<std::string>(&e->value)) {
            target = *s;
            return true;
        }
        // A stored null counts as success here, whereas the number readers fail on it. Numbers are
        // not turned into text.
        if (std::holds_alternative<std::monostate>(e->value)) {
            target.reset();
            return true;
        }
    }
    Fail("TryGetString: ", name);
    return false;
}

bool TryGetValue::TryGetDateTime(const ValueList& info, std::string_view name, DateTime& target) {
    if (const Entry* e = info.Find(name)) {
        if (const DateTime* d = std::get_if<DateTime>(&e->value)) {
            target = *d;
            return true;
        }
    }
    Fail("TryGetDateTime: ", name);
    return false;
}

bool TryGetValue::TryGetTexture2D(const ValueList& info, std::string_view name,
                                  std::shared_ptr<Engine::Texture2D>& target) {
    Array<std::uint8_t> bytes;
    // TryGetObject has already logged the failure, so the warning carries its label.
    if (!TryGetObject(info, name, bytes)) return false;
    // A null array means no picture was stored: the read succeeds and the target keeps what it
    // had.
    if (bytes.IsNull()) return true;
    auto texture = std::make_shared<Engine::Texture2D>(2, 2, true);
    // The target shares this texture, so the pixels decoded below show through it as well.
    target = texture;
    const auto& items = bytes.Items();
    // A picture that does not decode is tolerated: the texture keeps what it holds.
    (void)texture->LoadImage(std::span<const std::uint8_t>(items.data(), items.size()));
    texture->Apply();
    return true;
}

bool TryGetValue::TryGetSprite(const ValueList& info, std::string_view name,
                               std::shared_ptr<Engine::Sprite>& target) {
    std::shared_ptr<Engine::Texture2D> texture;
    if (!TryGetTexture2D(info, name, texture)) return false;
    // Success without a texture is the case of an absent picture, and the caller's sprite is left
    // alone.
    if (!texture) return true;
    auto sprite = WholeSprite(texture);
    if (!sprite) {
        Fail("TryGetSprite: ", name);
        return false;
    }
    target = std::move(sprite);
    return true;
}

// The size is taken at the time of the call, so the picture must be decoded into the texture
// first.
std::shared_ptr<Engine::Sprite> WholeSprite(const std::shared_ptr<Engine::Texture2D>& texture) {
    if (!texture) return nullptr;
    const Rect rect{0, 0, static_cast<float>(texture->width()),
                    static_cast<float>(texture->height())};
    return Engine::Sprite::Create(texture, rect, Vector2{0.5f, 0.5f});
}

}  // namespace Quarn::Serialization::Generic
