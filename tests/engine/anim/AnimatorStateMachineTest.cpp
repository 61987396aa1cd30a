/*
 * Checks when transitions fire: on float, int, bool and trigger conditions, from any state, at
 * exit times and with consumed parameters. A test loads a controller, sets parameters between
 * frames and reads the current state's name after the next ones. Transition durations are 0, so a
 * switch completes in the frame that fires it and no fade blurs the result.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/engine/anim/AnimFixture.h"

namespace {

using animtest::AnimTest;
using eng::Animator;

// The order of Idle's transitions matters. Mode 2 satisfies both Equals 2 and NotEqual 0, and 6
// satisfies both Greater 5 and NotEqual 0; the earlier entry wins, so NotEqual has to stay last
// among them. Grounded defaults to true, or Idle would leave for Fall straight away.
constexpr const char* kMachine = R"(<controller>
  <parameter name="Speed" type="float"/>
  <parameter name="Mode" type="int"/>
  <parameter name="Grounded" type="bool" default="true"/>
  <parameter name="Stop" type="bool"/>
  <parameter name="Jump" type="trigger"/>
  <parameter name="Death" type="bool"/>
  <layer name="Base" default="Idle">
    <state name="Idle" clip="Loop"/>
    <state name="Run" clip="Loop"/>
    <state name="Crawl" clip="Loop"/>
    <state name="Fall" clip="Loop"/>
    <state name="Two" clip="Loop"/>
    <state name="High" clip="Loop"/>
    <state name="Low" clip="Loop"/>
    <state name="Other" clip="Loop"/>
    <state name="Walk" clip="Loop"/>
    <state name="Jump" clip="Once"/>
    <state name="Die" clip="Once"/>
    <transition from="Any State" to="Die" duration="0"><condition parameter="Death" mode="If"/></transition>
    <transition from="Idle" to="Run" duration="0"><condition parameter="Speed" mode="Greater" threshold="0.5"/></transition>
    <transition from="Idle" to="Crawl" duration="0"><condition parameter="Speed" mode="Less" threshold="-0.5"/></transition>
    <transition from="Idle" to="Fall" duration="0"><condition parameter="Grounded" mode="IfNot"/></transition>
    <transition from="Idle" to="Two" duration="0"><condition parameter="Mode" mode="Equals" threshold="2"/></transition>
    <transition from="Idle" to="High" duration="0"><condition parameter="Mode" mode="Greater" threshold="5"/></transition>
    <transition from="Idle" to="Low" duration="0"><condition parameter="Mode" mode="Less" threshold="-5"/></transition>
    <transition from="Idle" to="Other" duration="0"><condition parameter="Mode" mode="NotEqual" threshold="0"/></transition>
    <transition from="Idle" to="Jump" duration="0"><condition parameter="Jump"/></transition>
    <transition from="Jump" to="Idle" duration="0" hasExitTime="true" exitTime="1"/>
    <transition from="Walk" to="Idle" duration="0" hasExitTime="true" exitTime="0.5">
      <condition parameter="Stop" mode="If"/>
    </transition>
  </layer>
</controller>
)";

class AnimatorStateMachine : public AnimTest {
protected:
    // Loop and Once differ in length and looping: Once lasts half a second, which makes exit times
    // on Jump and Die easy to reach.
    Animator& machine() {
        writeSlide("Loop", 1, true, 0, 1);
        writeSlide("Once", 0.5f, false, 0, 1);
        writeController("Machine", kMachine);
        return hero("Machine");
    }
};

// The setter is a function because the cases call different setters, by name or by hash, and
// sometimes two in a row.
struct ParameterCase {
    const char* what;
    std::function<void(Animator&)> set;
    const char* expected;
};

void PrintTo(const ParameterCase& c, std::ostream* out) {
    *out << c.what;
}

class AnimatorTransitionsByParameter : public AnimatorStateMachine,
                                       public ::testing::WithParamInterface<ParameterCase> {};

TEST_P(AnimatorTransitionsByParameter, LeaveIdleForTheStateTheirConditionsName) {
    Animator& a = machine();
    // Settles in Idle with the default parameters first, so that a later change of state can be
    // put down to the setter alone.
    frames(1);
    ASSERT_EQ(state(a), "Idle");
    GetParam().set(a);
    frames(1);
    EXPECT_EQ(state(a), GetParam().expected) << GetParam().what;
}

// The cases at the threshold and at the default pin the comparisons down as strict: a Speed of
// exactly 0.5 is not greater than 0.5, and a Mode of 0 does not differ from 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorTransitionsByParameter,
    ::testing::Values(
        ParameterCase{"float above", [](Animator& a) { a.SetFloat("Speed", 0.6f); }, "Run"},
        ParameterCase{"float at the threshold is not above it",
                      [](Animator& a) { a.SetFloat("Speed", 0.5f); }, "Idle"},
        ParameterCase{"float below", [](Animator& a) { a.SetFloat("Speed", -0.6f); }, "Crawl"},
        ParameterCase{"float by hash", [](Animator& a) { a.SetFloat(Animator::StringToHash("Speed"), 0.6f); },
                      "Run"},
        ParameterCase{"bool IfNot", [](Animator& a) { a.SetBool("Grounded", false); }, "Fall"},
        ParameterCase{"int Equals", [](Animator& a) { a.SetInteger("Mode", 2); }, "Two"},
        ParameterCase{"int Greater", [](Animator& a) { a.SetInteger("Mode", 6); }, "High"},
        ParameterCase{"int Less", [](Animator& a) { a.SetInteger("Mode", -6); }, "Low"},
        ParameterCase{"int NotEqual", [](Animator& a) { a.SetInteger("Mode", 1); }, "Other"},
        ParameterCase{"int at its default", [](Animator& a) { a.SetInteger("Mode", 0); }, "Idle"},
        ParameterCase{"trigger", [](Animator& a) { a.SetTrigger("Jump"); }, "Jump"},
        ParameterCase{"trigger reset before it fired",
                      [](Animator& a) {
                          // Both calls happen before a frame runs, so no transition gets to see
                          // the trigger raised.
                          a.SetTrigger("Jump");
                          a.ResetTrigger("Jump");
                      },
                      "Idle"},
        ParameterCase{"any state", [](Animator& a) { a.SetBool("Death", true); }, "Die"}));

TEST_F(AnimatorStateMachine, ATriggerIsUsedUpByTheTransitionItFires) {
    Animator& a = machine();
    a.SetTrigger("Jump");
    frames(1);
    EXPECT_EQ(state(a), "Jump");
    // Jump's exit transition has no condition, so passing the end of the clip is enough to return
    // to Idle.
    step(0.55f);  // the half-second jump ends at its exit time
    EXPECT_EQ(state(a), "Idle");
    frames(10);
    // A trigger still raised would send Idle back into Jump within these ten frames.
    EXPECT_EQ(state(a), "Idle") << "the trigger was consumed";
}

TEST_F(AnimatorStateMachine, AnyStateLeavesEveryStateButDoesNotRestartItsTarget) {
    Animator& a = machine();
    a.SetFloat("Speed", 1);
    frames(2);
    ASSERT_EQ(state(a), "Run");
    a.SetBool("Death", true);
    frames(1);
    EXPECT_EQ(state(a), "Die");
    // Death stays true all the while, so the transition from any state keeps matching while Die
    // plays. Restarting its target would hold the time near 0.
    step(1);
    const eng::AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Die"));
    EXPECT_TRUE(info.IsName("Base.Die"));
    // One second of a half-second clip makes two loops. The time counts on past the end even
    // though the clip does not loop.
    EXPECT_GT(info.normalizedTime, 2) << "the half-second clip plays on from where it started";
    EXPECT_FALSE(info.loop);
}

TEST_F(AnimatorStateMachine, ALoopingStateLeavesOnlyWhenItPassesItsExitTime) {
    Animator& a = machine();
    a.Play("Walk");
    // Stop is raised after the exit time at 0.5 has gone by. A plain test for being past 0.5 would
    // leave Walk in the next frame.
    frames(18);  // 0.6 loops: past this loop's exit time
    a.SetBool("Stop", true);
    frames(24);  // 1.4 loops
    EXPECT_EQ(state(a), "Walk") << "waits for the exit time of the next loop";
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.4f, 1e-3);
    // Brings the total to 47 frames, about 1.57 loops, which crosses the next exit point at 1.5.
    frames(5);
    EXPECT_EQ(state(a), "Idle");
}

}  // namespace

// A request the code raises and never lowers: the bool is used up by the transition it fires, so the
// state runs once per request; only a bool can be consumed.
TEST_F(AnimatorStateMachine, AConsumedBoolStartsItsStateOncePerRequest) {
    writeSlide("Once", 0.5f, false, 0, 1);
    writeController("Request", R"(<controller>
  <parameter name="Go" type="bool"/>
  <parameter name="Level" type="float"/>
  <layer name="Base" default="Idle">
    <state name="Idle"/>
    <state name="Act" clip="Once"/>
    <transition from="Any State" to="Act" duration="0" canTransitionToSelf="true">
      <condition parameter="Go" mode="If" consume="true"/>
    </transition>
    <transition from="Act" to="Idle" duration="0" hasExitTime="true" exitTime="1"/>
    <transition from="Idle" to="Act" duration="0"><condition parameter="Level" mode="Greater" consume="true"/></transition>
  </layer>
</controller>
)");
    Animator& a = hero("Request");
    EXPECT_TRUE(log.contains("animators/Request.controller.xml:11: only a bool is consumed"));
    // Go is raised once and not lowered by the test, so the false read back below comes from the
    // transition.
    a.SetBool("Go", true);
    frames(1);
    EXPECT_EQ(state(a), "Act");
    EXPECT_FALSE(a.GetBool("Go"));
    // Runs past the 0.5 s clip and its exit time. If Go were still set, the transition from any
    // state would have started Act again.
    step(0.6f);
    EXPECT_EQ(state(a), "Idle") << "not started again";
    a.SetBool("Go", true);
    // Takes the second run of Act a little over half way, so the next request arrives while the
    // state is still playing.
    step(0.3f);
    a.SetBool("Go", true);
    frames(1);
    // Left to play on, Act would be at about 0.67 by now. A restart puts it no more than a frame
    // in, roughly 0.07 of the half-second clip.
    EXPECT_LT(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f) << "a new request restarts it";
}
