#pragma once
// Component-wise closeness of vectors and colours, for tests.
#include <gtest/gtest.h>

#include "engine/math/Math.h"

namespace Quarn::Engine::Testing {

inline void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

inline void ExpectNear(Color a, Color b, float eps = 1e-5f) {
    EXPECT_NEAR(a.r, b.r, eps);
    EXPECT_NEAR(a.g, b.g, eps);
    EXPECT_NEAR(a.b, b.b, eps);
    EXPECT_NEAR(a.a, b.a, eps);
}

}  // namespace Quarn::Engine::Testing
