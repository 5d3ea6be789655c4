#pragma once
// Shows its own object exactly while the ratio is above the threshold. Hiding the object also
// pauses a motor on the same object, which then cannot show it again.
#include "engine/reflect/Reflection.h"
#include "tween/TweenBase.h"

namespace Quarn::Tween {

class TweenGameObject : public TweenBase {
public:
    float threshold = 0;
    static void Bind(Engine::TypeBuilder<TweenGameObject>& type);

protected:
    void SetRatio(float value) override;
};

}  // namespace Quarn::Tween
