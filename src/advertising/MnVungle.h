#pragma once
// Starts the video network with the app id from the id table and passes the application's pause
// and resume on to it; and the third network's manager, which only says that it started.
#include <string>

#include "core/Singleton.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Advert {

class MnVungle : public Singleton<MnVungle> {
public:
    std::string key = "Vungle-idAd";

    void Start() override;
    void OnApplicationPause(bool paused) override;

    static void Bind(Engine::TypeBuilder<MnVungle>& type);
};

class MnAdColony : public Singleton<MnAdColony> {
public:
    std::string currentZone;

    void Start() override;

    static void Bind(Engine::TypeBuilder<MnAdColony>& type);
};

}  // namespace Quarn::Advert
