/*
 * Checks motion authored on the animator's own object, through curves with an empty path. The
 * clips move or turn the object; depending on applyRootMotion and an enabled OnAnimatorMove taker,
 * the animator applies that motion, only reports it, or leaves it to the taker.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "tests/engine/anim/AnimFixture.h"
#include "tests/engine/math/MathAssertions.h"

namespace {

using animtest::AnimTest;
using animtest::Mover;
using eng::Animator;
using eng::Vector3;

class AnimatorRootMotion : public AnimTest {
protected:
    // Walks two metres forward per one-second loop, turning 90 degrees in the second clip.
    Animator& walker(bool turning = false) {
        writeClip("Stride", R"(<clip length="1" loop="true">
  <curve path="" property="position"><key time="0" value="0,0,0"/><key time="1" value="0,0,2"/></curve>
</clip>
)");
        writeClip("Turn", R"(<clip length="1" loop="false">
  <curve path="" property="rotation"><key time="0" value="0,0,0"/><key time="1" value="0,90,0"/></curve>
</clip>
)");
        writeController("Walker", std::string(R"(<controller>
  <layer name="Base" default=")") + (turning ? "Turn" : "Stride") +
                                      R"(">
    <state name="Stride" clip="Stride"/><state name="Turn" clip="Turn"/>
  </layer>
</controller>
)");
        Animator& a = hero("Walker");
        // Turns the clip's forward z motion into world x, so motion applied without the object's
        // rotation would show up on the wrong axis.
        a.transform()->setRotation(eng::Quaternion::euler(0, 90, 0));  // facing +x
        return a;
    }
};

TEST_F(AnimatorRootMotion, MovesTheObjectAlongItsFacingAcrossLoops) {
    Animator& a = walker();
    a.applyRootMotion = true;
    EXPECT_TRUE(a.hasRootMotion());
    step(1.5f);
    // Two metres a second for 1.5 s is 3. The wrap at 1 s, where the key value drops from 2 to 0,
    // must not pull the object back.
    EXPECT_TRUE(eng::test::near(a.transform()->position(), {3, 0, 0}, 1e-3f)) << a.transform()->position();
    EXPECT_NEAR(a.deltaPosition().x, 2 / 30.0f, 1e-4) << "the last frame's share";
}

TEST_F(AnimatorRootMotion, TurnsTheObjectByTheRootRotation) {
    Animator& a = walker(true);
    a.applyRootMotion = true;
    step(2);
    // The clip does not loop, so two seconds add its 90 degrees once to the initial 90.
    EXPECT_TRUE(eng::test::sameRotation(a.transform()->rotation(), eng::Quaternion::euler(0, 180, 0), 1e-4f));
}

TEST_F(AnimatorRootMotion, StaysPutWithoutApplyRootMotion) {
    Animator& a = walker();
    step(1);
    EXPECT_EQ(a.transform()->position(), Vector3::zero());
    EXPECT_GT(a.deltaPosition().x, 0) << "the deltas are still worked out";
}

TEST_F(AnimatorRootMotion, OnAnimatorMoveTakesTheMotionInstead) {
    Animator& a = walker();
    a.applyRootMotion = true;
    auto* mover = a.gameObject()->AddComponent<Mover>();
    step(1);
    EXPECT_EQ(a.transform()->position(), Vector3::zero());
    EXPECT_EQ(mover->moves, 30);
    EXPECT_TRUE(eng::test::near(mover->taken, {2, 0, 0}, 1e-3f)) << mover->taken;

    mover->setEnabled(false);
    // The object is still at the origin, so half a second at 2 m/s brings it to x 1.
    step(0.5f);
    EXPECT_TRUE(eng::test::near(a.transform()->position(), {1, 0, 0}, 1e-3f))
        << "a disabled taker leaves it to the animator";
}

}  // namespace
