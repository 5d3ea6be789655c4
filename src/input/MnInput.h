#pragma once
// The one lookup of an axis, whatever drives it: the touch table's value if it is not 0, else the
// hardware axis of that name if it is not 0, else the tilt table's value. Sources are never
// summed: the first that is not exactly 0 hides the others, and an exact 0 (a released button, a
// centred wheel) hides nothing. A lookup allocates nothing.
#include <string_view>

#include "core/Singleton.h"

namespace Quarn {

class MnInput : public Singleton<MnInput> {
public:
    static float KeyGetValue(std::string_view key);
};

}  // namespace Quarn
