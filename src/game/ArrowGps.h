#pragma once
// The arrow on the player's vehicle: it turns to the route's current point and measures the
// way there for the HUD. Its children are the arrow's model, shown only while there is a point
// to aim at, so free drive (no route) shows no arrow; other vehicles' arrows stay off.
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "game/RefBody.h"

namespace Quarn::Tarnwick {

class ArrowGps : public Engine::Component {
public:
    // Shared with the HUD; they keep their last values across levels.
    static inline float distance = 0;  // metres from the vehicle to the current point
    // Only the third component is written: the heading to the point, negated.
    static inline Engine::Vector3 eulerGps{};
    // Only the third component is written: that heading rounded to a quarter turn, 0..360.
    static inline Engine::Vector3 eulerGps90{};

    // Finds its vehicle; only the player's registers with the route.
    void Start() override;
    void LateUpdate() override;

    // The compass angle for a heading in degrees: a multiple of 90 in 0..360, halves to even.
    static float Quarter(float heading);

    static void Bind(Engine::TypeBuilder<ArrowGps>& type);

private:
    void Show(bool value);

    Engine::Handle<RefBody> refBody;
    int shown_ = -1;  // whether the model is shown, -1 before the first frame
};

}  // namespace Quarn::Tarnwick
