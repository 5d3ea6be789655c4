#pragma once
// Arithmetic over byte and short arrays (bought flags, counters).
#include <cstdint>

#include "common/Array.h"

namespace Quarn {

struct MathArray {
    // Grows target to source's length (new entries 0), then adds source into it modulo 256.
    static void SumArray(Array<std::uint8_t>& target, const Array<std::uint8_t>& source);
    // Adds value to every entry in place (the sequence is shared with the caller's handle):
    // sums wrap modulo 65536, except that a negative sum becomes 0 with stayPositive.
    static void AddToAll(Array<std::uint16_t> target, int value, bool stayPositive);
    // The same for bytes, modulo 256.
    static void AddToAll(Array<std::uint8_t> target, int value, bool stayPositive);
};

}  // namespace Quarn
