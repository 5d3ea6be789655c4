#pragma once
// The platform id table: components hold keys, and the ids and URLs that depend on the platform
// or the publisher are looked up here. The table is read from the text resource
// "InfoIdPlatform" (XML: every "InfoIdPlatform" element is an entry, its "key" child the key and
// its "idAndroid" child the value) when the manager wakes.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class MnIdPlatform : public Singleton<MnIdPlatform> {
public:
    // Keys compare exactly, case included.
    static inline std::map<std::string, std::string, std::less<>> infoIdPlatform;

    // The empty key gives the empty text; a key that is not in the table gives nothing.
    static std::optional<std::string> GetIdPlatform(std::string_view key);
    // Rebuilds the table from the resource.
    static void Initalize();

protected:
    void Register() override;
};

}  // namespace Quarn
