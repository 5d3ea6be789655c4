#pragma once
// The game clock: its own pause state and time scale, kept apart from the engine's global time
// scale, and the frame times that gameplay reads instead of the engine clock. The values are
// captured in this manager's own steps, so a component stepped before it reads the previous
// frame's values.
#include "core/Singleton.h"
#include "engine/containers/Notification.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class MnTime : public Singleton<MnTime> {
public:
    static inline bool isPaused = false;
    static inline float timeScale = 1;  // 0 while paused, else 1

    // The engine's frame time and smoothed frame time already carry its global time scale;
    // "unscaled" here means only: not multiplied by timeScale.
    static inline float deltaTime = 0;
    static inline float unscaledDeltaTime = 0;
    static inline float smoothDeltaTime = 0;
    static inline float smoothUnscaledDeltaTime = 0;

    static inline float fixedDeltaTime = 0;
    static inline float unscaledFixedDeltaTime = 0;
    static inline float smoothFixedDeltaTime = 0;
    static inline float smoothUnscaledFixedDeltaTime = 0;

    static inline float lateDeltaTime = 0;
    static inline float unscaledLateDeltaTime = 0;
    static inline float smoothLateDeltaTime = 0;
    static inline float smoothUnscaledLateDeltaTime = 0;

    // Receives the new isPaused.
    static inline Engine::Notification<bool> onPause;

    // An unchanged state does nothing and raises nothing.
    static void SetPause(bool status);

    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
};

}  // namespace Quarn
