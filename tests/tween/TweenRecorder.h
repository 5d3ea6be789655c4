#pragma once
// A tween kind for the motor's tests: it writes every ratio it applies, and the motor's events
// write theirs, to one trace, so a test reads what happened in order.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/reflect/Reflection.h"
#include "tween/TweenBase.h"
#include "tween/TweenMotor.h"

namespace Quarn::Tween::Testing {

inline std::vector<std::string> trace;

inline std::string Ratio(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

struct TweenRecorder : TweenBase {
    int prepared = 0;
    float last = -99;
    void Prepare() override { ++prepared; }
    static void Bind(Engine::TypeBuilder<TweenRecorder>& type) { type.Base<TweenBase>(); }

protected:
    void SetRatio(float value) override {
        last = value;
        trace.push_back(Ratio(value));
    }
};
inline const Engine::Registered<TweenRecorder> tweenRecorderRegistered("TweenRecorder");

// The motor's events, by name, into the trace.
inline void Listen(TweenMotor& motor) {
    motor.onFinishForward.AddListener(&motor, [] { trace.push_back("finishForward"); });
    motor.onFinishBackward.AddListener(&motor, [] { trace.push_back("finishBackward"); });
    motor.onComplete.AddListener(&motor, [] { trace.push_back("complete"); });
}

// The trace so far, and a fresh one after.
inline std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(trace);
    return taken;
}

}  // namespace Quarn::Tween::Testing
