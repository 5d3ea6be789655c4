#pragma once
// Paints the colour of its key (an AssetColor's `color`) into one material of its object's
// renderer: the renderer's own copy, so every other object drawn with the same material asset
// keeps its colour.
#include <cstdint>
#include <string>

#include "asset/Builder.h"

namespace Quarn::Tarnwick {

class BuilderColor : public Builder::BuilderBase {
public:
    std::string key;
    std::uint8_t materialNo = 0;
    std::string propertyName = "_Color";

    void TryBuild() override;
    void Build();

    std::uint8_t Value() const { return value; }

    static void Bind(Engine::TypeBuilder<BuilderColor>& type);

private:
    template <class Self>
    friend bool Builder::ReadPartChoice(Self& self);
    std::uint8_t value = 0;
};

}  // namespace Quarn::Tarnwick
