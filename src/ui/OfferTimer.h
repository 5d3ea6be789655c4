#pragma once
// A countdown to a daily deadline (endHour o'clock tomorrow, local time), shown as hours,
// minutes and seconds; once it has run out, `target` goes. The countdown stops at 00:00:00.
#include <ctime>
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

    // The present moment; tests set it.
    static inline std::function<std::time_t()> now = [] { return std::time(nullptr); };

    void Awake() override;
    void Update() override;
    std::time_t EndTime() const { return endTime; }
    static void Bind(Engine::TypeBuilder<OfferTimer>& type);

private:
    Engine::Handle<Engine::Text> label;
    std::time_t endTime = 0;
    long long remainingTime = 0;  // seconds
};

}  // namespace Quarn
