/*
 * Adds another array or a single value into small unsigned integer arrays, narrowing each sum back
 * to the element type.
 */
#include "motion/MathArray.h"

#include "motion/xArray.h"

namespace Quarn {

namespace {
template <class T>
void AddEach(Array<T>& target, int value, bool stayPositive) {
    if (target.IsNull()) return;
    xArray::CheckWalk(target.Length());
    for (int i = 0; i < target.Length(); ++i) {
        // Wide enough that no entry plus any int overflows.
        long long sum = static_cast<long long>(target[i]) + value;
        // For a byte, 250 + 10 stores 4, and 3 - 5 stores 0 with stayPositive but 254 without it.
        target[i] = sum < 0 && stayPositive ? T{0} : static_cast<T>(sum);
    }
}
}  // namespace

void MathArray::SumArray(Array<std::uint8_t>& target, const Array<std::uint8_t>& source) {
    if (source.Length() == 0) return;
    // Takes the last index needed, not a length. Entries of a longer target beyond the source keep
    // their values.
    xArray::IncreaseLenght(target, source.Length() - 1, false);
    xArray::CheckWalk(source.Length());
    for (int i = 0; i < source.Length(); ++i) {
        target[i] = static_cast<std::uint8_t>(target[i] + source[i]);
    }
}

void MathArray::AddToAll(Array<std::uint16_t> target, int value, bool stayPositive) {
    AddEach(target, value, stayPositive);
}

void MathArray::AddToAll(Array<std::uint8_t> target, int value, bool stayPositive) {
    AddEach(target, value, stayPositive);
}

}  // namespace Quarn
