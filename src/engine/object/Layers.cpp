/*
 * Turns layer names into numbers and masks through one table of strings that every call shares.
 * Lookups scan the table from layer 0 upwards, so when two layers carry the same name the lower
 * number wins.
 */
#include "engine/object/Layers.h"

namespace Quarn::Engine {

std::array<std::string, LayerMask::kCount>& LayerMask::Names() {
    static std::array<std::string, kCount> names{"Default"};
    return names;
}

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i) {
        if (names[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= kCount) return none;
    return Names()[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        // The one is unsigned because layer 31 sets the top bit. Names found on layers 0 and 8
        // give 1 | 256 = 257.
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

bool LayerMask::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) return false;
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
    return true;
}

void LayerMask::Reset() {
    auto& names = Names();
    names.fill({});
    names[0] = "Default";
}

}  // namespace Quarn::Engine
