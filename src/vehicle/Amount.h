#pragma once
// A vehicle setting that scene data must give as a finite number not below zero (NonNegative)
// or above zero (Positive). Anything else is a load error on the value's line, so a template
// with a bad figure never builds a car that flies apart or never moves.
#include <cmath>
#include <string>

#include "engine/reflect/Reflection.h"

namespace Quarn::Vehicle {

template <bool kAboveZero>
struct Amount {
    float value = 0;
    constexpr Amount() = default;
    constexpr Amount(float v) : value(v) {}  // NOLINT(google-explicit-constructor): a number
    constexpr operator float() const { return value; }  // NOLINT(google-explicit-constructor)
    static bool Fits(float v) { return std::isfinite(v) && (kAboveZero ? v > 0 : v >= 0); }
    static constexpr const char* kRule =
        kAboveZero ? "must be a finite number above 0" : "must be a finite number, not below 0";
};
using NonNegative = Amount<false>;
using Positive = Amount<true>;

}  // namespace Quarn::Vehicle

namespace Quarn::Engine {

template <bool kAboveZero>
struct FieldCodec<Vehicle::Amount<kAboveZero>> {
    static void Load(Vehicle::Amount<kAboveZero>& out, const SceneValue& n, LoadContext&) {
        LoadContext::ExpectKind(n, SceneValue::Kind::Number);
        auto v = static_cast<float>(n.AsNumber());
        if (!Vehicle::Amount<kAboveZero>::Fits(v))
            LoadContext::Fail(n, std::string(Vehicle::Amount<kAboveZero>::kRule) + ", not " +
                                     std::to_string(n.AsNumber()));
        out = v;
    }
    static void Clone(Vehicle::Amount<kAboveZero>& dst, const Vehicle::Amount<kAboveZero>& src,
                      CloneContext&) {
        dst = src;
    }
};

}  // namespace Quarn::Engine
