/*
 * Turns controller files into shared, read-only AnimatorController objects and plays them, one
 * state at a time, on each Animator. The controller holds the fixed data; an animator keeps its
 * own state index, normalised time and one float per parameter, in the order of the controller's
 * list. Calls that touch this run-time data go through BeginController first, which fills it from
 * the controller's defaults when the controller has changed. The time and index arithmetic relies
 * on checks made at loading: at least one state, a valid default state and lengths above 0.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/reflect/FieldRules.h"
#include "engine/render/AssetFile.h"
#include "engine/scene/AssetCache.h"
#include "engine/world/Time.h"

namespace Quarn::Engine {
namespace {

// The words are the ones LoadParameter accepts, so an error line speaks the language of the
// controller file.
const char* TypeName(AnimatorControllerParameterType type) {
    switch (type) {
        case AnimatorControllerParameterType::Float:
            return "float";
        case AnimatorControllerParameterType::Int:
            return "int";
        case AnimatorControllerParameterType::Bool:
            return "bool";
        case AnimatorControllerParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// Members may come in any order, and those left out keep the defaults of AnimatorState.
AnimatorState LoadState(const SceneValue& n, LoadContext& ctx) {
    LoadContext::ExpectKind(n, SceneValue::Kind::Object);
    AnimatorState state;
    bool named = false;
    for (const auto& [key, value] : n.Members()) {
        if (key == "name") {
            FieldCodec<std::string>::Load(state.name, value, ctx);
            if (state.name.empty()) LoadContext::Fail(value, "a state name is empty");
            named = true;
        } else if (key == "length") {
            FieldCodec<float>::Load(state.length, value, ctx);
            // Update divides by the length, so 0 must not get past this point.
            if (const char* broken = Rules::Positive(state.length))
                LoadContext::Fail(value, broken);
        } else if (key == "loop") {
            FieldCodec<bool>::Load(state.loop, value, ctx);
        } else if (key == "speed") {
            FieldCodec<float>::Load(state.speed, value, ctx);
            // A speed of 0 is allowed and holds the state at its current time; a negative one
            // would run the time backwards, which Update does not clamp at 0.
            if (const char* broken = Rules::NotNegative(state.speed))
                LoadContext::Fail(value, broken);
        } else {
            LoadContext::Fail(value, "unknown member \"" + std::string(key) + "\" of a state");
        }
    }
    if (!named) LoadContext::Fail(n, "a state needs a \"name\"");
    return state;
}

AnimatorControllerParameter LoadParameter(const SceneValue& n, LoadContext& ctx) {
    LoadContext::ExpectKind(n, SceneValue::Kind::Object);
    AnimatorControllerParameter p;
    // The type is looked up ahead of the loop because it decides how "default" is decoded, and a
    // file may write "default" before "type".
    const SceneValue* type = n.Get("type");
    if (!type) LoadContext::Fail(n, "a parameter needs a \"type\"");
    std::string typeName;
    FieldCodec<std::string>::Load(typeName, *type, ctx);
    if (typeName == "float")
        p.type = AnimatorControllerParameterType::Float;
    else if (typeName == "int")
        p.type = AnimatorControllerParameterType::Int;
    else if (typeName == "bool")
        p.type = AnimatorControllerParameterType::Bool;
    else if (typeName == "trigger")
        p.type = AnimatorControllerParameterType::Trigger;
    else
        LoadContext::Fail(*type,
                          "a parameter's type is \"float\", \"int\", \"bool\" or \"trigger\"");
    for (const auto& [key, value] : n.Members()) {
        if (key == "name") {
            FieldCodec<std::string>::Load(p.name, value, ctx);
            if (p.name.empty()) LoadContext::Fail(value, "a parameter name is empty");
        } else if (key == "default") {
            if (p.type == AnimatorControllerParameterType::Float) {
                FieldCodec<float>::Load(p.defaultValue, value, ctx);
                if (const char* broken = Rules::Finite(p.defaultValue))
                    LoadContext::Fail(value, broken);
            } else if (p.type == AnimatorControllerParameterType::Int) {
                // Decoded as an int so that the int codec judges the value, then kept as a float
                // like the other types; whole numbers up to 16777216 in magnitude stay exact.
                int v = 0;
                FieldCodec<int>::Load(v, value, ctx);
                p.defaultValue = static_cast<float>(v);
            } else {
                // Bools and triggers share this branch: true becomes 1 and false 0, which GetBool
                // tells apart by comparing with 0.
                bool v = false;
                FieldCodec<bool>::Load(v, value, ctx);
                p.defaultValue = v ? 1.0f : 0.0f;
            }
        } else if (key != "type") {
            LoadContext::Fail(value, "unknown member \"" + std::string(key) + "\" of a parameter");
        }
    }
    // An empty name was refused in the loop, so a name still empty here means that the member is
    // absent.
    if (p.name.empty()) LoadContext::Fail(n, "a parameter needs a \"name\"");
    return p;
}

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace

// Names are compared exactly, in list order. Load refuses duplicates, so the first match is the
// only one.
int AnimatorController::FindState(std::string_view state) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == state) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameter) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == parameter) return static_cast<int>(i);
    }
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view contentPath) {
    static AssetCache<const AnimatorController> controllers;
    return controllers.Get(contentPath, [&](std::string_view) {
        auto controller = std::make_shared<AnimatorController>();
        AssetFile file(contentPath);
        // Kept until the whole file is read, since "defaultState" may be written before "states".
        // It points at a parsed value, so it is used only while `file` is alive.
        const SceneValue* startState = nullptr;
        file.Read([&](std::string_view key, const SceneValue& value, LoadContext& ctx) {
            if (key == "states") {
                LoadContext::ExpectKind(value, SceneValue::Kind::Array);
                for (const SceneValue& item : value.Items()) {
                    AnimatorState state = LoadState(item, ctx);
                    // Looked up before the state is added; afterwards it would find itself.
                    if (controller->FindState(state.name) >= 0)
                        LoadContext::Fail(item, "two states are named \"" + state.name + "\"");
                    controller->states.push_back(std::move(state));
                }
                if (controller->states.empty())
                    LoadContext::Fail(value, "a controller needs at least one state");
            } else if (key == "parameters") {
                LoadContext::ExpectKind(value, SceneValue::Kind::Array);
                for (const SceneValue& item : value.Items()) {
                    AnimatorControllerParameter p = LoadParameter(item, ctx);
                    if (controller->FindParameter(p.name) >= 0)
                        LoadContext::Fail(item, "two parameters are named \"" + p.name + "\"");
                    controller->parameters.push_back(std::move(p));
                }
            } else if (key == "defaultState") {
                LoadContext::ExpectKind(value, SceneValue::Kind::String);
                startState = &value;
            } else {
                LoadContext::Fail(
                    value, "unknown member \"" + std::string(key) + "\" of an animator controller");
            }
        });
        // The reader catches an empty array; this catches a file with no "states" member at all.
        // Without a state, the default index 0 would point past the end.
        if (controller->states.empty()) file.FailAtTop("a controller needs at least one state");
        if (startState) {
            // With the states "Closed" and "Open", naming "Open" gives 1. When no state is named
            // the index stays 0, the first one.
            controller->defaultState = controller->FindState(startState->Text());
            if (controller->defaultState < 0) {
                throw SceneError(std::string(contentPath), startState->line(), "", "", "",
                                 "no state \"" + startState->AsString() + "\" to start in");
            }
        }
        controller->name = file.Name();
        return controller;
    });
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> value) {
    controller_ = std::move(value);
    // Forgetting the started controller makes BeginController run in full even when the same
    // controller is set again, so that restarts it too. With a null value both pointers are null,
    // and the animator counts as having no controller.
    started_ = nullptr;
    BeginController();
}

// Comparing addresses makes this cheap enough to call before each use, and notices a controller_
// written directly by scene loading. started_ owns nothing; controller_ keeps the object alive.
// After a start, values_ has one entry per parameter at the same index, which Parameter relies on.
void Animator::BeginController() const {
    if (started_ == controller_.get()) return;
    started_ = controller_.get();
    state_ = started_ ? started_->defaultState : 0;
    normalizedTime_ = 0;
    values_.clear();
    if (started_) {
        for (const AnimatorControllerParameter& p : started_->parameters)
            values_.push_back(p.defaultValue);
    }
}

// A refused value is logged and the previous speed stays.
void Animator::SetSpeed(float value) {
    if (const char* broken = Rules::NotNegative(value)) {
        Debug::LogError("Animator.speed on \"" + gameObject().name + "\": refused " +
                        Number(value) + " (" + broken + ")");
        return;
    }
    speed_ = value;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    // The start has to come before the switch: left until later, it would put the default state
    // back over the one chosen here.
    BeginController();
    const int found = started_ ? started_->FindState(state) : -1;
    if (found < 0) {
        Debug::LogError("Animator.Play on \"" + gameObject().name + "\": " +
                        (started_ ? "no state \"" + std::string(state) + "\" in controller \"" +
                                        started_->name + "\""
                                  : std::string("no controller")));
        return;
    }
    // A NaN would pass through both max and clamp below and then stay in every later sum.
    if (!std::isfinite(normalizedTime)) normalizedTime = 0;
    state_ = found;
    const AnimatorState& s = started_->states[static_cast<std::size_t>(state_)];
    // A looping state keeps whole loops, so 2.25 means a quarter into the third one; a state that
    // does not loop turns 2.25 into 1. Negative times become 0 in both.
    normalizedTime_ =
        s.loop ? std::max(normalizedTime, 0.0f) : std::clamp(normalizedTime, 0.0f, 1.0f);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    BeginController();
    // The empty name in this result makes IsName false for any argument.
    if (!started_) return {};
    const AnimatorState& s = started_->states[static_cast<std::size_t>(state_)];
    return {s.name, s.length, s.loop, normalizedTime_};
}

void Animator::Update() {
    BeginController();
    if (!started_) return;
    const AnimatorState& s = started_->states[static_cast<std::size_t>(state_)];
    // Seconds are scaled by both speeds and divided by the length to give a share of the state.
    // With length 0.5, state speed 2 and animator speed 1, a frame of 0.1 s adds 0.4; the third
    // such frame reaches 1.2, which is cut to 1 unless the state loops.
    normalizedTime_ += Time::deltaTime() * speed_ * s.speed / s.length;
    if (!s.loop) normalizedTime_ = std::min(normalizedTime_, 1.0f);
}

// Finds the parameter's slot in values_, or logs why not under the caller's `operation` name and
// returns null. The pointer lasts only until values_ is refilled, so callers use it at once and do
// not keep it.
float* Animator::Parameter(std::string_view parameter, AnimatorControllerParameterType type,
                           const char* operation, bool triggerAsBool) const {
    BeginController();
    const int found = started_ ? started_->FindParameter(parameter) : -1;
    std::string why;
    if (found < 0) {
        why = "no parameter \"" + std::string(parameter) + "\"";
    } else {
        const auto actual = started_->parameters[static_cast<std::size_t>(found)].type;
        // Types must match exactly, with no conversion between float and int. The one exception is
        // GetBool, which may read a trigger; SetBool on a trigger is refused.
        const bool fits =
            actual == type || (triggerAsBool && actual == AnimatorControllerParameterType::Trigger);
        if (fits) return &values_[static_cast<std::size_t>(found)];
        why = "parameter \"" + std::string(parameter) + "\" is a " + TypeName(actual) + ", not a " +
              TypeName(type);
    }
    Debug::LogError(std::string("Animator.") + operation + " on \"" + gameObject().name +
                    "\": " + why);
    return nullptr;
}

float Animator::GetFloat(std::string_view parameter) const {
    const float* v = Parameter(parameter, AnimatorControllerParameterType::Float, "GetFloat");
    return v ? *v : 0;
}
void Animator::SetFloat(std::string_view parameter, float value) {
    if (float* v = Parameter(parameter, AnimatorControllerParameterType::Float, "SetFloat"))
        *v = value;
}
int Animator::GetInteger(std::string_view parameter) const {
    const float* v = Parameter(parameter, AnimatorControllerParameterType::Int, "GetInteger");
    // The cast loses no fraction: an int parameter gets its value only from an int default or
    // SetInteger, as SetFloat is refused on it.
    return v ? static_cast<int>(*v) : 0;
}
void Animator::SetInteger(std::string_view parameter, int value) {
    if (float* v = Parameter(parameter, AnimatorControllerParameterType::Int, "SetInteger"))
        *v = static_cast<float>(value);
}
bool Animator::GetBool(std::string_view parameter) const {
    const float* v = Parameter(parameter, AnimatorControllerParameterType::Bool, "GetBool", true);
    return v && *v != 0;
}
void Animator::SetBool(std::string_view parameter, bool value) {
    if (float* v = Parameter(parameter, AnimatorControllerParameterType::Bool, "SetBool"))
        *v = value ? 1.0f : 0.0f;
}
// The trigger stays set until ResetTrigger or a restart of the controller; neither GetBool nor
// Update clears it.
void Animator::SetTrigger(std::string_view parameter) {
    if (float* v = Parameter(parameter, AnimatorControllerParameterType::Trigger, "SetTrigger"))
        *v = 1;
}
void Animator::ResetTrigger(std::string_view parameter) {
    if (float* v = Parameter(parameter, AnimatorControllerParameterType::Trigger, "ResetTrigger"))
        *v = 0;
}

// The "controller" field is bound straight to the member, bypassing SetRuntimeAnimatorController,
// which is why the start is left to BeginController. "speed" follows the same rule as SetSpeed.
void Animator::Bind(TypeBuilder<Animator>& type) {
    type.Field("controller", &Animator::controller_)
        .Field("speed", &Animator::speed_, Rules::NotNegative);
}

void FieldCodec<std::shared_ptr<const AnimatorController>>::Load(
    std::shared_ptr<const AnimatorController>& out, const SceneValue& n, LoadContext&) {
    LoadAssetReference(out, n, "animator controller",
                       [](std::string_view path) { return AnimatorController::Load(path); });
}

namespace {
const Registered<Animator> registered("Animator");
}

}  // namespace Quarn::Engine
