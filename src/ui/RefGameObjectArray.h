#pragma once
// Shows one of a set of alternative scene objects, chosen by a number within bounds.
#include "common/Array.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class RefGameObjectArray : public Engine::Component {
public:
    int valueMin = 0;
    int valueMax = 0;
    int valueCurrent = 0;  // its scene value is the start value
    Array<Engine::Handle<Engine::GameObject>> refGameObject;

    // Clamps the value into the bounds, maps it onto the objects (nearest, a half to the even
    // one) and shows that object alone.
    void SetValue(int value);
    void SetValue(float value);  // truncated towards zero first
    void AddValue(int value);
    void AddValue(float value);

    int valueNormal() const { return valueNormal_; }

    void Start() override;
    static void Bind(Engine::TypeBuilder<RefGameObjectArray>& type);

private:
    int valueNormal_ = 0;
};

}  // namespace Quarn
