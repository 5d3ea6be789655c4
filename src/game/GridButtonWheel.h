#pragma once
// The garage's wheel grid.
#include "game/GridButtonPart.h"

namespace Quarn::Tarnwick {

class GridButtonWheel : public GridButtonPart {
public:
    static void Bind(Engine::TypeBuilder<GridButtonWheel>& type) { type.Base<GridButtonPart>(); }
};

}  // namespace Quarn::Tarnwick
