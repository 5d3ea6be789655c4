#pragma once
// Registers the device with the push service, with the ids of the platform id table.
#include "core/Singleton.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class MnOneSignal : public Singleton<MnOneSignal> {
protected:
    void Register() override;
};

}  // namespace Quarn
