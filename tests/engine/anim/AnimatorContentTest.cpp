/*
 * Feeds faulty, malformed and extreme controller and clip documents to the animator, and checks
 * that faults are logged with file and line while the sound parts still play. Tests write their
 * clips and controllers into the content folder first, since hero() loads the controller, and the
 * clips with it, on the spot. They then run frames and read back the state name, Body's pose and
 * the log. Two further tests cover parameter names the controller does not know and an animator
 * whose fields come from a scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/SceneManager.h"
#include "tests/engine/anim/AnimFixture.h"

namespace {

using animtest::AnimTest;
using eng::Animator;

// Line numbers matter: each fault below is reported at its own line.
constexpr const char* kBroken = R"(<controller>
  <parameter name="Go" type="bool"/>
  <layer name="Base" default="Idle">
    <state name="Idle" clip="Still"/>
    <state name="Gone" clip="Nowhere"/>
    <transition from="Idle" to="Nowhere" duration="0"/>
    <transition from="Idle" to="Gone" duration="0"><condition parameter="Went" mode="If"/></transition>
    <wobble/>
    <transition from="Idle" to="Gone" duration="0"><condition parameter="Go" mode="Greater"/></transition>
    <state name="Bad" clip="Negative"/>
    <transition from="Idle" to="Gone" duration="0"><condition parameter="Go" mode="If"/></transition>
  </layer>
</controller>
)";

// Shares the one faulty controller between the parameterised fault list and the single tests
// below.
class AnimatorContent : public AnimTest {
protected:
    // Leaves the clip "Nowhere" unwritten and gives "Negative" an unusable length, so two states
    // lose their clip for different reasons. Still holds Body at x 5 on both of its keys, which
    // tells a playing Idle apart from the rest pose at x 0.
    Animator& broken() {
        writeSlide("Still", 1, true, 5, 5);
        writeClip("Negative", "<clip length=\"-1\"/>\n");
        writeController("Broken", kBroken);
        return hero("Broken");
    }
};

class AnimatorContentFaults : public AnimatorContent, public ::testing::WithParamInterface<const char*> {};

// Loading alone has to log the faults: no frame runs here, and the returned animator is not used.
TEST_P(AnimatorContentFaults, AreReportedWithTheirFileAndLine) {
    broken();
    EXPECT_TRUE(log.contains(GetParam())) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorContentFaults,
    ::testing::Values("animators/Broken.controller.xml:5: clip \"Nowhere\" does not load",
                      "animators/Broken.controller.xml:6: transition to unknown state \"Nowhere\"",
                      "animators/Broken.controller.xml:7: unknown parameter \"Went\"",
                      "animators/Broken.controller.xml:8: unknown element <wobble> in <layer>",
                      "animators/Broken.controller.xml:9: mode \"Greater\" does not test parameter \"Go\"",
                      "animators/Broken.controller.xml:10: clip \"Negative\" does not load",
                      "animators/clips/Negative.clip.xml:1: length must not be negative"));

TEST_F(AnimatorContent, ABrokenControllerStillPlaysWhatIsSound) {
    Animator& a = broken();
    ASSERT_NE(a.controller, nullptr);
    // Of the seven messages listed above, six belong to the controller. The seventh is reported
    // against the clip's own file and is not counted here.
    EXPECT_EQ(a.controller->faults.size(), 6u);
    frames(3);
    EXPECT_EQ(state(a), "Idle") << "no transition that lost a condition fired";
    EXPECT_EQ(body(a).localPosition().x, 5);
    a.SetBool("Go", true);
    frames(1);
    EXPECT_EQ(state(a), "Gone");
    EXPECT_EQ(body(a).localPosition().x, 0) << "a state without a clip leaves the rest pose";
}

TEST_F(AnimatorContent, AControllerThatDoesNotReadLeavesThePoseAlone) {
    writeController("Mangled", "<controller>\n  <layer>\n</controller>\n");
    Animator& a = hero("Mangled");
    EXPECT_EQ(a.controller, nullptr);
    EXPECT_TRUE(log.contains("animators/Mangled.controller.xml:3:")) << "the line of the mismatched tag";
    // A pose set by hand, unlike the rest pose, would expose an animator that still writes
    // transforms without a controller.
    body(a).setLocalPosition({1, 2, 3});
    frames(3);
    EXPECT_EQ(body(a).localPosition(), eng::Vector3(1, 2, 3));
    EXPECT_EQ(state(a), "");
}

TEST_F(AnimatorContent, UnknownParametersFromCodeAreWarnedOncePerName) {
    Animator& a = broken();
    // Drops the load faults, so that the counts below see nothing but the warnings raised by the
    // following calls.
    log.clear();
    a.SetFloat("Nope", 1);
    a.SetFloat("Nope", 2);
    EXPECT_EQ(a.GetFloat("Nope"), 0);
    a.SetFloat("Go", 1);  // a bool
    // Uses the same unknown name through its hash. Together with the two sets and the get above,
    // that makes four uses which may produce one line quoting "Nope".
    a.SetInteger(Animator::StringToHash("Nope"), 3);
    frames(1);
    int nope = 0;
    int go = 0;
    for (const auto& line : log.lines()) {
        // The comparison adds 0 or 1, so this counts lines that mention the name, not occurrences
        // within a line.
        nope += line.text.find("\"Nope\"") != std::string::npos;
        go += line.text.find("\"Go\" is not a float") != std::string::npos;
    }
    EXPECT_EQ(nope, 1);
    EXPECT_EQ(go, 1);
    // A float written to a bool is refused, not converted: 1 must not turn Go on.
    EXPECT_FALSE(a.GetBool("Go"));
}

TEST_F(AnimatorContent, AScenePlacesAnAnimatorWithItsFields) {
    // Both curves address the child by the path "Body", so the scene below has to nest an object
    // of that name under the animator's object.
    writeClip("Spin", R"(<clip length="1" loop="true">
  <curve path="Body" property="rotation"><key time="0" value="0,0,0"/><key time="1" value="0,180,0"/></curve>
  <curve path="Body" property="scale" tangents="smooth">
    <key time="0" value="1,1,1"/><key time="0.5" value="3,3,3"/><key time="1" value="1,1,1"/>
  </curve>
</clip>
)");
    writeController("Spinner", R"(<controller>
  <layer name="Base" default="Spin"><state name="Spin" clip="Spin"/></layer>
</controller>
)");
    ASSERT_TRUE(loadSceneText(R"(<scene>
  <object name="Top">
    <component type="Animator">
      <field name="controller" value="animators/Spinner"/>
      <field name="speed" value="0.5"/>
      <field name="updateMode" value="UnscaledTime"/>
    </component>
    <object name="Body"/>
  </object>
</scene>
)"));
    auto* a = eng::GameObject::Find("Top")->GetComponent<Animator>();
    ASSERT_NE(a->controller, nullptr);
    // The field reads back as the resource path written in the scene, without the file extension.
    EXPECT_EQ(a->getField("controller"), "animators/Spinner");
    EXPECT_EQ(a->updateMode, eng::AnimatorUpdateMode::UnscaledTime);
    frames(10);  // a sixth of the clip at half speed
    eng::Transform& b = *eng::GameObject::Find("Top/Body")->transform();
    // Ten frames of 1/30 s at speed 0.5 reach 1/6 s of the one-second clip, and 180 degrees times
    // 1/6 is 30.
    EXPECT_NEAR(b.localEulerAngles().y, 30, 1e-2);
    // Smooth keys ease out of the flat first key: a third of the way through 1 to 3 in time, a
    // quarter in value (3s^2 - 2s^3), short of the straight line's 1.667.
    EXPECT_NEAR(b.localScale().x, 1 + 2 * (7 / 27.0f), 1e-3);
}

// Written by hand from the format described at the top of the readers, not by any tool: every
// attribute a hostile or careless file could carry. Nothing may crash, hang or reach the pose as a
// number that is not finite.
TEST_F(AnimatorContent, HostileDocumentsAreReportedAndTheRestStillPlays) {
    std::string many = "<clip length=\"2\" loop=\"true\">\n  <curve path=\"Body\" property=\"position\">\n";
    for (int i = 0; i < 100000; ++i) {
        // Since 7919 shares no factor with 100000, the remainders visit each value once, in
        // shuffled order. Key 12 lands at 1.90056 and key 13 at 0.05894, so a reader cannot rely
        // on keys arriving sorted, and a slow sort would show on 100000 of them.
        many += "<key time=\"" + num(2.0f * static_cast<float>((i * 7919) % 100000) / 100000) +
                "\" value=\"" + num(static_cast<float>(i % 5)) + ",0,0\"/>";
    }
    writeClip("Many", many + "\n  </curve>\n</clip>\n");
    // Mixes not-a-number, infinity and 1e39, which is beyond the float range, into times and
    // values. The key at 0.75 is the one with an ordinary time and value.
    writeClip("Poison", R"(<clip length="1" loop="true">
  <curve path="Body" property="position">
    <key time="0" value="nan,0,0"/><key time="0.5" value="inf,0,0"/><key time="1e39" value="1,0,0"/>
    <key time="0.25" value="1e39,0,0"/><key time="0.75" value="0,0,0"/>
  </curve>
  <event time="nan" function="Step"/><event time="-1" function="Step"/>
</clip>
)");
    // A looping clip of length 0 passes no time per loop, so neither normalised time nor the
    // number of loops passed can come from a plain division by the length.
    writeClip("Instant", "<clip length=\"0\" loop=\"true\"><event time=\"0\" function=\"Step\"/></clip>\n");
    // The tags are balanced, which leaves depth as the only thing to refuse. They all sit on the
    // second line, hence the line number expected in the log.
    std::string deep = "<controller>\n";
    for (int i = 0; i < 20000; ++i) {
        deep += "<layer>";
    }
    for (int i = 0; i < 20000; ++i) {
        deep += "</layer>";
    }
    writeController("Deep", deep + "\n</controller>\n");
    // The states form a chain: Many leaves for Poison and Poison for Instant by exit time, then
    // Instant waits for the Jump trigger before Fast. Two transitions lead from Instant to Fast;
    // the first has an unreadable duration and the second is plain. Fast's own exit names an
    // unknown state, so playback should end there.
    writeController("Hostile", R"(<controller>
  <parameter name="Speed" type="float" default="nan"/>
  <parameter name="Go" type="vector3"/>
  <parameter name="Jump" type="trigger"/>
  <layer name="Base" default="Nowhere" weight="nan">
    <state name="Many" clip="Many"/>
    <state name="Poison" clip="Poison"/>
    <state name="Instant" clip="Instant" speed="-3"/>
    <state name="Fast" clip="Many" speed="3e38" speedParameter="Speed"/>
    <state name="Gone" clip="Missing"/>
    <state name="Nest"><state name="Inner" clip="Many"/><blend parameter="Go"/></state>
    <transition from="Many" to="Poison" hasExitTime="true" exitTime="-5" offset="1e30"/>
    <transition from="Poison" to="Instant" hasExitTime="true" exitTime="0.1" duration="-1"/>
    <transition from="Instant" to="Fast" normalizedDuration="nan"><condition parameter="Jump"/></transition>
    <transition from="Instant" to="Fast" duration="0"><condition parameter="Jump"/></transition>
    <transition from="Fast" to="Ghost"/>
    <transition from="Any State" to="Gone"><condition parameter="Go" mode="If"/></transition>
  </layer>
</controller>
)");
    EXPECT_EQ(hero("Deep").controller, nullptr);
    EXPECT_TRUE(log.contains("Deep.controller.xml:2: elements nest deeper than"));
    Animator& a = hero("Hostile");
    ASSERT_NE(a.controller, nullptr);
    for (const char* fault : {"Hostile.controller.xml:2: default must be a number",
                              "Hostile.controller.xml:3: unknown parameter type \"vector3\"",
                              "Hostile.controller.xml:5: unknown default state \"Nowhere\"",
                              "Hostile.controller.xml:10: clip \"Missing\" does not load",
                              "Hostile.controller.xml:11: unknown element <state> in <state>",
                              "Hostile.controller.xml:12: offset 1e+30 is not from 0 to 1",
                              "Hostile.controller.xml:14: normalizedDuration must be a number",
                              "Hostile.controller.xml:16: transition to unknown state \"Ghost\"",
                              "Poison.clip.xml:3: value must be \"x,y,z\", got \"nan,0,0\"",
                              "Poison.clip.xml:3: time must be a number, got \"1e39\"",
                              "Poison.clip.xml:6: time must be a number, got \"nan\"",
                              "Poison.clip.xml:6: event time -1 is outside the clip's length"}) {
        EXPECT_TRUE(log.contains(fault)) << fault;
    }
    // Gives the Step events a receiver, so that the calls can be counted at the end.
    auto* listener = a.gameObject()->AddComponent<animtest::Listener>();
    const auto finite = [&] {
        const eng::Vector3 p = body(a).localPosition();
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    };
    // The default state is unknown, yet playback is expected to begin with Many, the first state
    // listed. Each wait is capped at 120 frames, or 4 s, so a transition that does not fire fails
    // the test instead of hanging it.
    for (const char* expected : {"Many", "Poison", "Instant"}) {
        for (int i = 0; i < 120 && state(a) != expected; ++i) {
            frames(1);
            ASSERT_TRUE(finite()) << state(a);
        }
        EXPECT_EQ(state(a), expected);
    }
    // Gives Fast a multiplier of 1, so its speed is the full 3e38. Two hundred frames at that rate
    // would add up to about 2e39 seconds, past the largest float of roughly 3.4e38, while the
    // position still has to stay finite.
    a.SetFloat("Speed", 1);
    a.SetTrigger("Jump");
    for (int i = 0; i < 200; ++i) {
        frames(1);
        ASSERT_TRUE(finite()) << state(a) << " frame " << i;
    }
    EXPECT_EQ(state(a), "Fast");
    // The list also holds calls made before Jump was set. The bound allows an average of 1000
    // calls for each of the last 200 frames.
    EXPECT_LE(listener->heard.size(), 1000u * 200u) << "an instant looping clip does not flood its events";
}

}  // namespace
