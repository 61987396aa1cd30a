/*
 * Wraps the tolerance comparisons of Vector3 and Quaternion as gtest results, so a failed check
 * prints both values and the tolerance.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng::test {

// Use with EXPECT_TRUE so a failure prints both values.
inline ::testing::AssertionResult near(Vector3 actual, Vector3 expected, float eps = 1e-5f) {
    // Float error grows with the size of the components, so callers comparing long vectors need a
    // larger eps.
    if (Vector3::approximately(actual, expected, eps)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " is not within " << eps << " of " << expected;
}

inline ::testing::AssertionResult sameRotation(Quaternion actual, Quaternion expected, float eps = 1e-5f) {
    if (Quaternion::approximately(actual, expected, eps)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << actual << " is not the rotation " << expected << " (eps " << eps << ")";
}

}  // namespace eng::test
