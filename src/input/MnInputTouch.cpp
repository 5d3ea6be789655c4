/*
 * Keeps the controls' axis values in one static table, which MnInput's lookup reads first.
 */
#include "input/MnInputTouch.h"

#include <string>

namespace Quarn {

void MnInputTouch::KeySetValue(std::string_view key, float value) {
    SetAxisValue(keys, key, value);
}

bool MnInputTouch::KeyAddValue(std::string_view key, float value) {
    const auto it = keys.find(key);
    // Unlike KeySetValue, this creates no entry, so a misspelt name shows up in the log.
    if (it == keys.end()) {
        Engine::Debug::LogError("MnInputTouch.KeyAddValue: \"" + std::string(key) +
                                "\" was never set, so nothing is added to it");
        return false;
    }
    it->second += value;
    return true;
}

void MnInputTouch::Reset() {
    // The entries stay, so KeyAddValue still finds them after a reset.
    for (auto& entry : keys) entry.second = 0;
}

namespace {
const Engine::Registered<MnInputTouch> registered("MnInputTouch");
}

}  // namespace Quarn
