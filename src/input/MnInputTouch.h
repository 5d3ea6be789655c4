#pragma once
// The touch table: what the on-screen controls write under each axis name. It lives for the
// whole process, across levels; names are never removed, and a reset sets every value to 0. The
// manager's instance only resets the table when it is disabled (its level is left).
#include <string_view>

#include "core/Singleton.h"
#include "engine/reflect/Reflection.h"
#include "input/AxisTable.h"

namespace Quarn {

class MnInputTouch : public Singleton<MnInputTouch> {
public:
    static inline AxisTable keys;

    static void KeySetValue(std::string_view key, float value);
    // Adds to the value the name has; a name never set is an error line and changes nothing.
    static bool KeyAddValue(std::string_view key, float value);
    static void Reset();

    void OnDisable() override { Reset(); }
};

}  // namespace Quarn
