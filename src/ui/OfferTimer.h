#pragma once
// A countdown to a daily deadline (endHour o'clock tomorrow, local time), shown as hours,
// minutes and seconds; once it has run out, `target` goes. The countdown stops at 00:00:00.
#include <chrono>
#include <functional>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/Text.h"

namespace Quarn {

class OfferTimer : public Engine::Component {
public:
    Engine::Handle<Engine::GameObject> target;
    int endHour = 4;

    using Clock = std::chrono::system_clock;

    // The present moment, with its fraction of a second; tests set it.
    static inline std::function<Clock::time_point()> now = [] { return Clock::now(); };

    void Awake() override;
    void Update() override;
    Clock::time_point EndTime() const { return endTime; }
    static void Bind(Engine::TypeBuilder<OfferTimer>& type);

private:
    Engine::Handle<Engine::Text> label;
    Clock::time_point endTime;
    Clock::duration remainingTime{};
};

}  // namespace Quarn
