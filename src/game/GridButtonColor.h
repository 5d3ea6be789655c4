#pragma once
// The garage's colour grid.
#include "game/GridButtonPart.h"

namespace Quarn::Tarnwick {

class GridButtonColor : public GridButtonPart {
public:
    static void Bind(Engine::TypeBuilder<GridButtonColor>& type) { type.Base<GridButtonPart>(); }
};

}  // namespace Quarn::Tarnwick
