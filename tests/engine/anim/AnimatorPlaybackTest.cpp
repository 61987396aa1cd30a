/*
 * Checks how states advance and how their poses mix: blend trees, direct plays, cross-fades,
 * damped parameters, update clocks and layers. The clips hold Body at a fixed x, so the position
 * read back after a frame reveals the weights that produced it. Most tests start from the same
 * locomotion controller, set parameters or request a state, run frames of 1/30 s and then compare
 * the state info and the pose.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "tests/engine/anim/AnimFixture.h"

namespace {

using animtest::AnimTest;
using eng::Animator;

class AnimatorPlayback : public AnimTest {
protected:
    // Idle holds Body at x 0, Walk at 1, Run at 2 (all one second long but Run, half a second).
    Animator& locomotion() {
        // Equal first and last keys keep each clip's pose constant, so Body's x depends on the
        // weights and not on the time within the clip. With these values x is Walk's weight plus
        // twice Run's.
        writeSlide("Idle", 1, true, 0, 0);
        writeSlide("Walk", 1, true, 1, 1);
        writeSlide("Run", 0.5f, true, 2, 2);
        writeController("Locomotion", R"(<controller>
  <parameter name="Forward" type="float"/>
  <parameter name="stateSpeed" type="float" default="1"/>
  <layer name="Base" default="Move">
    <state name="Move" speedParameter="stateSpeed">
      <blend parameter="Forward">
        <child clip="Idle" threshold="0"/><child clip="Walk" threshold="0.5"/><child clip="Run" threshold="1"/>
      </blend>
    </state>
    <state name="Still" clip="Idle"/>
    <state name="Stride" clip="Walk"/>
  </layer>
</controller>
)");
        return hero("Locomotion");
    }
    // Reduces clip infos to names and weights, in the order the animator lists them.
    static std::vector<std::pair<std::string, float>> clips(const std::vector<eng::AnimatorClipInfo>& list) {
        std::vector<std::pair<std::string, float>> out;
        for (const auto& c : list) {
            out.emplace_back(c.clip->name(), c.weight);
        }
        return out;
    }
};

// One value of Forward with the blended x and the name of the clip that should weigh most.
struct BlendCase {
    float forward;
    float bodyX;
    const char* heaviest;
};

void PrintTo(const BlendCase& c, std::ostream* out) {
    *out << "Forward " << c.forward;
}

class AnimatorBlendByForward : public AnimatorPlayback, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(AnimatorBlendByForward, PicksAndMixesTheChildrenAroundTheParameter) {
    Animator& a = locomotion();
    eng::Transform& b = body(a);
    // A scale other than the default would reveal a blend that also writes properties no clip
    // animates.
    b.setLocalScale({2, 2, 2});
    a.SetFloat("Forward", GetParam().forward);
    frames(2);
    EXPECT_NEAR(b.localPosition().x, GetParam().bodyX, 1e-4) << "forward " << GetParam().forward;
    EXPECT_EQ(b.localScale(), eng::Vector3(2, 2, 2)) << "no clip animates the scale";
    const auto list = clips(a.GetCurrentAnimatorClipInfo(0));
    ASSERT_FALSE(list.empty());
    float total = 0;
    std::string heaviest;
    float most = 0;
    for (const auto& [name, w] : list) {
        total += w;
        // The strict comparison keeps the first clip on a tie; none of the cases below has equal
        // weights.
        if (w > most) {
            most = w;
            heaviest = name;
        }
    }
    EXPECT_NEAR(total, 1, 1e-5);
    EXPECT_EQ(heaviest, GetParam().heaviest);
}

// At 0.8 the parameter is 0.6 of the way from Walk's threshold 0.5 to Run's 1, so x is 0.4 times 1
// plus 0.6 times 2, or 1.6. The values 3 and -1 lie outside the thresholds and stay with the
// nearest end clip instead of extrapolating.
INSTANTIATE_TEST_SUITE_P(Cases, AnimatorBlendByForward,
                         ::testing::Values(BlendCase{0, 0, "Idle"}, BlendCase{0.5f, 1, "Walk"},
                                           BlendCase{0.8f, 1.6f, "Run"}, BlendCase{1, 2, "Run"},
                                           BlendCase{3, 2, "Run"}, BlendCase{-1, 0, "Idle"}));

TEST_F(AnimatorPlayback, ABlendStateLastsAsLongAsItsClipsByWeightAndSpeedsUpWithItsParameter) {
    Animator& a = locomotion();
    a.SetFloat("Forward", 0.75f);  // half Walk (1 s), half Run (0.5 s)
    frames(1);
    // Half of 1 s plus half of 0.5 s gives 0.75 s.
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).length, 0.75f, 1e-5);
    // Rewinds the state, because the frame above has already moved its time on.
    a.Play("Move", 0, 0);
    a.SetFloat("stateSpeed", 2);
    a.speed = 0.5f;
    frames(15);  // half a second at 2 x 0.5
    // The state's multiplier and the animator's speed cancel out, so 0.5 s of clip time passes.
    // Divided by the blended length of 0.75 s, that is about 0.667 loops.
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f / 0.75f, 1e-3);
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).speedMultiplier, 2);
}

TEST_F(AnimatorPlayback, PlaySwitchesAtOnceAndKeepsTheTimeOfTheStateAlreadyPlaying) {
    Animator& a = locomotion();
    a.Play("Stride");
    frames(1);
    EXPECT_EQ(state(a), "Stride");
    step(0.5f);
    a.Play("Stride");
    // Without a time argument the repeated Play leaves the state alone: the first frame and the
    // half second since still count.
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f + 1 / 30.0f, 1e-3);
    // An explicit time moves even a state that is already playing.
    a.Play("Stride", 0, 0.25f);
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-6);
    // The name may carry its layer as a prefix. No frame runs before the checks, so the switch has
    // to be visible straight away.
    a.Play("Base.Still");
    EXPECT_EQ(state(a), "Still");
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    EXPECT_FALSE(a.IsInTransition(0));
}

TEST_F(AnimatorPlayback, CrossFadeBlendsTheCurrentAndNextStatesUntilTheNextTakesOver) {
    Animator& a = locomotion();
    a.Play("Still");
    frames(1);
    // CrossFade measures its duration in lengths of the current state, while CrossFadeInFixedTime
    // further down takes seconds.
    a.CrossFade("Stride", 0.5f);  // half of Still's second
    EXPECT_TRUE(a.IsInTransition(0));
    frames(6);  // 0.2 s of 0.5
    // Until the fade is over the old state stays the current one, and the target is reported as
    // the next.
    EXPECT_EQ(state(a), "Still");
    const eng::AnimatorStateInfo next = a.GetNextAnimatorStateInfo(0);
    EXPECT_TRUE(next.IsName("Stride"));
    EXPECT_EQ(next.shortNameHash, Animator::StringToHash("Stride"));
    EXPECT_EQ(next.fullPathHash, Animator::StringToHash("Base.Stride"));
    EXPECT_NEAR(next.normalizedTime, 0.2f, 1e-3);
    EXPECT_NEAR(body(a).localPosition().x, 0.4f, 1e-3) << "Still (0) and Stride (1), 40 % in";
    ASSERT_EQ(a.GetCurrentAnimatorClipInfo(0).size(), 1u);
    ASSERT_EQ(a.GetNextAnimatorClipInfo(0).size(), 1u);
    EXPECT_NEAR(a.GetCurrentAnimatorClipInfo(0)[0].weight + a.GetNextAnimatorClipInfo(0)[0].weight, 1, 1e-5);

    // Sixteen frames in total make about 0.53 s, just past the 0.5 s fade.
    frames(10);
    EXPECT_EQ(state(a), "Stride");
    EXPECT_FALSE(a.IsInTransition(0));
    // A hash of 0 stands for no next state.
    EXPECT_EQ(a.GetNextAnimatorStateInfo(0).shortNameHash, 0);
    EXPECT_NEAR(body(a).localPosition().x, 1, 1e-5);

    a.CrossFadeInFixedTime("Still", 0.1f);
    frames(4);
    EXPECT_EQ(state(a), "Still") << "a tenth of a second has passed";
}

// A damped float follows its target as a spring: the same curve however the time is cut into frames,
// never past the target, and nothing in a frame of no time.
TEST_F(AnimatorPlayback, DampedFloatsConvergeWithoutOvershootAtAnyFrameRate) {
    Animator& a = locomotion();
    // Drives the damping purely through the dt argument, without running engine frames. The
    // undamped set puts the value back to 0, and adding 0.5 rounds the step count, so a quotient
    // such as 2.9999 still gives 3 steps.
    auto run = [&](float dt, float seconds) {
        a.SetFloat("Forward", 0);
        std::vector<float> seen;
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5f); ++i) {
            a.SetFloat("Forward", 1, 0.1f, dt);
            seen.push_back(a.GetFloat("Forward"));
        }
        return seen;
    };
    const auto fine = run(1 / 120.0f, 0.1f);
    const auto coarse = run(1 / 30.0f, 0.1f);
    EXPECT_NEAR(fine.back(), 0.59f, 0.04f) << "about 60 % of the way in the damp time";
    EXPECT_NEAR(fine.back(), coarse.back(), 0.03f);
    const auto settle = run(1 / 60.0f, 1);
    // Checks neighbouring samples, so a single step back or past the target fails, not just a
    // wrong final value.
    for (std::size_t i = 1; i < settle.size(); ++i) {
        ASSERT_GE(settle[i], settle[i - 1]);
        ASSERT_LE(settle[i], 1.0f);
    }
    EXPECT_NEAR(settle.back(), 1, 1e-3);

    const float before = a.GetFloat("Forward");
    // With a dt of 0 even a far target must leave the value exactly as it was.
    a.SetFloat("Forward", -5, 0.1f, 0);
    EXPECT_EQ(a.GetFloat("Forward"), before);
}

struct ClockCase {
    eng::AnimatorUpdateMode mode;
    float timeScale;
    float expected;  // normalised time after half a second of frames
};

void PrintTo(const ClockCase& c, std::ostream* out) {
    *out << eng::enumName(c.mode) << " at time scale " << c.timeScale;
}

class AnimatorClocks : public AnimatorPlayback, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(AnimatorClocks, FollowTheirUpdateMode) {
    Animator& a = locomotion();
    a.updateMode = GetParam().mode;
    a.Play("Stride");
    // Scale 0 freezes the scaled clocks but must not stop an animator on unscaled time.
    eng::Time::setTimeScale(GetParam().timeScale);
    step(0.5f);
    // Stride lasts one second, so normalised time equals seconds. The tolerance is smaller than
    // one frame of 1/30 s, so a whole frame gained or lost fails.
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, GetParam().expected, 0.021f);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimatorClocks,
                         ::testing::Values(ClockCase{eng::AnimatorUpdateMode::Normal, 1, 0.5f},
                                           ClockCase{eng::AnimatorUpdateMode::Normal, 0, 0},
                                           ClockCase{eng::AnimatorUpdateMode::UnscaledTime, 0, 0.5f},
                                           ClockCase{eng::AnimatorUpdateMode::AnimatePhysics, 1, 0.5f},
                                           ClockCase{eng::AnimatorUpdateMode::AnimatePhysics, 0, 0}));

TEST_F(AnimatorPlayback, UpperLayersOverrideOrAddByTheirWeight) {
    writeSlide("Zero", 1, true, 0, 0);
    writeSlide("Four", 1, true, 4, 4);
    writeController("Layers", R"(<controller>
  <layer name="Base" default="A"><state name="A" clip="Zero"/></layer>
  <layer name="Over" weight="0.25" default="B"><state name="B" clip="Four"/></layer>
  <layer name="Add" weight="0" blending="additive" default="C"><state name="C" clip="Four"/></layer>
</controller>
)");
    Animator& a = hero("Layers");
    frames(1);
    EXPECT_EQ(a.layerCount(), 3);
    // The override moves x from the base layer's 0 towards 4 by its weight: 0.25 times 4 is 1.
    EXPECT_NEAR(body(a).localPosition().x, 1, 1e-5) << "a quarter of the way to the override";
    a.SetLayerWeight(2, 0.5f);
    frames(1);
    // The additive clip holds 4 throughout and adds 0.5 times 4 to the 1 below it. Measured
    // against its own first key it would add nothing.
    EXPECT_NEAR(body(a).localPosition().x, 3, 1e-5) << "plus half the additive layer's 4";
    a.SetLayerWeight(0, 0);
    EXPECT_EQ(a.GetLayerWeight(0), 1) << "the first layer always plays in full";
}

}  // namespace
