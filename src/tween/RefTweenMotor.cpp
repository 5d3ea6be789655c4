/*
 * Plays or poses sets of tween motors as the group is switched on or off. Register turns the three
 * object arrays into lists of motor handles, and SetActived and EditorSetActived then work from
 * those lists alone. Empty slots are therefore reported while gathering, not at each switch.
 */
#include "tween/RefTweenMotor.h"

namespace Quarn::Tween {

namespace {
const Engine::Registered<RefTweenMotor> registered("RefTweenMotor");

template <class F>
void Each(const std::vector<Engine::Handle<TweenMotor>>& motors, F&& f) {
    for (const auto& m : motors) {
        // A motor whose handle no longer resolves is skipped silently, and the others still play.
        if (TweenMotor* motor = m.Get()) f(*motor);
    }
}
}  // namespace

void RefTweenMotor::Bind(Engine::TypeBuilder<RefTweenMotor>& type) {
    type.Base<RefBaseGroup>()
        .Field("True", &RefTweenMotor::True)
        .Field("Inverse", &RefTweenMotor::Inverse)
        .Field("False", &RefTweenMotor::False);
}

void RefTweenMotor::Gather(Motors& motors, const Array<Engine::Handle<Engine::GameObject>>& objects,
                           const char* array) {
    // Register can be called again by name; clearing first keeps a motor from being listed twice
    // and picks up the arrays as they now stand.
    motors.clear();
    std::vector<TweenMotor*> found;
    EachObject(objects, array, [&](Engine::GameObject& g) {
        g.GetComponents(found);
        motors.insert(motors.end(), found.begin(), found.end());
    });
}

void RefTweenMotor::Register() {
    Gather(motorsFalse_, False, "False");
    Gather(motorsInverse_, Inverse, "Inverse");
    Gather(motorsTrue_, True, "True");
}

// The motors of True are told last, so one that is also in False or Inverse gets the direction of
// True as its final order.
void RefTweenMotor::SetActived(bool value) {
    if (value) Each(motorsFalse_, [](TweenMotor& m) { m.Play(false); });
    Each(motorsInverse_, [value](TweenMotor& m) { m.Play(!value); });
    Each(motorsTrue_, [value](TweenMotor& m) { m.Play(value); });
}

void RefTweenMotor::EditorSetActived(bool value) {
    if (value) Each(motorsFalse_, [](TweenMotor& m) { m.SetNormalTime(false); });
    Each(motorsInverse_, [value](TweenMotor& m) { m.SetNormalTime(!value); });
    Each(motorsTrue_, [value](TweenMotor& m) { m.SetNormalTime(value); });
}

}  // namespace Quarn::Tween
