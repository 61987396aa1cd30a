/*
 * Checks that clip events reach the methods of a Listener on the animator's object, with the right
 * count, order and arguments. A test writes a clip with events, adds the Listener, advances time
 * and then compares what the Listener heard. The cases cover loops, speeds, large updates,
 * cross-fades, missing methods and methods that throw.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/engine/anim/AnimFixture.h"

namespace {

using animtest::AnimTest;
using animtest::Listener;
using eng::Animator;
using ::testing::ElementsAre;

class AnimatorEvents : public AnimTest {
protected:
    // One state playing a one-second clip with the given events.
    Animator& stepping(bool loop, std::string_view events) {
        // The events are spliced into the clip after its curve, so callers pass complete event
        // elements.
        writeSlide("Walk", 1, loop, 0, 1, events);
        writeController("Stepper", R"(<controller>
  <layer name="Base" default="Walk"><state name="Walk" clip="Walk"/></layer>
</controller>
)");
        Animator& a = hero("Stepper");
        // steps() reads through this pointer, so stepping() has to run before it.
        listener = a.gameObject()->AddComponent<Listener>();
        return a;
    }
    long steps() const { return std::count(listener->heard.begin(), listener->heard.end(), "Step"); }
    Listener* listener = nullptr;
};

struct LoopCase {
    const char* what;
    float eventTime;
    float speed;
    float seconds;  // of frames of 1/30 s
    long expected;
};

// GoogleTest finds this by argument lookup and prints the case's description instead of its raw
// bytes.
void PrintTo(const LoopCase& c, std::ostream* out) {
    *out << c.what;
}

class AnimatorEventLoops : public AnimatorEvents, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(AnimatorEventLoops, CallTheirMethodOncePerLoopPassed) {
    const LoopCase& c = GetParam();
    Animator& a = stepping(true, "  <event time=\"" + num(c.eventTime) + "\" function=\"Step\"/>\n");
    a.speed = c.speed;
    step(c.seconds);
    EXPECT_EQ(steps(), c.expected) << c.what;
}

// The expected counts follow from clip time, which is seconds times speed. In 3.1 s an event at
// 0.5 is passed at 0.5, 1.5 and 2.5. In 2.5 s one at 0 is passed at 0, 1 and 2, but one at 1 just
// at 1 and 2. Half speed for 2 s covers one loop, and four times the speed for 1 s covers four.
INSTANTIATE_TEST_SUITE_P(Cases, AnimatorEventLoops,
                         ::testing::Values(LoopCase{"mid-clip, three loops", 0.5f, 1, 3.1f, 3},
                                           LoopCase{"at the start, and at each wrap", 0, 1, 2.5f, 3},
                                           LoopCase{"at the very end", 1, 1, 2.5f, 2},
                                           LoopCase{"half speed", 0.5f, 0.5f, 2, 1},
                                           LoopCase{"four times the speed", 0.5f, 4, 1, 4},
                                           LoopCase{"stopped", 0.5f, 0, 2, 0}));

TEST_F(AnimatorEvents, AnUpdateCrossingSeveralLoopsCallsOncePerLoop) {
    Animator& a = stepping(true, "  <event time=\"0.5\" function=\"Step\"/>\n");
    a.Update(0.25f);
    // Moves from 0.25 to 3.25 in one update, crossing the event at 0.5, 1.5 and 2.5. Comparing
    // just the wrapped start and end times would see no movement at all.
    a.Update(3);
    EXPECT_EQ(steps(), 3);
}

TEST_F(AnimatorEvents, AClipThatDoesNotLoopCallsOnceAndPassesItsArgument) {
    Animator& a = stepping(false, R"(  <event time="0" function="Say" string="go"/>
  <event time="0.2" function="Hit" int="2"/>
  <event time="0.4" function="Weigh" float="0.5"/>
  <event time="0.6" function="Say" string="hop"/>
  <event time="0.8" function="Step"/>
)");
    step(3);
    EXPECT_THAT(listener->heard, ElementsAre("Say go", "Hit 2", "Weigh 0.500000", "Say hop", "Step"))
        << "the first frame calls an event at the start";
    // The clip stops at its end after one second, but the state's normalised time keeps counting
    // past 1.
    EXPECT_GT(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 2.9f);
    const auto clips = a.GetCurrentAnimatorClipInfo(0);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].clip->name(), "Walk");
    ASSERT_EQ(clips[0].clip->events.size(), 5u);
    EXPECT_EQ(clips[0].clip->events[4].functionName, "Step");
}

TEST_F(AnimatorEvents, BothStatesOfATransitionCallTheirEvents) {
    writeSlide("Left", 1, true, 0, 0, "  <event time=\"0.55\" function=\"Hit\" int=\"1\"/>\n");
    writeSlide("Right", 1, true, 0, 0, "  <event time=\"0.05\" function=\"Hit\" int=\"2\"/>\n");
    writeController("Pair", R"(<controller>
  <layer name="Base" default="L"><state name="L" clip="Left"/><state name="R" clip="Right"/></layer>
</controller>
)");
    Animator& a = hero("Pair");
    auto* l = a.gameObject()->AddComponent<Listener>();
    step(0.4f);
    a.CrossFadeInFixedTime("R", 0.5f);
    // The fade lasts 0.5 s, so Left is still playing 0.3 s into it. Right passes its event at 0.05
    // s, then Left, which started the fade at 0.4, reaches 0.55 after 0.15 s. That gives the order
    // below.
    step(0.3f);
    EXPECT_THAT(l->heard, ElementsAre("Hit 2", "Hit 1"));
}

TEST_F(AnimatorEvents, AMissingMethodIsWarnedOnceAndAThrowingOneDoesNotStopTheOthers) {
    Animator& a = stepping(true, R"(  <event time="0.25" function="Stomp"/>
  <event time="0.5" function="Step"/>
  <event time="0.75" function="Hit" int="7"/>
)");
    // Step records its name before it throws, so the failing calls are still counted.
    listener->throwOnStep = true;
    step(3);
    EXPECT_EQ(steps(), 3);
    EXPECT_EQ(std::count(listener->heard.begin(), listener->heard.end(), "Hit 7"), 3);
    long stomps = 0;
    for (const auto& line : log.lines()) {
        // Three loops pass the event three times, yet the log may name the method in one line
        // only.
        stomps += line.text.find("Stomp") != std::string::npos;
    }
    EXPECT_EQ(stomps, 1) << "one warning for the clip and name";
    EXPECT_TRUE(log.contains("Step of Listener on Hero threw: a broken foot"));
    EXPECT_NE(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
}

}  // namespace
