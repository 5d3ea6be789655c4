#pragma once
// Plays whole sets of motors with its own enabled state: the motors of `True` play forward when
// the group is switched on and backward when it is switched off, those of `Inverse` the other
// way round, and those of `False` backward when it is switched on and are left alone when it
// is switched off. The motors are gathered once, when the group is created: objects put into
// the arrays later are not seen.
#include <vector>

#include "common/Array.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "tween/RefBaseGroup.h"
#include "tween/TweenMotor.h"

namespace Quarn::Tween {

class RefTweenMotor : public RefBaseGroup {
public:
    Array<Engine::Handle<Engine::GameObject>> True, Inverse, False;

    void Register() override;
    void SetActived(bool value) override;
    // The same sets posed at their ends without playing.
    void EditorSetActived(bool value) override;

    static void Bind(Engine::TypeBuilder<RefTweenMotor>& type);

private:
    using Motors = std::vector<Engine::Handle<TweenMotor>>;
    void Gather(Motors& motors, const Array<Engine::Handle<Engine::GameObject>>& objects,
                const char* array);

    Motors motorsTrue_, motorsInverse_, motorsFalse_;
};

}  // namespace Quarn::Tween
