// Keyframe curves: evaluation between and beyond the keys, and the curves of scene data.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/reflect/CurveCodec.h"
#include "support/WorldFixture.h"

namespace Quarn::Engine {
namespace {

// Checks keyframe curves from the bare formula up to their form in scene files. Values inside the
// keys are compared with hand-computed cubic results and, for weighted tangents, with a
// brute-force Bezier search; times outside the keys go through the wrap modes. Keys must be
// finite, rise strictly in time and have weights in 0..1, and both the check function and the
// constructor enforce this. The last tests load curves through a registered component, so that
// parsing, defaults and the file and line of an error are covered too.
TEST(AnimationCurve, TheDefaultCurveMapsEveryTimeToItselfAndOneKeyIsConstant) {
    const AnimationCurve identity;
    for (float t : {-2.5f, 0.0f, 0.3f, 1.0f, 7.0f}) EXPECT_EQ(identity.Evaluate(t), t);
    const AnimationCurve one({{2, 5, 1, 1}});
    for (float t : {-1.0f, 2.0f, 9.0f}) EXPECT_EQ(one.Evaluate(t), 5);
}

TEST(AnimationCurve, SegmentsAreCubicHermiteBetweenTheKeys) {
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 1, 1);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Leaves (0, 0) at slope 2 and arrives flat at (1, 1).
    const AnimationCurve steep({{0, 0, 0, 2}, {1, 1, 0, 0}});
    // A stretched segment: the tangents are per unit of time, not per segment.
    const AnimationCurve wide({{0, 0, 0, 0.5f}, {4, 2, 0.5f, 0}});
    // With u as the share of the segment, ease at 0.25 is 3u² - 2u³ = 0.1875 - 0.03125 = 0.15625.
    // Steep at 0.5 adds its starting slope to the half way value: 0.5 + 2 * 0.125 = 0.75. Wide has
    // slope 0.5 at both ends over 4 units, so it is a straight line and gives 0.5 at time 1;
    // tangents not scaled by the 4 would miss that.
    struct Case {
        const AnimationCurve& curve;
        float time, value;
    } cases[] = {
        {line, 0, 0},         {line, 0.25f, 0.25f},    {line, 1, 1},
        {ease, 0.5f, 0.5f},   {ease, 0.25f, 0.15625f}, {ease, 0.75f, 0.84375f},
        {steep, 0.5f, 0.75f}, {steep, 1, 1},           {wide, 2, 1},
        {wide, 1, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.value, 1e-6f);
    }
}

TEST(AnimationCurve, ManyKeysFindTheirSegmentAndMayOvershoot) {
    // An overshoot to 1.2 half way, settling on 1.
    const AnimationCurve bounce(
        {{0, 0, 0, 0}, {0.5f, 1.2f, 0, 0}, {0.8f, 0.9f, 0, 0}, {1, 1, 0, 0}});
    // An inner key belongs to two segments and must give its own value from either. 1.2 also shows
    // that results are not limited to the range of the first and last keys.
    EXPECT_FLOAT_EQ(bounce.Evaluate(0.5f), 1.2f);
    EXPECT_FLOAT_EQ(bounce.Evaluate(0.8f), 0.9f);
    EXPECT_NEAR(bounce.Evaluate(0.25f), 0.6f, 1e-6f);  // flat ends: the middle is the mean
    EXPECT_NEAR(bounce.Evaluate(0.9f), 0.95f, 1e-6f);
    EXPECT_FLOAT_EQ(bounce.Evaluate(1), 1);
}

// The weighted segment against the Bezier curve it stands for, found by fine sampling.
float BezierByBruteForce(const Keyframe& a, const Keyframe& b, float time) {
    auto d = [](float v) { return static_cast<double>(v); };
    // Time is mapped to u in 0..1 across the segment, so the two keys must differ in time.
    const double dt = d(b.time) - d(a.time), u = (d(time) - d(a.time)) / dt;
    // Handle positions along that same 0..1 axis: the left one lies outWeight from the start, the
    // right one inWeight back from the end.
    const double x1 = d(a.outWeight), x2 = 1.0 - d(b.inWeight);
    // A handle's height follows its tangent for the time it spans. In the first case below that is
    // 0 + 3 * 1 * 0.9 = 2.7.
    const double y1 = d(a.value) + d(a.outTangent) * dt * d(a.outWeight);
    const double y2 = d(b.value) - d(b.inTangent) * dt * d(b.inWeight);
    auto cubic = [](double p0, double p1, double p2, double p3, double s) {
        const double r = 1 - s;
        return r * r * r * p0 + 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s * p3;
    };
    // Both the curve's x and u lie in 0..1, so a miss of 2 is beaten by the first sample.
    double best = 0, miss = 2;
    // The curve gives x and y for a parameter s, not y for a time, so the s whose x comes nearest
    // to u is searched for. Weights within 0..1 keep x from turning back, so there is one place to
    // find.
    for (int i = 0; i <= 200000; ++i) {
        const double s = i / 200000.0, m = std::fabs(cubic(0, x1, x2, 1, s) - u);
        if (m < miss) miss = m, best = s;
    }
    return static_cast<float>(cubic(d(a.value), y1, y2, d(b.value), best));
}

TEST(AnimationCurve, WeightsPullTheTangentsFurtherOrLessFar) {
    // In the middle case the handles lie at 1 and 0, and x stops advancing at s = 0.5: the curve
    // is vertical there, the hardest spot for a solver working from x.
    const Keyframe cases[][2] = {
        {{0, 0, 0, 3, 0, 0.9f}, {1, 1, 0, 0, 0.1f, 0}},
        {{0, 0, 0, 0, 0, 1}, {2, 1, 0, 0, 1, 0}},  // the steepest: both handles across
        {{0, 1, 0, -4, 0, 0.05f}, {1, 0, 2, 0, 0.6f, 0}},
    };
    for (const auto& keys : cases) {
        const AnimationCurve curve({keys[0], keys[1]});
        // Shares 0 and 1 land on the keys themselves, where the weighted form must still give
        // their values.
        for (float share : {0.0f, 0.1f, 0.3f, 0.5f, 0.77f, 1.0f}) {
            const float t = keys[0].time + share * (keys[1].time - keys[0].time);
            SCOPED_TRACE(t);
            EXPECT_NEAR(curve.Evaluate(t), BezierByBruteForce(keys[0], keys[1], t), 2e-4f);
        }
    }
    // Weights near a third are close to the plain segment.
    const AnimationCurve plain({{0, 0, 0, 2}, {1, 1, 0, 0}});
    // With weights of exactly 1/3 the handles lie at 1/3 and 2/3, x(s) equals s, and the Bezier is
    // the plain Hermite segment. 0.3334 is slightly off, hence the wider tolerance.
    const AnimationCurve near({{0, 0, 0, 2, 0.3334f, 0.3334f}, {1, 1, 0, 0, 0.3334f, 0.3334f}});
    for (float t : {0.2f, 0.5f, 0.9f}) EXPECT_NEAR(near.Evaluate(t), plain.Evaluate(t), 1e-3f);
}

TEST(AnimationCurve, BeyondTheKeysTheWrapModesClampRepeatOrSwing) {
    const std::vector<Keyframe> keys = {{1, 10, 10, 10}, {3, 30, 10, 10}};  // a line over 1..3
    // The keys span 2 units from time 1. Loop at 4 is 3 past the start, 3 mod 2 = 1, so time 2 and
    // value 20; at -0.5 it is -1.5, which wraps up to 0.5 and gives 15. PingPong has a period of
    // 4: at 6.5 it is 5.5 past the start, 5.5 mod 4 = 1.5, so time 2.5 and value 25.
    struct Case {
        WrapMode mode;
        float time, value;
    } cases[] = {
        {WrapMode::Clamp, 0, 10},       {WrapMode::Clamp, 4, 30},    {WrapMode::Loop, 4, 20},
        {WrapMode::Loop, 5, 10},        {WrapMode::Loop, 0, 20},     {WrapMode::Loop, -0.5f, 15},
        {WrapMode::PingPong, 4, 20},    {WrapMode::PingPong, 5, 10}, {WrapMode::PingPong, 0, 20},
        {WrapMode::PingPong, 6.5f, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        const AnimationCurve curve(keys, c.mode, c.mode);
        EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-4f);
        // Each side follows its own mode.
        const AnimationCurve before(keys, c.mode, WrapMode::Clamp);
        const AnimationCurve after(keys, WrapMode::Clamp, c.mode);
        // No case lies within 1..3, so the time alone tells which side's mode applies. The curve
        // with that mode on the other side clamps to the end value, 10 or 30.
        EXPECT_NEAR((c.time < 1 ? before : after).Evaluate(c.time), c.value, 1e-4f);
        EXPECT_EQ((c.time < 1 ? after : before).Evaluate(c.time), c.time < 1 ? 10 : 30);
    }
    // A time that is no number gives no number, and reads nothing outside the keys.
    const AnimationCurve loop(keys, WrapMode::Loop, WrapMode::Loop);
    // NaN and infinity have no remainder to wrap with, so the result has to be NaN and not an
    // index into the keys.
    EXPECT_TRUE(std::isnan(loop.Evaluate(NAN)));
    EXPECT_TRUE(std::isnan(loop.Evaluate(INFINITY)));
}

TEST(AnimationCurve, KeysOutOfOrderOrNotFiniteAreRefused) {
    struct Case {
        std::vector<Keyframe> keys;
        std::size_t at;
        const char* problem;
    } cases[] = {
        {{{0, 0}, {1, 1}, {0.5f, 2}}, 2, "times must rise"},
        {{{0, 0}, {0, 1}}, 1, "times must rise"},
        {{{0, NAN}}, 0, "must be finite"},
        {{{0, 0}, {1, 1, INFINITY, 0}}, 1, "must be finite"},
        {{{0, 0, 0, 0, 0.2f, 1.5f}}, 0, "weights must lie in 0..1"},
        {{{0, 0, 0, 0, -0.1f, 0.2f}}, 0, "weights must lie in 0..1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        // No case expects 99, so a check that reports a problem without setting the index fails.
        // The index is that of the later key of a badly ordered pair, and equal times count as out
        // of order.
        std::size_t at = 99;
        const char* problem = AnimationCurve::Check(c.keys, &at);
        ASSERT_NE(problem, nullptr);
        EXPECT_NE(std::string(problem).find(c.problem), std::string::npos) << problem;
        EXPECT_EQ(at, c.at);
        // The constructor refuses the same keys by throwing, so a curve cannot be built from them.
        EXPECT_THROW(AnimationCurve{c.keys}, std::invalid_argument);
    }
    EXPECT_EQ(AnimationCurve::Check(std::vector<Keyframe>{{0, 0}, {1, 1}}), nullptr);
}

struct CurveHolder : Component {
    AnimationCurve curve;
    static void Bind(TypeBuilder<CurveHolder>& t) { t.Field("curve", &CurveHolder::curve); }
};
// The name given here is the one the scene text below uses as "type".
const Registered<CurveHolder> registered("CurveTestHolder");

class CurveScene : public Testing::WorldTest {
protected:
    // Returns a reference into the component. The local list of roots ends with the call, so the
    // reference is good only while the world keeps the object.
    const AnimationCurve& Load(const std::string& curve) {
        auto roots = LoadText(R"({"objects": [{"name": "Holder", "components": [
            {"type": "CurveTestHolder", "curve": )" +
                              curve + "}]}]}");
        return roots.front()->GetComponent<CurveHolder>()->curve;
    }
    // A curve that loads by mistake yields "loaded", which matches no expected message and shows
    // up in the failure output.
    std::string LoadError(const std::string& curve) {
        try {
            Load(curve);
        } catch (const SceneError& e) {
            return e.what();
        }
        return "loaded";
    }
};

TEST_F(CurveScene, ScenesWriteKeysAsListsOfNumbersWithOptionalTangentsAndWeights) {
    // Two numbers leave the tangents at 0, four add them, and six add the in and out weights.
    const AnimationCurve& c = Load(R"({"keys": [[0, 0], [0.5, 2, 1, -1], [1, 1, 0, 0, 0.5, 0.25]],
        "preWrapMode": "PingPong", "postWrapMode": "Loop"})");
    ASSERT_EQ(c.length(), 3);
    EXPECT_EQ(c.keys()[0], (Keyframe{0, 0, 0, 0}));
    EXPECT_EQ(c.keys()[1], (Keyframe{0.5f, 2, 1, -1}));
    EXPECT_EQ(c.keys()[2], (Keyframe{1, 1, 0, 0, 0.5f, 0.25f}));
    EXPECT_EQ(c.preWrapMode, WrapMode::PingPong);
    EXPECT_EQ(c.postWrapMode, WrapMode::Loop);
    EXPECT_EQ(Load(R"({"keys": []})").Evaluate(3), 3) << "no keys: every time maps to itself";
}

TEST_F(CurveScene, BrokenCurvesAreLoadErrorsNamingTheLine) {
    struct Case {
        const char* curve;
        const char* error;
    } cases[] = {
        {R"([[0, 0], [1, 1]])", "expected an object"},
        {R"({"postWrapMode": "Loop"})", "a curve needs its \"keys\""},
        {R"({"keys": [[0, 0], [1, 1]], "wrap": 1})", "unknown member \"wrap\""},
        {R"({"keys": [[0, 0]], "preWrapMode": "Once"})", "unknown wrap mode \"Once\""},
        {R"({"keys": [[0, 0, 1]]})", "a key is [time, value]"},
        {R"({"keys": [[0]]})", "expected a list of 2 or 6 numbers"},
        {R"({"keys": [[0, 0],
                      [1, 1],
                      [0.5, 2]]})",
         "curve key 2: times must rise"},
        {R"({"keys": [[0, 0, 0, 0, 2, 0]]})", "weights must lie in 0..1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.curve);
        const std::string error = LoadError(c.curve);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_NE(error.find("CurveTestHolder"), std::string::npos) << error;
    }
    EXPECT_NE(LoadError(cases[6].curve).find(":4:"), std::string::npos)
        << "the line of the key out of order: " << LoadError(cases[6].curve);
}

}  // namespace
}  // namespace Quarn::Engine
