/*
 * Turns a scene data object into a curve, raising an error tied to the offending value when
 * something does not fit. Members are gathered in whatever order they come, then the keys are read
 * and checked as a whole. The output is assigned last, so a failed load leaves the previous curve
 * untouched.
 */
#include "engine/reflect/CurveCodec.h"

#include <string>
#include <vector>

namespace Quarn::Engine {

namespace {

WrapMode LoadWrapMode(const SceneValue& n) {
    LoadContext::ExpectKind(n, SceneValue::Kind::String);
    if (n.Text() == "Clamp") return WrapMode::Clamp;
    if (n.Text() == "Loop") return WrapMode::Loop;
    if (n.Text() == "PingPong") return WrapMode::PingPong;
    LoadContext::Fail(n, "unknown wrap mode \"" + n.AsString() +
                             "\": expected \"Clamp\", \"Loop\" or \"PingPong\"");
}

Keyframe LoadKey(const SceneValue& n) {
    float v[6] = {0, 0, 0, 0, Keyframe::kDefaultWeight, Keyframe::kDefaultWeight};
    // Two to six numbers pass here, and slots not given keep their defaults: [0.7, 1.15] gets
    // tangents of 0 and default weights. Three or five numbers also pass, and the parity test
    // below rejects them.
    Detail::LoadFloats(v, 6, n, 2);
    if (n.Items().size() % 2 != 0)
        LoadContext::Fail(n,
                          "a key is [time, value], [time, value, inTangent, outTangent] or "
                          "[time, value, inTangent, outTangent, inWeight, outWeight]");
    return {v[0], v[1], v[2], v[3], v[4], v[5]};
}

}  // namespace

void FieldCodec<AnimationCurve>::Load(AnimationCurve& out, const SceneValue& n, LoadContext&) {
    LoadContext::ExpectKind(n, SceneValue::Kind::Object);
    std::vector<Keyframe> keys;
    WrapMode pre = WrapMode::Clamp, post = WrapMode::Clamp;
    // Stays null when "keys" is absent, which is an error, whereas an empty list is accepted as
    // far as this function goes.
    const SceneValue* keyList = nullptr;
    for (const auto& [name, value] : n.Members()) {
        if (name == "keys") {
            LoadContext::ExpectKind(value, SceneValue::Kind::Array);
            keyList = &value;
        } else if (name == "preWrapMode") {
            pre = LoadWrapMode(value);
        } else if (name == "postWrapMode") {
            post = LoadWrapMode(value);
        } else {
            LoadContext::Fail(value, "unknown member \"" + std::string(name) +
                                         "\" of a curve: expected \"keys\", \"preWrapMode\" or "
                                         "\"postWrapMode\"");
        }
    }
    if (!keyList) LoadContext::Fail(n, "a curve needs its \"keys\"");
    for (const SceneValue& key : keyList->Items()) keys.push_back(LoadKey(key));
    std::size_t at = 0;
    // Keys were pushed in list order, so the index reported by the check also finds the scene
    // value to blame.
    if (const char* problem = AnimationCurve::Check(keys, &at))
        LoadContext::Fail(keyList->Items()[at], "curve key " + std::to_string(at) + ": " + problem);
    out = AnimationCurve(std::move(keys), pre, post);
}

}  // namespace Quarn::Engine
