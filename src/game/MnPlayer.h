#pragma once
// Every change of the player's cash and gold: a spending that would leave a negative balance is
// refused with the warning window that leads to the store; otherwise the balance changes (the
// record saves itself), the coin effect is signalled and a reward window may show. A change may
// wait a number of real seconds first.
//
// Sums are taken in 64 bits: a gain that would pass the largest 32-bit balance stops there.
#include <cstdint>

#include "core/Singleton.h"
#include "engine/reflect/Reflection.h"
#include "engine/world/Routine.h"

namespace Quarn {

class MnPlayer : public Singleton<MnPlayer> {
public:
    // With a delay of exactly 0 the change happens now and its result is returned; otherwise it
    // waits `delay` real seconds and this returns true at once.
    bool AddCash(int value, bool popUp, float delay);
    bool AddGold(int value, bool popUp, float delay);
    // True when done, false when refused. A negative value spends.
    bool AddCashNow(int value, bool popUp);
    bool AddGoldNow(int value, bool popUp);

    // The balance after adding value, negative when the spending is refused; capped at the
    // largest 32-bit value.
    static std::int64_t Sum(std::int32_t present, std::int32_t value);

    static void Bind(Engine::TypeBuilder<MnPlayer>& type);

private:
    Engine::Routine AddCashLate(int value, bool isPopUp, float delay);
    Engine::Routine AddGoldLate(int value, bool isPopUp, float delay);
};

}  // namespace Quarn
