/*
 * Checks quaternion rotations in a left-handed frame: the direction of turn, Euler angles both
 * ways, look rotations, interpolation and degenerate input. Products act on a vector from right to
 * left, and Euler angles are in degrees, applied as roll, pitch, then yaw. A quaternion and its
 * negative are the same rotation, so results are judged as rotations, angles or turned vectors and
 * not by raw components. Where the input gives no direction or has zero length, the expected
 * answer is the identity.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "tests/engine/math/MathAssertions.h"

namespace eng {
namespace {

using test::near;
using test::sameRotation;

TEST(QuaternionTest, PositiveAnglesTurnLeftHanded) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    // Positive pitch tips forward down, so looking up takes a negative x angle. The last row is a
    // half turn about y, which negates x and z and keeps y.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{0, -90, 0}, Vector3::forward(), Vector3::left()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{90, 0, 0}, Vector3::up(), Vector3::forward()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        {{0, 180, 0}, {1, 2, 3}, {-1, 2, -3}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(near(Quaternion::euler(c.euler) * c.input, c.expected)) << "euler " << c.euler;
    }
    EXPECT_TRUE(sameRotation(Quaternion::angleAxis(90, Vector3::up()), Quaternion::euler(0, 90, 0)));
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    // Pitch first leaves right alone and yaw then turns it to back; yaw first would end at up.
    EXPECT_TRUE(near(Quaternion::euler(90, 90, 0) * Vector3::right(), Vector3::back()));
    // Roll first takes right to up, then pitch takes up to forward, then yaw takes forward to right.
    EXPECT_TRUE(near(Quaternion::euler(90, 90, 90) * Vector3::right(), Vector3::right()));

    // Angles with no symmetry between them, so a wrong order cannot match by chance.
    const float x = 25, y = -70, z = 130;
    Quaternion composed =
        Quaternion::euler(0, y, 0) * Quaternion::euler(x, 0, 0) * Quaternion::euler(0, 0, z);
    EXPECT_TRUE(sameRotation(Quaternion::euler(x, y, z), composed));
}

TEST(QuaternionTest, CompositionTurnsTheRightOperandFirst) {
    Quaternion a = Quaternion::euler(30, 45, 10);
    Quaternion b = Quaternion::angleAxis(-75, {1, 2, -0.5f});
    const Vector3 v{0.3f, -2, 5};
    // The vector is about 5.4 long and scales the rounding error, hence the looser tolerance.
    EXPECT_TRUE(near((a * b) * v, a * (b * v), 1e-4f));
    // Shows that these two rotations do not commute; otherwise the check above would pass for
    // either order.
    EXPECT_FALSE(near((b * a) * v, a * (b * v), 1e-2f));
    EXPECT_TRUE(near(Quaternion::inverse(a) * (a * v), v, 1e-4f));
    EXPECT_TRUE(sameRotation(a * Quaternion::inverse(a), Quaternion::identity()));
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
    // Pitch within (-90, 90) has one answer; angles come back in [0, 360).
    const Vector3 cases[] = {{0, 0, 0},      {10, 20, 30},     {-10, 45, 0},
                             {80, 270, 190}, {-89, 359.5f, 1}, {0, -180.5f, -30}};
    for (Vector3 in : cases) {
        Vector3 out = Quaternion::euler(in).eulerAngles();
        for (float angle : {out.x, out.y, out.z}) {
            EXPECT_GE(angle, 0.0f) << out;
            EXPECT_LT(angle, 360.0f) << out;
        }
        // Input and output may differ by whole turns, so they are compared as angles: -10 comes
        // back as 350, and the difference is 0.
        EXPECT_NEAR(Mathf::deltaAngle(out.x, in.x), 0.0f, 1e-3f) << in << " -> " << out;
        EXPECT_NEAR(Mathf::deltaAngle(out.y, in.y), 0.0f, 1e-3f) << in << " -> " << out;
        EXPECT_NEAR(Mathf::deltaAngle(out.z, in.z), 0.0f, 1e-3f) << in << " -> " << out;
    }
}

TEST(QuaternionTest, EulerAnglesRebuildAnyRotation) {
    // Straight up or down, yaw and roll share an axis and the angles are not unique, but they must still
    // rebuild the rotation; near there a careless extraction loses it.
    const Vector3 gimbal[] = {
        {90, 30, 0}, {90, 30, 40}, {270, 10, 20}, {89.99f, 200, 70}, {-89.999f, 5, 300}};
    for (Vector3 in : gimbal) {
        Quaternion q = Quaternion::euler(in);
        EXPECT_TRUE(sameRotation(Quaternion::euler(q.eulerAngles()), q, 2e-5f))
            << in << " -> " << q.eulerAngles();
    }
    // There the roll goes into the yaw: pitch 90 keeps yaw minus roll, pitch -90 keeps yaw plus roll.
    struct Folded {
        Vector3 in;
        Vector3 out;
    };
    // Yaw 30 minus roll 40 is -10, read back as 350. At the other pole yaw 10 plus roll 20 gives
    // 30, and pitch -90 is read back as 270.
    const Folded folded[] = {{{90, 30, 40}, {90, 350, 0}}, {{-90, 10, 20}, {270, 30, 0}}};
    for (const Folded& f : folded) {
        Vector3 out = Quaternion::euler(f.in).eulerAngles();
        EXPECT_NEAR(Mathf::deltaAngle(out.x, f.out.x), 0.0f, 1e-2f) << f.in << " -> " << out;
        EXPECT_NEAR(Mathf::deltaAngle(out.y, f.out.y), 0.0f, 1e-2f) << f.in << " -> " << out;
        // Compared exactly: in the folded case roll has to be set to zero, not computed to
        // something near it.
        EXPECT_EQ(out.z, 0.0f) << f.in << " -> " << out;
    }
    // The fixed seed makes a failure repeatable. Angles beyond half a turn either way also yield
    // quaternions with negative w.
    Random random(2024);
    for (int i = 0; i < 500; ++i) {
        Quaternion q = Quaternion::angleAxis(random.nextFloat(-360, 360), random.nextOnUnitSphere());
        EXPECT_TRUE(sameRotation(Quaternion::euler(q.eulerAngles()), q, 2e-5f)) << q;
    }
}

TEST(QuaternionTest, LookRotationPointsForwardAndKeepsUp) {
    EXPECT_TRUE(sameRotation(Quaternion::lookRotation(Vector3::forward()), Quaternion::identity()));
    EXPECT_TRUE(sameRotation(Quaternion::lookRotation(Vector3::right()), Quaternion::euler(0, 90, 0)));
    // Down is parallel to the default up, yet the result must still be a plain pitch with no added
    // yaw or roll.
    EXPECT_TRUE(sameRotation(Quaternion::lookRotation(Vector3::down()), Quaternion::euler(90, 0, 0)));

    struct Case {
        Vector3 forward;
        Vector3 up;
    };
    // The forwards are not unit length, so lookRotation has to normalise them. The last row tilts
    // up by 45 degrees and so asks for roll.
    const Case cases[] = {
        {{1, 1, 0}, Vector3::up()}, {{-3, 0.5f, -2}, Vector3::up()}, {{0, 0, 5}, {1, 1, 0}}};
    for (const Case& c : cases) {
        Quaternion q = Quaternion::lookRotation(c.forward, c.up);
        EXPECT_TRUE(near(q * Vector3::forward(), c.forward.normalized())) << c.forward;
        // Right stays square to the requested up, and the turned up leans towards it.
        EXPECT_NEAR(Vector3::dot(q * Vector3::right(), c.up), 0.0f, 1e-5f) << c.forward;
        EXPECT_GT(Vector3::dot(q * Vector3::up(), c.up), 0.0f) << c.forward;
    }
}

TEST(QuaternionTest, LookRotationDegenerateInput) {
    // A zero vector gives no direction to face, so nothing is turned.
    EXPECT_TRUE(sameRotation(Quaternion::lookRotation(Vector3::zero()), Quaternion::identity()));
    // Up parallel to forward: there is no roll to honour, but forward must still be met.
    EXPECT_TRUE(near(Quaternion::lookRotation(Vector3::up()) * Vector3::forward(), Vector3::up()));
    EXPECT_TRUE(near(Quaternion::lookRotation({0, -2, 0}) * Vector3::forward(), Vector3::down()));
}

TEST(QuaternionTest, SlerpEndsMidpointAndClamp) {
    Quaternion a = Quaternion::euler(0, 10, 0);
    Quaternion b = Quaternion::euler(0, 110, 0);
    EXPECT_TRUE(sameRotation(Quaternion::slerp(a, b, 0), a));
    EXPECT_TRUE(sameRotation(Quaternion::slerp(a, b, 1), b));
    EXPECT_TRUE(sameRotation(Quaternion::slerp(a, b, 0.5f), Quaternion::euler(0, 60, 0)));
    // The two yaws are 100 degrees apart, so a quarter of the way is 10 + 25 = 35.
    EXPECT_TRUE(sameRotation(Quaternion::slerp(a, b, 0.25f), Quaternion::euler(0, 35, 0)));
    EXPECT_TRUE(sameRotation(Quaternion::slerp(a, b, -1), a));
    EXPECT_TRUE(sameRotation(Quaternion::slerp(a, b, 2), b));
    // Nearly equal rotations take the lerp path; it must still land in between.
    Quaternion c = Quaternion::euler(0, 10.5f, 0);
    EXPECT_TRUE(sameRotation(Quaternion::slerp(a, c, 0.5f), Quaternion::euler(0, 10.25f, 0)));
}

TEST(QuaternionTest, InterpolationTakesTheShortWay) {
    // 350 to 10 passes through 0, not 180; the same when b comes with the opposite sign.
    Quaternion a = Quaternion::euler(0, 350, 0);
    Quaternion b = Quaternion::euler(0, 10, 0);
    Quaternion minusB{-b.x, -b.y, -b.z, -b.w};
    // One of b and minusB has a negative dot product with a. Unless the sign is flipped in that
    // case, the blend would go the long way round.
    for (Quaternion to : {b, minusB}) {
        EXPECT_TRUE(sameRotation(Quaternion::slerp(a, to, 0.5f), Quaternion::identity()));
        // Halfway between the ends lerp and slerp agree by symmetry, so both can expect the
        // identity.
        EXPECT_TRUE(sameRotation(Quaternion::lerp(a, to, 0.5f), Quaternion::identity()));
    }
    EXPECT_TRUE(sameRotation(Quaternion::lerp(a, b, 3), b));
}

TEST(QuaternionTest, AngleBetweenRotations) {
    struct Case {
        Quaternion a;
        Quaternion b;
        float degrees;
    };
    Quaternion q = Quaternion::euler(20, 30, 40);
    // A yaw of 270 is 90 the other way, and the negated q is at angle 0. The last row is hard for
    // an arc cosine: the cosine of half of 0.01 degrees rounds to 1 in float, which would read as
    // 0 and miss by more than the tolerance. The axis {1, 1, 1} is not unit length, so angleAxis
    // has to normalise it.
    const Case cases[] = {
        {Quaternion::identity(), Quaternion::euler(0, 90, 0), 90},
        {Quaternion::identity(), Quaternion::euler(0, 270, 0), 90},
        {Quaternion::identity(), Quaternion::euler(180, 0, 0), 180},
        {q, q * Quaternion::angleAxis(45, {1, 1, 1}), 45},
        {q, {-q.x, -q.y, -q.z, -q.w}, 0},
        {q, q * Quaternion::angleAxis(0.01f, Vector3::up()), 0.01f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Quaternion::angle(c.a, c.b), c.degrees, 1e-3f) << c.a << " " << c.b;
    }
}

TEST(QuaternionTest, FromToAndRotateTowards) {
    struct Case {
        Vector3 from;
        Vector3 to;
    };
    // Forward to back and right to {-4, 0, 0} are opposite directions: their cross product is
    // zero, so a perpendicular axis has to be picked some other way.
    const Case cases[] = {{Vector3::forward(), Vector3::right()},
                          {{1, 2, 3}, {-2, 0.5f, 1}},
                          {Vector3::forward(), Vector3::back()},
                          {Vector3::right(), {-4, 0, 0}},
                          {Vector3::up(), Vector3::up()}};
    for (const Case& c : cases) {
        Quaternion q = Quaternion::fromToRotation(c.from, c.to);
        EXPECT_TRUE(near(q * c.from.normalized(), c.to.normalized())) << c.from << " -> " << c.to;
        // The turn must be no larger than the angle between the vectors, which rules out an extra
        // twist about the target.
        EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), q), Vector3::angle(c.from, c.to), 1e-3f);
    }
    EXPECT_TRUE(
        sameRotation(Quaternion::fromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity()));

    Quaternion target = Quaternion::euler(0, 90, 0);
    // The step is a limit in degrees: 30 of the 90 are covered here, and the limit of 500 below
    // stops at the target without overshooting.
    EXPECT_TRUE(sameRotation(Quaternion::rotateTowards(Quaternion::identity(), target, 30),
                             Quaternion::euler(0, 30, 0)));
    EXPECT_TRUE(sameRotation(Quaternion::rotateTowards(Quaternion::identity(), target, 500), target));
    // The remaining angle is zero, so a step taken as limit over angle would divide by zero.
    EXPECT_TRUE(sameRotation(Quaternion::rotateTowards(target, target, 5), target));
}

TEST(QuaternionTest, NormalizedAndZeroQuaternion) {
    // Length 5, so the components become 3 / 5 and 4 / 5.
    Quaternion scaled{0, 3, 0, 4};
    EXPECT_TRUE(sameRotation(scaled.normalized(), {0, 0.6f, 0, 0.8f}));
    Quaternion zero{0, 0, 0, 0};
    EXPECT_TRUE(sameRotation(zero.normalized(), Quaternion::identity()));
    // Dividing by a zero length would spread NaN into each later product, so normalising,
    // inverting and a zero axis all fall back to the identity.
    EXPECT_TRUE(sameRotation(Quaternion::inverse(zero), Quaternion::identity()));
    EXPECT_EQ(zero.eulerAngles(), Vector3::zero());
    EXPECT_TRUE(sameRotation(Quaternion::angleAxis(45, Vector3::zero()), Quaternion::identity()));
}

}  // namespace
}  // namespace eng
