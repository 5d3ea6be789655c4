#pragma once
// The 32 layers a scene object can be on, by number and by the names the content gives them.
// Layer 0 is "Default"; the others are unnamed until named. Rays and the collision matrix pick
// layers by mask: bit n stands for layer n.
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Quarn::Engine {

class LayerMask {
public:
    static constexpr int kCount = 32;

    // The layer of that name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    // The layer's name; empty for an unnamed layer or a number outside 0..31.
    static const std::string& LayerToName(int layer);
    // The mask of the named layers; a name that no layer has adds nothing.
    static int GetMask(std::initializer_list<std::string_view> names);

    // Names a layer (an empty name unnames it); false for a number outside 0..31.
    static bool SetName(int layer, std::string name);
    // Back to layer 0 "Default" and the rest unnamed.
    static void Reset();

private:
    static std::array<std::string, kCount>& Names();
};

}  // namespace Quarn::Engine
