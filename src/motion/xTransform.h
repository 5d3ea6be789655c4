#pragma once
// Remembers its object's local pose when created and sets the pose relative to that pose
// (Offset) or to the present one (Add), as whole vectors or one axis at a time. Scene controls
// bind float and vector events to these, and the acceleration behaviours drive it every
// physics step. All sums are plain sums, scale included.
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class xTransform : public Engine::Component {
public:
    Vector3 defaultLocalPosition{};
    Vector3 defaultLocalEuler{};
    Vector3 defaultLocalScale{1, 1, 1};

    // Values typed into the remembered pose in scene data are replaced here.
    void Awake() override;

    void SetDefault();
    void ResetToDefault();

    void LocalPositionOffset(Vector3 value);
    void LocalPositionAdd(Vector3 value);
    void LocalPositionOffsetX(float value);
    void LocalPositionOffsetY(float value);
    void LocalPositionOffsetZ(float value);
    void LocalPositionAddX(float value);
    void LocalPositionAddY(float value);
    void LocalPositionAddZ(float value);

    void LocalEulerOffset(Vector3 value);
    void LocalEulerAdd(Vector3 value);
    void LocalEulerOffsetX(float value);
    void LocalEulerOffsetY(float value);
    void LocalEulerOffsetZ(float value);
    void LocalEulerAddX(float value);
    void LocalEulerAddY(float value);
    void LocalEulerAddZ(float value);

    void LocalScaleOffset(Vector3 value);
    void LocalScaleAdd(Vector3 value);
    void LocalScaleOffsetX(float value);
    void LocalScaleOffsetY(float value);
    void LocalScaleOffsetZ(float value);
    void LocalScaleAddX(float value);
    void LocalScaleAddY(float value);
    void LocalScaleAddZ(float value);

    static void Bind(Engine::TypeBuilder<xTransform>& type);
};

}  // namespace Quarn
