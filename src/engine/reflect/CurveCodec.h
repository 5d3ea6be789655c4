#pragma once
// Scene data writes a keyframe curve as its keys and, optionally, its wrap modes:
//
//   "curveForward": {"keys": [[0, 0, 0, 3], [0.7, 1.15], [1, 1]], "postWrapMode": "PingPong"}
//
// A key is [time, value], [time, value, inTangent, outTangent] or those and [inWeight,
// outWeight]; tangents default to 0 and weights to a third. The wrap modes ("preWrapMode",
// "postWrapMode") are "Clamp" (the default), "Loop" or "PingPong". "keys": [] is the curve that
// maps every time to itself.
#include "engine/math/AnimationCurve.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Engine {

template <>
struct FieldCodec<AnimationCurve> {
    static void Load(AnimationCurve& out, const SceneValue& n, LoadContext& ctx);
    static void Clone(AnimationCurve& dst, const AnimationCurve& src, CloneContext&) { dst = src; }
};

}  // namespace Quarn::Engine
