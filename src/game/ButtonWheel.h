#pragma once
// A wheel of the garage's grid: bought per body (the record's `wheel` flags), fitted as
// `curWheel`.
#include "game/ButtonPart.h"

namespace Quarn::Tarnwick {

class ButtonWheel : public ButtonPart {
public:
    static void Bind(Engine::TypeBuilder<ButtonWheel>& type);

protected:
    Array<bool>& Bought(Save::SvAssetBody& body) const override { return body.wheel; }
    std::uint8_t& Fitted(Save::SvAssetBody& body) const override { return body.curWheel; }
    const char* ChoiceTerm() const override { return "Garage0Wheels"; }
};

}  // namespace Quarn::Tarnwick
