#pragma once
// A country or region: its name in its own language, its ISO codes and its currency. The
// catalogue lists them; nothing in the game reads them yet.
#include <string>

#include "asset/AssetBase.h"

namespace Quarn::AssetClass {

class AssetRegion : public Asset::AssetMainM {
public:
    std::string nativeName;
    std::string isoCode2;
    std::string isoCode3;
    std::string currency;

    static void Bind(Engine::TypeBuilder<AssetRegion>& type);
};

}  // namespace Quarn::AssetClass
