#pragma once
// The driving display's figures: the car's speed in whole km/h (backwards too, without a sign)
// and its gear ("R" backwards, else the forward gear's number), written into their texts each
// frame they change.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/Text.h"

namespace Quarn {

class DriveHud final : public Engine::Component {
public:
    Engine::Handle<Engine::GameObject> car;
    Engine::Handle<Engine::Text> speedText;
    Engine::Handle<Engine::Text> gearText;

    void Start() override;
    void Update() override;
    static void Bind(Engine::TypeBuilder<DriveHud>& type);

private:
    void Show(int speed, int gear);

    int shownSpeed_ = -1;
    int shownGear_ = 0;
};

}  // namespace Quarn
