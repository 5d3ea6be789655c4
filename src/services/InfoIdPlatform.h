#pragma once
// One entry of the platform id table's resource.
#include <string>

namespace Quarn::Info {

struct InfoIdPlatform {
    std::string key;
    std::string idAndroid;
    std::string idIOS;
    // The value for the platform this build runs on.
    const std::string& idPlatform() const { return idAndroid; }
};

}  // namespace Quarn::Info
