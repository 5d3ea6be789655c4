#pragma once
// A colour of the garage's grid: bought per body (the record's `color` flags), fitted as
// `curColor`.
#include "game/ButtonPart.h"

namespace Quarn::Tarnwick {

class ButtonColor : public ButtonPart {
public:
    static void Bind(Engine::TypeBuilder<ButtonColor>& type);

protected:
    Array<bool>& Bought(Save::SvAssetBody& body) const override { return body.color; }
    std::uint8_t& Fitted(Save::SvAssetBody& body) const override { return body.curColor; }
    const char* ChoiceTerm() const override { return "Garage0Paint"; }
    // The button's picture takes the colour's tint.
    void Paint(Engine::GameObject& picture) const override;
};

}  // namespace Quarn::Tarnwick
