/*
 * Drives tweens and sequences frame by frame and compares the animated values, the order of
 * callbacks and the log with numbers worked out from the durations. A tween reads its start
 * through a getter, writes through a setter, and can be paused or killed by its handle or its
 * target. Sequences place tweens and callbacks on one timeline, and loops repeat either. Tests use
 * real time where a single long frame must count whole, and stepped game time elsewhere.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/fx/Observables.h"
#include "engine/fx/Tweens.h"
#include "engine/math/Mathf.h"
#include "tests/engine/core/EngineProbe.h"
#include "tests/engine/math/MathAssertions.h"

namespace {

using eng::Ease;
using eng::KillMode;
using eng::LoopType;
using eng::TimeKind;
using eng::Tweens;
using eng::Vector3;
using eng::test::near;
using ::testing::ElementsAre;

// Supplies objects, plain float tweens and a trail of callback names. The trail and the animated
// variables are held by reference, so they must outlive the last frame that drives a tween using
// them.
class TweenTest : public probe::EngineTest {
protected:
    eng::Transform& object(const std::string& name) { return *eng::GameObject::Create(name)->transform(); }
    // A float tween on a plain variable, linear, on real time so that a frame of any length counts whole.
    eng::Tween tweenOf(float& value, float to, float seconds, eng::TweenTarget target = {}) {
        // Getter and setter both refer to the caller's variable. Linear easing makes the expected
        // value simply start plus distance times the share of time gone.
        return Tweens::To<float>(
                   target, [&value] { return value; }, [&value](const float& v) { value = v; }, to, seconds)
            .SetEase(Ease::Linear)
            .SetUpdate(TimeKind::Real);
    }
    void realFrame(float seconds) { engine().Frame(seconds); }
    std::vector<std::string> trail;
    auto note(std::string what) {
        // Takes no arguments, as the tween callbacks do, and keeps its own copy of the text.
        return [this, what] { trail.push_back(what); };
    }
};

using TweenClock = TweenTest;
using TweenControl = TweenTest;
using TweenSequence = TweenTest;
using TweenLoops = TweenTest;
using TweenTransforms = TweenTest;

TEST_F(TweenClock, GameTimeTweensAndTimersStopAtTimeScaleZeroWhileRealTimeOnesGoOn) {
    eng::Transform& game = object("Game");
    eng::Transform& real = object("Real");
    // Without SetUpdate a tween runs on game time, so this one waits while the time scale is 0.
    Tweens::Move(game, {10, 0, 0}, 1).SetEase(Ease::Linear);
    Tweens::Move(real, {10, 0, 0}, 1).SetEase(Ease::Linear).SetUpdate(TimeKind::Real);
    int gameTicks = 0;
    int realTicks = 0;
    eng::Observables::Interval(0.1f).Subscribe([&](auto) { ++gameTicks; });
    eng::Observables::Interval(0.1f, TimeKind::Real).Subscribe([&](auto) { ++realTicks; });

    eng::Time::setTimeScale(0);
    frames(15);  // half a second of real time
    EXPECT_EQ(game.position(), Vector3::zero());
    EXPECT_NEAR(real.position().x, 5, 1e-3);
    EXPECT_EQ(gameTicks, 0);
    EXPECT_EQ(realTicks, 5);

    eng::Time::setTimeScale(1);
    // The real-time tween reaches its full second here, while the game-time one has had only these
    // 15 frames and stands at 5.
    frames(15);
    EXPECT_NEAR(game.position().x, 5, 1e-3);
    EXPECT_EQ(real.position(), Vector3(10, 0, 0)) << "a finished tween lands exactly on its end";
    EXPECT_EQ(gameTicks, 5);
    EXPECT_EQ(realTicks, 10);
}

TEST_F(TweenControl, KillAndPauseByTargetReachOnlyThatTargetsTweens) {
    eng::Transform& a = object("A");
    eng::Transform& b = object("B");
    Tweens::Move(a, {10, 0, 0}, 1).SetEase(Ease::Linear);
    Tweens::Move(b, {10, 0, 0}, 1)
        .SetEase(Ease::Linear)
        .OnComplete(note("b complete"))
        .OnKill(note("b kill"));
    float named = 0;
    float numbered = 0;
    eng::Tween byName = tweenOf(named, 1, 1, "fade");
    tweenOf(numbered, 1, 1, 42);

    // Pause, Play and Kill return how many tweens they reached, and a target matches by identity:
    // a transform's address, a name or a number.
    EXPECT_EQ(Tweens::Pause(&a), 1);
    EXPECT_EQ(Tweens::Kill(a.gameObject()), 0) << "the game object is not its transform's target";
    frames(15);
    EXPECT_EQ(a.position(), Vector3::zero());
    EXPECT_GT(b.position().x, 4);
    EXPECT_EQ(Tweens::Play(&a), 1);
    frames(3);
    EXPECT_GT(a.position().x, 0);

    EXPECT_EQ(Tweens::Kill("fade"), 1);
    // Taken after the kill; the numbered tween of the same speed runs three frames longer, which
    // is why it must end up higher.
    const float frozen = named;
    frames(3);
    EXPECT_EQ(named, frozen);
    EXPECT_FALSE(byName.IsActive());
    EXPECT_GT(numbered, frozen) << "a number target is not a name target";

    // Killing with Complete first puts the value on its end and runs OnComplete, then OnKill, all
    // inside this call.
    EXPECT_EQ(Tweens::Kill(&b, KillMode::Complete), 1);
    EXPECT_EQ(b.position(), Vector3(10, 0, 0));
    EXPECT_THAT(trail, ElementsAre("b complete", "b kill"));
    EXPECT_EQ(Tweens::Kill(&b), 0);
    // The resumed tween on A and the numbered one are still under way.
    EXPECT_EQ(Tweens::activeCount(), 2);
}

// Built the same way for each drive, so that a frame at a time and one long frame can be compared.
eng::Sequence buildSequence(eng::Transform& mover, std::vector<std::string>& trail) {
    // The callbacks run long after this function has returned, so they refer to the caller's
    // trail, which must live until the sequence ends.
    auto note = [&trail](std::string what) { return [&trail, what] { trail.push_back(what); }; };
    // Append adds at the end, Join starts with the tween appended last, and InsertCallback takes a
    // time from the start without moving the end. So the move runs from 0 to 1 s, the scale from 0
    // to 0.5 s, the interval from 1 to 1.5 s and the rise from 1.5 to 2 s.
    return Tweens::NewSequence()
        .AppendCallback(note("cb at 0"))
        .Append(Tweens::Move(mover, {1, 0, 0}, 1).OnStart(note("move start")).OnComplete(note("move done")))
        .Join(Tweens::Scale(mover, {2, 2, 2}, 0.5f).OnComplete(note("scale done")))
        .InsertCallback(0.25f, note("cb at 0.25"))
        .AppendCallback(note("cb at 1"))
        .AppendInterval(0.5f)
        .Append(
            Tweens::Move(mover, {1, 5, 0}, 0.5f).OnStart(note("rise start")).OnComplete(note("rise done")))
        .OnStart(note("sequence start"))
        .OnComplete(note("sequence done"))
        .OnKill(note("sequence kill"));
}

TEST_F(TweenSequence, CallbacksComeInTimeOrderHoweverTheFramesFall) {
    // Items due at the same time keep the order in which they were added, as "cb at 0" before
    // "move start". The sequence's own start comes first, and its completion comes before its
    // kill.
    const std::vector<std::string> expected{"sequence start", "cb at 0",       "move start",   "cb at 0.25",
                                            "scale done",     "move done",     "cb at 1",      "rise start",
                                            "rise done",      "sequence done", "sequence kill"};
    for (const bool oneLongFrame : {false, true}) {
        SCOPED_TRACE(oneLongFrame ? "one long real-time frame" : "frames of 1/30 s");
        trail.clear();
        eng::Transform& mover = object("Mover");
        eng::Sequence sequence = buildSequence(mover, trail);
        if (oneLongFrame) {
            // Game time limits how much one frame may count, so the long frame needs real time to
            // cover all 2 s at once.
            sequence.SetUpdate(TimeKind::Real);
            realFrame(5);
        } else {
            step(1.0f);
            EXPECT_TRUE(near(mover.position(), {1, 0, 0}));
            EXPECT_TRUE(near(mover.localScale(), {2, 2, 2}));
            step(0.5f);
            EXPECT_TRUE(near(mover.position(), {1, 0, 0})) << "the interval holds it";
            // Brings the total to 2.1 s, just past the end at 2 s.
            step(0.6f);
        }
        EXPECT_EQ(trail, expected);
        EXPECT_EQ(mover.position(), Vector3(1, 5, 0));
        EXPECT_FALSE(sequence.IsActive());
    }
}

TEST_F(TweenSequence, ALoopingSequenceReplaysItsTweensAndItsCallbacksGoingForward) {
    const struct {
        LoopType type;
        float midSecondLoop;
        float end;
        // Restart reaches the callback at the end of both laps. Yoyo runs its second lap
        // backwards, and callbacks are not run on the way back.
        std::size_t callbacks;
    } cases[] = {{LoopType::Restart, 5, 10, 2}, {LoopType::Yoyo, 5, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type == LoopType::Restart ? "restart" : "yoyo");
        trail.clear();
        float v = 0;
        Tweens::NewSequence()
            .Append(tweenOf(v, 10, 1))
            .AppendCallback(note("end of the move"))
            .SetLoops(2, c.type)
            .SetUpdate(TimeKind::Real);
        realFrame(0.5f);
        EXPECT_NEAR(v, 5, 1e-4);
        // This frame crosses from the first lap into the middle of the second, at 1.5 s; the time
        // left over must carry into the new lap.
        realFrame(1);
        EXPECT_NEAR(v, c.midSecondLoop, 1e-4);
        realFrame(1);
        EXPECT_NEAR(v, c.end, 1e-4);
        EXPECT_EQ(trail.size(), c.callbacks);
    }
}

TEST_F(TweenSequence, RefusesWhatItCannotHoldWithAWarning) {
    float v = 0;
    eng::Tween shared = tweenOf(v, 1, 1);
    eng::Sequence first = Tweens::NewSequence().Append(shared);
    // The tween belongs to the first sequence already, so this Append is refused and the second
    // sequence stays empty.
    eng::Sequence second = Tweens::NewSequence().Append(shared);
    EXPECT_TRUE(log.contains("already in a sequence"));
    first.Append(second);
    // The first sequence now holds the second, so accepting this would make a loop of sequences.
    second.Append(first);
    EXPECT_TRUE(log.contains("cannot hold itself"));
    // One frame starts the sequence, after which its timeline can no longer be changed.
    frames(1);
    first.AppendInterval(1);
    EXPECT_TRUE(log.contains("already started"));
    // A tween inside a sequence cannot be killed alone: the call only logs a warning, and the
    // tween stays active.
    shared.Kill();
    EXPECT_TRUE(log.contains("kill the sequence"));
    EXPECT_TRUE(shared.IsActive());
}

TEST_F(TweenTest, ATweenOnADestroyedTargetIsKilledWithoutTouchingIt) {
    eng::GameObject* owner = eng::GameObject::Create("Owner");
    auto* probe = owner->AddComponent<probe::Probe>();
    int sets = 0;
    auto setter = [probe, &sets](const float& v) {
        ++sets;
        probe->speed = v;  // a use after free under the sanitizers if called too late
    };
    // The component is the target, which is how the tween learns that it has been destroyed before
    // its getter or setter is called again.
    Tweens::To<float>(
        probe, [probe] { return probe->speed; }, setter, 10, 1)
        .OnComplete(note("complete"))
        .OnKill(note("kill"));
    // Only the inner tween has the lost target. The sequence still keeps the time that tween took,
    // and runs the callback after it.
    eng::Sequence sequence = Tweens::NewSequence()
                                 .Append(Tweens::To<float>(
                                     probe, [probe] { return probe->speed; }, setter, 5, 1))
                                 .AppendCallback(note("sequence goes on"));
    frames(3);
    EXPECT_GT(sets, 0);

    eng::Destroy(owner);
    frames(1);  // the object goes at the end of this frame
    const int before = sets;
    step(2);
    EXPECT_EQ(sets, before);
    EXPECT_THAT(trail, ElementsAre("sequence goes on")) << "no callback of the killed tween runs";
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenLoops, YoyoPlaysEveryOtherLoopBackwardsAndEndsAtTheStartAfterAnEvenCount) {
    float v = 0;
    int completions = 0;
    eng::Tween yoyo = tweenOf(v, 10, 1).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completions; });
    const struct {
        float frame;
        // The total times are 0.25, 0.75, 1.25, 1.75 and 2.25 s. At 1.25 s the tween is a quarter
        // of the way back, so 7.5 comes twice in a row.
        float value;
    } path[] = {{0.25f, 2.5f}, {0.5f, 7.5f}, {0.5f, 7.5f}, {0.5f, 2.5f}, {0.5f, 0}};
    for (const auto& [frame, value] : path) {
        realFrame(frame);
        EXPECT_NEAR(v, value, 1e-4);
    }
    // OnComplete belongs to the whole tween and does not run at the end of each lap.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(yoyo.IsActive());

    float r = 0;
    tweenOf(r, 10, 1).SetLoops(3, LoopType::Restart);
    realFrame(2.5f);
    EXPECT_NEAR(r, 5, 1e-4) << "each restart begins at the start value";

    float endless = 0;
    eng::Tween forever = tweenOf(endless, 10, 1).SetLoops(-1, LoopType::Yoyo);
    // A loop count of -1 never ends. After 101 whole laps the next is a backward one, and a
    // quarter into it the value is 10 - 2.5 = 7.5.
    realFrame(101.25f);
    EXPECT_NEAR(endless, 7.5f, 1e-3);
    EXPECT_TRUE(forever.IsActive());
    forever.Kill(KillMode::Complete);
    EXPECT_NEAR(endless, 0, 1e-4) << "completing ends the loop it is in (a backward one)";
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    eng::Color tint = eng::Color::white();
    Tweens::To<eng::Color>(
        {}, [&] { return tint; }, [&](const eng::Color& c) { tint = c; }, eng::Color::clear(), 1)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .SetUpdate(TimeKind::Real)
        .OnStart(note("start"));
    realFrame(0.25f);
    EXPECT_EQ(tint, eng::Color::white());
    EXPECT_TRUE(trail.empty());
    // Changed during the delay: had the start been read when the tween was made, green would be
    // 0.5 at the check below instead of 0.
    tint = eng::Color::red();
    // The total is 1 s: the delay uses half of it and the rest of this same frame already counts,
    // so the fade is half done.
    realFrame(0.75f);
    EXPECT_THAT(trail, ElementsAre("start"));
    EXPECT_NEAR(tint.r, 0.5f, 1e-4);
    EXPECT_NEAR(tint.g, 0, 1e-4) << "from the red it was when the delay ended";
    EXPECT_NEAR(tint.a, 0.5f, 1e-4);
}

TEST_F(TweenTest, ThrowingCallbacksAreLoggedAndAThrowingSetterEndsItsTween) {
    float v = 0;
    tweenOf(v, 1, 0.5f)
        .OnUpdate([] { throw std::runtime_error("update broke"); })
        .OnComplete(note("complete"));
    int sets = 0;
    Tweens::To<float>(
        {}, [] { return 0.0f; },
        [&sets](const float&) {
            ++sets;
            throw std::runtime_error("setter broke");
        },
        1, 1);
    realFrame(1);
    EXPECT_TRUE(log.contains("update broke"));
    EXPECT_THAT(trail, ElementsAre("complete"));
    EXPECT_EQ(v, 1);
    // The throwing tween runs on game time and was not finished by the first frame, so a second
    // one shows that the setter is not called again.
    realFrame(0.1f);
    EXPECT_TRUE(log.contains("setter broke"));
    EXPECT_EQ(sets, 1);
}

TEST_F(TweenTransforms, EachTransformTweenEndsOnItsTarget) {
    eng::Transform& parent = object("Parent");
    parent.setPosition({100, 0, 0});
    eng::Transform& t = object("T");
    t.SetParent(&parent);
    // Move works in world space: the result is (1, 2, 3) although the parent stands at x = 100.
    // The three tweens can run together because each writes a different part of the transform.
    Tweens::Move(t, {1, 2, 3}, 1);
    Tweens::Scale(t, {2, 3, 4}, 1);
    Tweens::Rotate(t, {0, 90, 0}, 1);
    step(1);
    EXPECT_TRUE(near(t.position(), {1, 2, 3}));
    EXPECT_TRUE(near(t.localScale(), {2, 3, 4}));
    EXPECT_TRUE(eng::test::sameRotation(t.rotation(), eng::Quaternion::euler(0, 90, 0), 1e-4f));

    // LocalMove is relative to the parent, so local (0, 1, 0) becomes (100, 1, 0) in the world.
    Tweens::LocalMove(t, {0, 1, 0}, 1);
    step(1);
    EXPECT_TRUE(near(t.position(), {100, 1, 0}));
    // The point lies 10 units along z from where the object now stands, so facing it means looking
    // straight along z.
    Tweens::LookAt(t, {100, 1, 10}, 1);
    step(1);
    EXPECT_TRUE(near(t.forward(), {0, 0, 1}, 1e-4f));

    // Through the angles, 360 about an axis is a whole turn; the shortest way it would be none.
    t.setLocalRotation(eng::Quaternion::identity());
    Tweens::LocalRotate(t, {0, 0, 360}, 1, eng::RotateMode::Angles).SetEase(Ease::Linear);
    step(0.5f);
    // Half of the 360 degrees is 180 about z, which turns up into down.
    EXPECT_TRUE(near(t.up(), {0, -1, 0}, 1e-3f));
}

TEST_F(TweenTransforms, PunchesAndShakesSwingAndReturnToTheStart) {
    eng::Transform& t = object("T");
    t.setLocalPosition({1, 1, 1});
    // The punch and the shake may overlap since one writes the position and the other the scale.
    Tweens::PunchPosition(t, {0, 2, 0}, 1, 4, 0.5f);
    Tweens::ShakeScale(t, {0.5f, 0.5f, 0.5f}, 1, 20);
    float highest = 1;
    float lowest = 1;
    float scaleOff = 0;
    // Thirty frames of 1/30 s are exactly the one second both tweens last, so the checks after the
    // loop see their end.
    for (int i = 0; i < 30; ++i) {
        frames(1);
        highest = std::max(highest, t.localPosition().y);
        lowest = std::min(lowest, t.localPosition().y);
        const Vector3 s = t.localScale() - Vector3::one();
        // The shake may go up to its strength of 0.5 on an axis, with a little room for rounding.
        EXPECT_LE(std::fabs(s.x), 0.5f + 1e-4f);
        scaleOff = std::max(scaleOff, std::fabs(s.y));
    }
    EXPECT_GT(highest, 2.2f) << "out along the punch";
    EXPECT_LT(lowest, 1);
    EXPECT_GT(lowest, 1 - 2 * 0.5f) << "the swings back are at most the elasticity of the punch";
    EXPECT_GT(scaleOff, 0.05f);
    // Equality is exact here: both tweens must put back the start value itself, not a swing that
    // has nearly died out.
    EXPECT_EQ(t.localPosition(), Vector3(1, 1, 1));
    EXPECT_EQ(t.localScale(), Vector3::one());

    // One at a time: a second tween of the same value would start from where the first has put it.
    Tweens::PunchRotation(t, {0, 0, 30}, 0.5f);
    // Half way through, the rotation must be visibly off, or the return to the start below would
    // prove nothing.
    step(0.25f);
    EXPECT_GT(eng::Quaternion::angle(t.localRotation(), eng::Quaternion::identity()), 1);
    step(0.25f);
    EXPECT_TRUE(eng::test::sameRotation(t.localRotation(), eng::Quaternion::identity(), 1e-4f));
    Tweens::ShakeRotation(t, {0, 20, 0}, 0.5f);
    step(0.5f);
    EXPECT_TRUE(eng::test::sameRotation(t.localRotation(), eng::Quaternion::identity(), 1e-4f));
}

TEST_F(TweenTransforms, APathRunsThroughItsWaypointsAtAnEvenSpeed) {
    eng::Transform& t = object("T");
    // The route begins where the object stands, at the origin, and goes on through the two
    // waypoints.
    Tweens::Path(t, {{10, 0, 0}, {10, 0, 10}}, 2).SetEase(Ease::Linear);
    step(1);
    EXPECT_TRUE(near(t.position(), {10, 0, 0}, 0.05f)) << "two segments of about the same length";
    step(1);
    EXPECT_EQ(t.position(), Vector3(10, 0, 10));
    // With no waypoints the call logs a warning and returns a tween that is not active, so the
    // caller still has a handle to ask.
    EXPECT_FALSE(Tweens::Path(t, {}, 1).IsActive());
    EXPECT_TRUE(log.contains("no waypoints"));
}

TEST_F(TweenLoops, IncrementalLoopsGoOnFromWhereTheLastLapEnded) {
    float v = 0;
    tweenOf(v, 10, 1).SetLoops(3, LoopType::Incremental);
    realFrame(1.5f);
    EXPECT_NEAR(v, 15, 1e-4) << "the second lap runs from 10 to 20";
    // The total of 3.5 s is past the third lap, so the value is held at 3 * 10.
    realFrame(2);
    EXPECT_NEAR(v, 30, 1e-4) << "three laps end three lengths away";

    float endless = 2;
    eng::Tween forever = tweenOf(endless, 4, 1).SetLoops(-1, LoopType::Incremental);
    realFrame(100.5f);
    // The end value is 4 but a lap adds only the distance from the start, 4 - 2 = 2. After 100.5
    // laps that makes 2 + 201 = 203; the looser tolerance allows for float rounding at this size.
    EXPECT_NEAR(endless, 2 + 2 * 100.5f, 1e-2);
    forever.Kill(KillMode::Complete);
    EXPECT_NEAR(endless, 2 + 2 * 101, 1e-2) << "completing ends the lap it is in";

    // Turns add up the same way: a quarter turn a lap makes a half turn after two.
    eng::Transform& t = object("Turner");
    Tweens::Rotate(t, {0, 90, 0}, 1).SetEase(Ease::Linear).SetLoops(2, LoopType::Incremental);
    step(1.5f);
    // A lap and a half of 90 degrees is 135.
    EXPECT_NEAR(t.eulerAngles().y, 135, 0.05f);
    step(1);
    EXPECT_TRUE(eng::test::sameRotation(t.rotation(), eng::Quaternion::euler(0, 180, 0), 1e-4f));

    // A sequence plays them as restarts.
    float inSequence = 0;
    Tweens::NewSequence()
        .Append(tweenOf(inSequence, 10, 1))
        .SetLoops(2, LoopType::Incremental)
        .SetUpdate(TimeKind::Real);
    // Restarted, the second lap runs from 0 again and is at 5; added up it would be at 15.
    realFrame(1.5f);
    EXPECT_NEAR(inSequence, 5, 1e-4);
}

TEST_F(TweenTransforms, AnOpenPathLoopedIncrementallyCarriesOnAndFacesTheWayItGoes) {
    eng::Transform& t = object("T");
    // The 0.01 is how far ahead along the route the object looks, as a share of a lap.
    Tweens::Path(t, {{10, 0, 0}}, 1, {eng::PathOrient::AlongPath, 0.01f})
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Incremental);
    // The first lap covers x from 0 to 10 and the second carries on from there, so half way
    // through it x is 15.
    step(1.5f);
    EXPECT_TRUE(near(t.position(), {15, 0, 0}, 1e-3f));
    EXPECT_TRUE(near(t.forward(), {1, 0, 0}, 1e-3f));
    step(0.4f);
    EXPECT_TRUE(near(t.forward(), {1, 0, 0}, 1e-3f)) << "the end of the route looks the way it came";
    step(0.1f);
    EXPECT_EQ(t.position(), Vector3(20, 0, 0));

    // Without orientation the rotation is left alone; a restart begins again at the start.
    eng::Transform& plain = object("Plain");
    plain.setRotation(eng::Quaternion::euler(0, 30, 0));
    // The path options are left out, so the rotation of 30 degrees must survive. At 1.5 s the
    // restarted lap is at z = 5, where an incremental one would be at 15.
    Tweens::Path(plain, {{0, 0, 10}}, 1).SetEase(Ease::Linear).SetLoops(2, LoopType::Restart);
    step(1.5f);
    EXPECT_TRUE(near(plain.position(), {0, 0, 5}, 1e-3f));
    EXPECT_TRUE(eng::test::sameRotation(plain.rotation(), eng::Quaternion::euler(0, 30, 0), 1e-5f));
}

// A circle through five points whose last is its first, the object standing on the first: no hook
// out at the start, a smooth seam between laps, and a heading the whole way round towards where it
// will be a twentieth of a lap later.
TEST_F(TweenTransforms, AClosedRouteLapsSmoothlyFacingAlongTheCurve) {
    eng::Transform& t = object("Fish");
    std::vector<Vector3> circle;
    // Five points a quarter turn apart: at i = 4 the angle is a full turn, which gives the first
    // point again but for rounding.
    for (int i = 0; i <= 4; ++i) {
        const float a = static_cast<float>(i) * eng::Mathf::PI / 2;
        circle.push_back({10 * std::cos(a), 0, 10 * std::sin(a)});
    }
    // The object stands on the first waypoint, so the way to it has no length; the path must cope
    // with that without a jump or a wrong heading.
    t.setPosition(circle.front());
    Tweens::Path(t, circle, 6, {eng::PathOrient::AlongPath, 0.05f})
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    // 0.05 * 6 s * 30 frames a second = 9; it must change with the look-ahead, the lap time or the
    // frame length.
    constexpr int kAhead = 9;  // 0.05 of a 6 s lap, in frames of a thirtieth
    std::vector<Vector3> positions, headings;
    // Two laps are 2 * 6 * 30 = 360 frames; the extra nine give the last headings a later position
    // to be compared with.
    for (int frame = 0; frame < 360 + kAhead; ++frame) {  // two laps
        frames(1);
        positions.push_back(t.position());
        headings.push_back(t.forward());
    }
    float radiusLow = 100, radiusHigh = 0, worstHeading = 0;
    for (std::size_t k = 0; k + kAhead < positions.size(); ++k) {
        // The lowest radius comes half way between two points: with Catmull-Rom weights of -1/16,
        // 9/16, 9/16 and -1/16 both coordinates are 100/16 = 6.25 there, a radius of 8.84.
        const float r = std::hypot(positions[k].x, positions[k].z);
        radiusLow = std::min(radiusLow, r);
        radiusHigh = std::max(radiusHigh, r);
        // Compares the heading in a frame with the direction to where the object stood nine frames
        // later, and keeps the worst angle in degrees.
        worstHeading =
            std::max(worstHeading, Vector3::angle(headings[k], positions[k + kAhead] - positions[k]));
    }
    // Four quarter turns of Catmull-Rom cut the corners to 8.84 between the points.
    EXPECT_GT(radiusLow, 8.7f);
    EXPECT_LT(radiusHigh, 10.05f) << "no hook out through a segment of no length at the start";
    EXPECT_LT(worstHeading, 1) << "faces where it is going, across the seam too";
    // Index 359 is the state after the 360th frame, at 12 s.
    EXPECT_TRUE(near(positions[359], circle.front(), 1e-3f)) << "two whole laps end where it began";
}

}  // namespace
