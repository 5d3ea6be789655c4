#pragma once
// Animation as a model: a controller asset names the states an object can be in (each with its
// length and whether it loops) and the parameters that game code sets; an animator plays one
// state at a time and advances its normalised time with game time. The window client poses
// the object from the state and time; nothing is posed here.
//
// A controller file of the content folder ("animators/Door.json"):
//
//   {"states": [{"name": "Closed", "length": 1, "loop": true},
//               {"name": "Open", "length": 0.5, "speed": 2}],
//    "defaultState": "Closed",
//    "parameters": [{"name": "Speed", "type": "float", "default": 0},
//                   {"name": "Gear", "type": "int"}, {"name": "Lit", "type": "bool"},
//                   {"name": "Honk", "type": "trigger"}]}
//
// A state loops or not (default false) and plays at its speed (default 1); the default state
// is the first one when none is named. Anything else is a load error naming the file and line.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Engine {

enum class AnimatorControllerParameterType : std::uint8_t { Float, Int, Bool, Trigger };

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds at speed 1
    bool loop = false;
    float speed = 1;
};

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    // The starting value; a bool or trigger is set when it is not 0.
    float defaultValue = 0;
};

class AnimatorController {
public:
    // Loaded once per content folder and shared; a SceneError naming the file and line when the
    // file is missing or broken.
    static std::shared_ptr<const AnimatorController> Load(std::string_view contentPath);

    std::string name;
    std::vector<AnimatorState> states;
    std::vector<AnimatorControllerParameter> parameters;
    int defaultState = 0;

    // The position of the state or parameter of that name, or -1.
    int FindState(std::string_view state) const;
    int FindParameter(std::string_view parameter) const;
};

struct AnimatorStateInfo {
    std::string_view name;  // valid while the controller lives
    float length = 0;
    bool loop = false;
    // Lengths of the state played: whole loops in its integer part. A state that does not
    // loop stops at 1, holding its end.
    float normalizedTime = 0;
    bool IsName(std::string_view state) const { return !name.empty() && name == state; }
};

class Animator final : public Component {
public:
    // Setting a controller starts its default state from the beginning with every parameter
    // at its default.
    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const {
        return controller_;
    }
    void SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> value);

    // Multiplies the states' own speeds: finite, not below 0.
    float speed() const { return speed_; }
    void SetSpeed(float value);

    // Switches to the state at once, at that normalised time; an unknown state is an error
    // line and nothing changes.
    void Play(std::string_view state, float normalizedTime = 0);
    // Empty without a controller.
    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;

    // Parameters by name. An unknown name, or one of another type, is an error line: setting
    // changes nothing and reading gives 0 or false.
    float GetFloat(std::string_view parameter) const;
    void SetFloat(std::string_view parameter, float value);
    int GetInteger(std::string_view parameter) const;
    void SetInteger(std::string_view parameter, int value);
    bool GetBool(std::string_view parameter) const;
    void SetBool(std::string_view parameter, bool value);
    void SetTrigger(std::string_view parameter);
    void ResetTrigger(std::string_view parameter);

    void Update() override;

    static void Bind(TypeBuilder<Animator>& type);

private:
    // Controllers set through scene data start on first use.
    void BeginController() const;
    // A trigger reads as a bool where `triggerAsBool` is set.
    float* Parameter(std::string_view parameter, AnimatorControllerParameterType type,
                     const char* operation, bool triggerAsBool = false) const;

    std::shared_ptr<const AnimatorController> controller_;
    float speed_ = 1;
    // The run-time state: started lazily, so mutable for the readers.
    mutable const AnimatorController* started_ = nullptr;
    mutable int state_ = 0;
    mutable float normalizedTime_ = 0;
    mutable std::vector<float> values_;
};

// Scene data names a controller by its file's content path, or null for none.
template <>
struct FieldCodec<std::shared_ptr<const AnimatorController>> {
    static void Load(std::shared_ptr<const AnimatorController>& out, const SceneValue& n,
                     LoadContext& ctx);
    static void Clone(std::shared_ptr<const AnimatorController>& dst,
                      const std::shared_ptr<const AnimatorController>& src, CloneContext&) {
        dst = src;
    }
};

}  // namespace Quarn::Engine
