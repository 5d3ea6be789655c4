#pragma once
// Republishes the frame, physics-step and after-frame steps as class-wide notifications, and
// raises onUpdateInterval every `interval` seconds of real time.
#include "core/Singleton.h"
#include "engine/containers/Notification.h"
#include "engine/reflect/Reflection.h"
#include "engine/world/Routine.h"

namespace Quarn {

class MnUpdate : public Singleton<MnUpdate> {
public:
    // Real seconds between interval raises; read anew for each wait. 0 raises once a frame.
    float interval = 1;

    static inline Engine::Notification<> onUpdate;
    static inline Engine::Notification<> onUpdateFixed;
    static inline Engine::Notification<> onUpdateLate;
    static inline Engine::Notification<> onUpdateInterval;

    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

    static void Bind(Engine::TypeBuilder<MnUpdate>& type);

private:
    // A duplicate lives until the end of the frame it was found in; it must not raise the
    // class-wide notifications a second time meanwhile.
    bool Raises() const { return ins.Get() == this; }
    Engine::Routine IntervalLoop();

    Engine::RoutineHandle loop_;
    bool started_ = false;
};

}  // namespace Quarn
