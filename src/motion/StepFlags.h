#pragma once
// The base of the transform behaviours that scene data tells when to work: every frame, after
// every frame, every physics step, any combination or none. With none set a behaviour does
// nothing by itself, and Work() can still be bound to a control's event.
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class StepFlags : public Engine::Component {
public:
    bool onUpdate = false;
    bool onLateUpdate = false;
    bool onFixedUpdate = false;

    virtual void Work() = 0;

    void Update() override {
        if (onUpdate) Work();
    }
    void LateUpdate() override {
        if (onLateUpdate) Work();
    }
    void FixedUpdate() override {
        if (onFixedUpdate) Work();
    }

    // The flags and Work, for a behaviour's own Bind; the freezes have no after-frame flag.
    template <class T>
    static void BindFlags(Engine::TypeBuilder<T>& type, bool lateUpdate = true) {
        type.Field("onUpdate", &StepFlags::onUpdate)
            .Field("onFixedUpdate", &StepFlags::onFixedUpdate)
            .Method("Work", &StepFlags::Work);
        if (lateUpdate) type.Field("onLateUpdate", &StepFlags::onLateUpdate);
    }
};

}  // namespace Quarn
