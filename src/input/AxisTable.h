#pragma once
// A table of axis values by name, as the on-screen controls, tilt and the microphone keep them:
// names compared exactly, looked up by a view without making a text.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Quarn {

using AxisTable = std::map<std::string, float, std::less<>>;

// The value under the name, 0 for a name never written.
inline float AxisValue(const AxisTable& table, std::string_view key) {
    const auto it = table.find(key);
    return it == table.end() ? 0.0f : it->second;
}

// Adds the name with its first write.
inline void SetAxisValue(AxisTable& table, std::string_view key, float value) {
    const auto it = table.find(key);
    if (it != table.end())
        it->second = value;
    else
        table.emplace(std::string(key), value);
}

}  // namespace Quarn
