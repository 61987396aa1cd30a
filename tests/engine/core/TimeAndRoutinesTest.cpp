/*
 * Tests how the engine's frame loop drives coroutines, named delayed calls and the clocks. The
 * routine and Invoke tests act on one Probe component: they start work on it, move time on, then
 * read counters, the recorded call trace and the log. frames(1) runs one frame of 1/30 s, step(1)
 * runs 30 of them, and engine().Frame runs a single frame of a chosen length. Many checks rest on
 * exact frame counts, so an extra frame in a fixture or a test shifts the expected numbers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "tests/engine/core/EngineProbe.h"

namespace probe {
namespace {

using ::testing::ElementsAre;

// Starts a test with one active object whose Probe has already been through a frame, so ticks
// counted in a test come from that test's own frames.
class RoutineFixture : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        owner = eng::GameObject::Create("Owner")->AddComponent<Probe>();
        frames(1);
    }
    // A raw pointer that dangles once a test destroys the object, so those tests check through a
    // Ref or a handle afterwards.
    Probe* owner = nullptr;
    std::vector<std::string> trail;
};

using RoutineWaits = RoutineFixture;
using RoutineLifetime = RoutineFixture;
using InvokeCalls = RoutineFixture;
using TimeClock = EngineTest;

// Counts its own resumes: 1 at the start, then one more after each wait. It has no end of its own,
// so it runs until it is stopped from outside. The coroutine keeps the reference, so the int must
// outlive the routine.
eng::Routine counter(int& ticks) {
    for (;;) {
        ++ticks;
        co_await eng::NextFrame{};
    }
}

TEST_F(RoutineWaits, NextFrameResumesOnceAFrameAfterUpdateAndNeverInTheFrameThatStartedIt) {
    int ticks = 0;
    owner->StartCoroutine(counter(ticks));
    EXPECT_EQ(ticks, 1) << "runs at once up to its first wait";
    frames(1);
    EXPECT_EQ(ticks, 2);
    // One resume per frame: 2 + 3 = 5.
    frames(3);
    EXPECT_EQ(ticks, 5);

    // Started from inside Update: the first wait ends in the next frame, not later in this one.
    int inner = 0;
    // The hook erases itself so that it starts one routine only; left in place, it would start a
    // second in the next frame and inner would reach 3 instead of 2. Erasing comes last because it
    // can destroy the closure and its captures.
    owner->on["Update"] = [&](Probe& self) {
        self.StartCoroutine(counter(inner));
        self.on.erase("Update");
    };
    frames(1);
    EXPECT_EQ(inner, 1);
    frames(1);
    EXPECT_EQ(inner, 2);
}

TEST_F(RoutineWaits, GameTimeWaitsStopAtTimeScaleZeroAndRealTimeWaitsGoOn) {
    bool gameDone = false;
    bool realDone = false;
    // The lambda needs a name: a coroutine lambda reaches its captures through the closure object,
    // so a temporary closure would be gone when the routine resumes after its wait.
    auto game = [&]() -> eng::Routine {
        co_await eng::WaitForSeconds{1.0f};
        gameDone = true;
    };
    auto real = [&]() -> eng::Routine {
        co_await eng::WaitForSecondsRealtime{1.0f};
        realDone = true;
    };
    owner->StartCoroutine(game());
    owner->StartCoroutine(real());
    // Both waits are already running when the scale drops to 0. The 1.5 s that follow then pass on
    // the real clock only.
    eng::Time::setTimeScale(0);
    step(1.5f);
    EXPECT_FALSE(gameDone);
    EXPECT_TRUE(realDone);
    eng::Time::setTimeScale(1);
    // The game wait still needs its whole second: 0.9 s falls short, 0.9 + 0.2 = 1.1 s is past it.
    step(0.9f);
    EXPECT_FALSE(gameDone);
    step(0.2f);
    EXPECT_TRUE(gameDone);
}

TEST_F(RoutineWaits, ARealTimeWaitStartedAfterTheClocksSplitCountsRealTime) {
    eng::Time::setTimeScale(0);
    step(1);  // real time runs ahead of game time
    bool done = false;
    auto real = [&]() -> eng::Routine {
        co_await eng::WaitForSecondsRealtime{0.5f};
        done = true;
    };
    // The end of the wait must be reckoned from the real clock. Reckoned from game time, which is
    // 1 s behind here, it would lie in the past and the wait would end at once.
    owner->StartCoroutine(real());
    step(0.4f);
    EXPECT_FALSE(done);
    step(0.2f);
    EXPECT_TRUE(done);
}

TEST_F(RoutineWaits, EachWaitResumesAtItsPointOfTheFrame) {
    eng::Time::setFixedDeltaTime(1.0f / 30.0f);  // one fixed step per frame keeps the trace short
    traceFrameHooks = true;
    // Drops what was recorded so far, so that the first trace below holds one frame only.
    takeCalls();
    bool flag = false;
    auto r = [&]() -> eng::Routine {
        co_await eng::WaitForEndOfFrame{};
        calls().push_back("EndOfFrame");
        co_await eng::WaitForFixedUpdate{};
        calls().push_back("Fixed");
        co_await eng::WaitUntil([&] { return flag; });
        calls().push_back("Until");
    };
    // Starting from Update puts the first wait in the middle of a frame, so the end of frame it
    // meets is that of the same frame.
    owner->on["Update"] = [&](Probe& self) {
        self.StartCoroutine(r());
        self.on.erase("Update");
    };
    frames(1);
    EXPECT_THAT(takeCalls(),
                ElementsAre("Owner.FixedUpdate", "Owner.Update", "Owner.LateUpdate", "EndOfFrame"));
    // The fixed wait began after the last frame's LateUpdate, so it ends in the next frame's fixed
    // step, right after the component's own FixedUpdate.
    frames(1);
    EXPECT_THAT(takeCalls(), ElementsAre("Owner.FixedUpdate", "Fixed", "Owner.Update", "Owner.LateUpdate"));
    // The condition is false during these frames, so the routine goes on waiting; their trace is
    // dropped.
    frames(2);
    takeCalls();
    // The condition is looked at between Update and LateUpdate, so a flag set before the frame is
    // noticed within it.
    flag = true;
    frames(1);
    EXPECT_THAT(takeCalls(), ElementsAre("Owner.FixedUpdate", "Owner.Update", "Until", "Owner.LateUpdate"));
}

TEST_F(RoutineWaits, AwaitingAnotherRoutineResumesWhenItEnds) {
    std::vector<std::string> order;
    auto inner = [&]() -> eng::Routine {
        order.push_back("inner start");
        co_await eng::WaitForSeconds{0.1f};
        order.push_back("inner end");
    };
    auto outer = [&]() -> eng::Routine {
        // The inner routine runs up to its first wait inside this call, and only then does the
        // outer one wait on the handle.
        eng::RoutineHandle h = owner->StartCoroutine(inner());
        co_await h;
        order.push_back("outer end");
    };
    eng::RoutineHandle h = owner->StartCoroutine(outer());
    EXPECT_FALSE(h.done());
    step(0.5f);
    EXPECT_THAT(order, ElementsAre("inner start", "inner end", "outer end"));
    EXPECT_TRUE(h.done());
    // Ended routines must leave the scheduler too, not just report that they are done.
    EXPECT_EQ(engine().scheduler().routineCount(), 0u);
}

TEST_F(RoutineLifetime, RoutinesStopWhenTheirComponentIsDisabledOrDestroyed) {
    int ticks = 0;
    eng::RoutineHandle h = owner->StartCoroutine(counter(ticks));
    // Disabling ends the routine at once, before a frame runs, so the count stays at the 1 from
    // its start.
    owner->setEnabled(false);
    EXPECT_TRUE(h.done());
    frames(2);
    EXPECT_EQ(ticks, 1);
    owner->setEnabled(true);

    int other = 0;
    h = owner->StartCoroutine(counter(other));
    owner->gameObject()->SetActive(false);
    EXPECT_TRUE(h.done());
    // The refused start gives back a handle that tests false, and the reason goes to the log.
    EXPECT_FALSE(owner->StartCoroutine(counter(other))) << "an inactive object starts no routine";
    EXPECT_TRUE(log.contains("routine not started: Owner is inactive"));
    owner->gameObject()->SetActive(true);

    int third = 0;
    h = owner->StartCoroutine(counter(third));
    // Destroy is not immediate: the count is 1 at the start, becomes 2 in the next frame, and the
    // two frames after that add nothing.
    eng::Destroy(owner->gameObject());
    frames(3);
    EXPECT_TRUE(h.done());
    EXPECT_EQ(third, 2) << "it ran in the frame of the destroy, then no more";
}

TEST_F(RoutineLifetime, ARoutineThatEndsItsOwnComponentOrThrowsStopsCleanly) {
    auto selfDisable = [&]() -> eng::Routine {
        co_await eng::NextFrame{};
        // Ending its own component does not cut the routine off in mid-step. It runs on to its
        // next co_await and is not resumed from there, so "after disable" is noted and "never" is
        // not.
        owner->setEnabled(false);
        trail.push_back("after disable");
        co_await eng::NextFrame{};
        trail.push_back("never");
    };
    owner->StartCoroutine(selfDisable());
    frames(3);
    EXPECT_THAT(trail, ElementsAre("after disable"));
    owner->setEnabled(true);

    auto selfDestroy = [&]() -> eng::Routine {
        co_await eng::NextFrame{};
        // The component is destroyed while its routine is still executing, so the coroutine frame
        // must stay valid up to the next wait. From here on the body uses the trail but no longer
        // the owner.
        eng::DestroyImmediate(owner->gameObject());
        trail.push_back("after destroy");
        co_await eng::NextFrame{};
        trail.push_back("never");
    };
    auto thrower = [&]() -> eng::Routine {
        // Waiting first makes the throw happen while a frame resumes the routine, not inside
        // StartCoroutine.
        co_await eng::NextFrame{};
        throw std::runtime_error("routine broke");
    };
    eng::Ref<Probe> ref(owner);
    // The thrower has to fail before the other routine destroys their common component, which
    // would stop it with nothing logged; so it is started first.
    owner->StartCoroutine(thrower());
    owner->StartCoroutine(selfDestroy());
    frames(3);
    EXPECT_THAT(trail, ElementsAre("after disable", "after destroy"));
    EXPECT_FALSE(ref);
    EXPECT_TRUE(log.contains("routine on Owner failed: routine broke"));
}

TEST_F(RoutineLifetime, StopCoroutineAndStopAllEndThem) {
    int a = 0;
    int b = 0;
    eng::RoutineHandle ha = owner->StartCoroutine(counter(a));
    eng::RoutineHandle hb = owner->StartCoroutine(counter(b));
    // Both counters stand at 1 here. Stopping by handle holds a at 1, while the next frame takes b
    // to 2.
    owner->StopCoroutine(ha);
    frames(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    owner->StopAllCoroutines();
    frames(1);
    EXPECT_EQ(b, 2);
    EXPECT_TRUE(hb.done());
}

TEST_F(InvokeCalls, InvokeRunsOnGameTimeAndRepeatsUntilCancelled) {
    owner->Invoke("Ping", 0.5f);
    EXPECT_TRUE(owner->IsInvoking("Ping"));
    EXPECT_FALSE(owner->IsInvoking("Add"));
    // The delay counts game time, so two seconds at scale 0 bring the call no nearer.
    eng::Time::setTimeScale(0);
    step(2);
    EXPECT_EQ(owner->pings, 0);
    eng::Time::setTimeScale(1);
    // 0.45 s is just short of the 0.5 s delay; 0.1 s more passes it, and a call made once is then
    // no longer pending.
    step(0.45f);
    EXPECT_EQ(owner->pings, 0);
    step(0.1f);
    EXPECT_EQ(owner->pings, 1);
    EXPECT_FALSE(owner->IsInvoking());

    owner->InvokeRepeating("Ping", 0.1f, 0.25f);
    // The fifth repeat would be due at 1.10 s, just after the end, so four pings join the earlier
    // one: 1 + 4 = 5.
    step(1.05f);  // 0.1, 0.35, 0.6 and 0.85 s in
    EXPECT_EQ(owner->pings, 5);
    EXPECT_TRUE(owner->IsInvoking());
    owner->CancelInvoke("Ping");
    EXPECT_FALSE(owner->IsInvoking());
    step(1);
    EXPECT_EQ(owner->pings, 5);

    owner->Invoke("Ping", 0.1f);
    owner->Invoke("Add", 0.1f);  // a method with an argument gets its empty value
    // With no name given, every pending call of the component goes, so the count stays at 5.
    owner->CancelInvoke();
    step(1);
    EXPECT_EQ(owner->pings, 5);

    owner->Invoke("Missing", 0);
    frames(1);
    EXPECT_TRUE(log.contains("no method Missing on Probe of Owner"));
}

TEST_F(InvokeCalls, RepeatsKeepTheirRateThroughLateFramesAndDueCallsRunInDueOrder) {
    owner->InvokeRepeating("Ping", 0, 0.25f);
    // Calls are due at 0, 0.25, 0.5, 0.75 and 1.0 s, and 1.1 s of frames covers all five. If each
    // next call were timed from the late frame, they would land near 0.1, 0.4, 0.7 and 1.0 s,
    // which makes four.
    for (int i = 0; i < 11; ++i) {
        engine().Frame(0.1f);  // each call lands up to a frame late; the next stays on the beat
    }
    EXPECT_EQ(owner->pings, 5);
    owner->CancelInvoke();

    Probe* second = eng::GameObject::Create("Second")->AddComponent<Probe>();
    frames(1);
    takeCalls();
    // Both calls come due within the one 0.3 s frame. The order follows the due times, 0.1 before
    // 0.2, and not the order of the requests.
    owner->Invoke("Ping", 0.2f);
    second->Invoke("Ping", 0.1f);
    engine().Frame(0.3f);
    EXPECT_THAT(takeCalls(), ElementsAre("Second.Ping", "Owner.Ping"));
}

TEST_F(InvokeCalls, CancellingByNameLeavesTheOtherMethods) {
    owner->Invoke("Ping", 0.1f);
    owner->Invoke("Say", 0.1f);
    owner->CancelInvoke("Say");
    EXPECT_FALSE(owner->IsInvoking("Say"));
    EXPECT_TRUE(owner->IsInvoking("Ping"));
    step(0.2f);
    EXPECT_EQ(owner->pings, 1);
}

TEST_F(InvokeCalls, AnInvokedMethodThatThrowsIsLoggedAndTheFrameGoesOn) {
    owner->on["Ping"] = [](Probe&) { throw std::runtime_error("bad ping"); };
    owner->Invoke("Ping", 0);
    frames(1);
    EXPECT_TRUE(log.contains("Invoke Ping on Owner failed: bad ping"));
    // An int is no std::exception and has no message, so it must be caught separately from the
    // case above.
    owner->on["Ping"] = [](Probe&) { throw 7; };
    owner->Invoke("Ping", 0);
    const int late = owner->lateUpdates;
    frames(1);
    EXPECT_TRUE(log.contains("Invoke Ping on Owner failed"));
    // LateUpdate comes after the failed call, so one more of it shows that the frame ran to its
    // end.
    EXPECT_EQ(owner->lateUpdates, late + 1);
}

TEST_F(InvokeCalls, InvokesOfADestroyedComponentAreDropped) {
    eng::Ref<Probe> ref(owner);
    owner->InvokeRepeating("Ping", 0, 0.1f);
    frames(2);
    // The repeating call is still pending here and is not cancelled by hand; the destroy has to
    // take it along.
    eng::Destroy(owner->gameObject());
    frames(1);
    EXPECT_FALSE(ref);
    // About ten repeats would fall into this second if the call had been kept.
    step(1);  // nothing calls into the freed component
}

TEST_F(TimeClock, FixedStepsFollowGameTimeAtFiftyPerSecond) {
    Probe* p = eng::GameObject::Create("P")->AddComponent<Probe>();
    frames(1);
    // The 0.0333 s frame holds one step of 0.02 s and carries 0.0133 s over. After the second
    // frame 0.0667 s have passed, enough for three steps in all.
    EXPECT_EQ(p->fixedUpdates, 1);
    frames(1);
    EXPECT_EQ(p->fixedUpdates, 3) << "a 1/30 s frame holds one or two steps";
    frames(28);
    EXPECT_EQ(p->fixedUpdates, 50) << "one second";
    p->fixedUpdates = 0;
    const double before = eng::Time::state().fixedTime;
    // Each 0.1 s frame holds five steps, so ten frames give 50 steps and 50 * 0.02 = 1 s of fixed
    // time.
    for (int i = 0; i < 10; ++i) {
        engine().Frame(0.1f);
    }
    EXPECT_EQ(p->fixedUpdates, 50);
    EXPECT_NEAR(eng::Time::state().fixedTime - before, 1.0, 1e-4);
    EXPECT_FLOAT_EQ(eng::Time::fixedDeltaTime(), 0.02f);
    eng::Time::setTimeScale(0);
    step(1);
    EXPECT_EQ(p->fixedUpdates, 50);
}

TEST_F(TimeClock, ShortFramesAddUpToAFixedStepDespiteRounding) {
    Probe* p = eng::GameObject::Create("P")->AddComponent<Probe>();
    // 25 * 0.0008 s is exactly one 0.02 s step on paper, but the float sum may end a hair below
    // it; the step must still run.
    for (int i = 0; i < 25; ++i) {
        engine().Frame(0.0008f);
    }
    EXPECT_EQ(p->fixedUpdates, 1);
}

TEST_F(TimeClock, AFrameHookAddedDuringItsPhaseRunsFromTheNextFrame) {
    // Enough hooks added from inside a pass to make a growing list move its elements.
    int added = 0;
    int ran = 0;
    engine().addPhaseHook(eng::FramePhase::Render, [&] {
        // The test of added stops the hook from adding more on its second pass, so exactly 64 new
        // hooks run there, once each.
        for (int i = 0; i < 64 && added < 64; ++i, ++added) {
            engine().addPhaseHook(eng::FramePhase::Render, [&] { ++ran; });
        }
    });
    frames(1);
    EXPECT_EQ(ran, 0) << "a hook added during the pass ran in it";
    frames(1);
    EXPECT_EQ(ran, 64);
}

TEST_F(TimeClock, DeltaTimeIsScaledAndUnscaledTimeIsNot) {
    Probe* p = eng::GameObject::Create("P")->AddComponent<Probe>();
    float seenDelta = -1;
    float seenFixedDelta = -1;
    p->on["Update"] = [&](Probe&) { seenDelta = eng::Time::deltaTime(); };
    // The same deltaTime call is read from both hooks because its answer depends on the phase it
    // is made in.
    p->on["FixedUpdate"] = [&](Probe&) { seenFixedDelta = eng::Time::deltaTime(); };
    EXPECT_EQ(eng::Time::frameCount(), 0);
    engine().Frame(0.1f);
    EXPECT_EQ(eng::Time::frameCount(), 1);
    EXPECT_FLOAT_EQ(seenDelta, 0.1f);
    EXPECT_FLOAT_EQ(seenFixedDelta, 0.02f) << "inside a fixed step deltaTime is the step";
    eng::Time::setTimeScale(0.5f);
    // Half of 0.1 s counts as game time: time becomes 0.1 + 0.05 = 0.15 s, while the unscaled
    // clock reaches 0.2 s.
    engine().Frame(0.1f);
    EXPECT_FLOAT_EQ(seenDelta, 0.05f);
    EXPECT_FLOAT_EQ(eng::Time::unscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(eng::Time::time(), 0.15f, 1e-6);
    EXPECT_NEAR(eng::Time::unscaledTime(), 0.2f, 1e-6);
    EXPECT_NEAR(eng::Time::realtimeSinceStartup(), 0.2f, 1e-6);
    eng::Time::setTimeScale(-3);
    EXPECT_EQ(eng::Time::timeScale(), 0) << "no running backwards";
    eng::Time::setTimeScale(1);
    // Only the scaled delta is cut to the maximum; the unscaled one reports the full 5 s.
    engine().Frame(5);  // a stall is clamped
    EXPECT_FLOAT_EQ(eng::Time::deltaTime(), eng::Time::maximumDeltaTime());
    EXPECT_FLOAT_EQ(eng::Time::unscaledDeltaTime(), 5);
    step(1);
    // Three single frames so far and 30 from step(1) make 33.
    EXPECT_EQ(eng::Time::frameCount(), 33);
}

}  // namespace
}  // namespace probe
