/*
 * Checks the reactive streams, properties, collections and disposables by subscribing callbacks
 * that write into lists, then driving frames or setting values and comparing the lists. Timers
 * follow a clock, frame streams emit at their place in the frame, and properties and collections
 * notify as they are changed. The lifetime tests follow a disposal from a destroyed component or a
 * composite down to the callbacks tied to it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/fx/Disposable.h"
#include "engine/fx/Observables.h"
#include "engine/fx/ReactiveCollection.h"
#include "engine/fx/ReactiveProperty.h"
#include "tests/engine/core/EngineProbe.h"

namespace {

using eng::Observables;
using eng::TimeKind;
using ::testing::ElementsAre;

// Adds a shared trail to the engine fixture, so that callbacks from different sources can be
// compared in one order.
class ReactiveTest : public probe::EngineTest {
protected:
    std::vector<std::string> trail;
    auto note(std::string what) {
        // The lambda takes arguments of whatever type and number and ignores them, so one helper
        // serves streams, properties and plain dispose actions. It keeps its own copy of the text.
        return [this, what](const auto&...) { trail.push_back(what); };
    }
};

using ReactiveTimers = ReactiveTest;
using ReactiveFrames = ReactiveTest;
using ReactiveValues = ReactiveTest;
using ReactiveLifetime = ReactiveTest;

TEST_F(ReactiveTimers, AnIntervalCountsTheClockNotTheFramesWhenFramesComeLate) {
    std::vector<std::int64_t> ticks;
    // The returned handle is dropped and the ticks still come: a subscription does not end because
    // nobody holds its Disposable.
    eng::Observables::Interval(0.1f).Subscribe([&](std::int64_t n) { ticks.push_back(n); });
    frames(3);                    // 0.1 s
    engine().Frame(0.25f);        // a late frame owes two ticks
    engine().Frame(1.0f / 3.0f);  // the longest game frame
    frames(10);
    // 0.1 + 0.25 + 0.333 + 0.333 = 1.017 s
    ASSERT_EQ(ticks.size(), 10u);
    // The ticks fall due as 1 in the first three frames, 2 by 0.35 s, 3 by 0.683 s and 4 by 1.017
    // s. Their numbers must run from 0 without a gap, even where several came in one frame.
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i], static_cast<std::int64_t>(i));
    }
}

TEST_F(ReactiveTimers, ATimerFiresOnceAndEndsAndADueTimerThenRepeats) {
    std::vector<std::string> seen;
    eng::Disposable once =
        Observables::Timer(0.5f, TimeKind::Real)
            .Subscribe([&](std::int64_t n) { seen.push_back("once " + std::to_string(n)); },
                       [&] { seen.push_back("once ended"); });
    // With two times, the first is the wait and the second the period: it fires at 0.2, 0.7 and
    // 1.2 s, so the single shot at 0.5 s falls between the first two.
    Observables::Timer(0.2f, 0.5f).Subscribe([&](std::int64_t n) {
        seen.push_back("repeat " + std::to_string(n));
    });
    step(1.3f);
    EXPECT_THAT(seen, ElementsAre("repeat 0", "once 0", "once ended", "repeat 1", "repeat 2"));
    EXPECT_TRUE(once.IsDisposed());
}

TEST_F(ReactiveFrames, FrameStreamsStartTheNextFrameAtTheirPlacesInIt) {
    auto* probe = eng::GameObject::Create("P")->AddComponent<probe::Probe>();
    frames(1);
    probe->on["Update"] = [this](probe::Probe&) { trail.push_back("Update"); };
    probe->on["LateUpdate"] = [this](probe::Probe&) { trail.push_back("LateUpdate"); };
    // Subscribed in the reverse of frame order, so the expected trail shows that the place in the
    // frame decides and not the order of subscription.
    Observables::EveryLateUpdate().Subscribe(note("every late update"));
    Observables::EveryUpdate().Subscribe(note("every update"));
    int fixed = 0;
    Observables::EveryFixedUpdate().Subscribe([&](std::int64_t) { ++fixed; });
    // The probe has already lived through a frame, so only the difference from here can match the
    // new stream's count.
    const int fixedBefore = probe->fixedUpdates;
    frames(2);
    EXPECT_THAT(trail, ElementsAre("Update", "every update", "LateUpdate", "every late update", "Update",
                                   "every update", "LateUpdate", "every late update"));
    EXPECT_EQ(fixed, probe->fixedUpdates - fixedBefore) << "one emission per fixed step";

    trail.clear();
    probe->on.clear();
    Observables::EveryUpdate().Subscribe(note("from inside"));
    // The stream's place comes after Update in the same frame, yet this subscription must stay
    // silent until the next frame. The one made before the frame does emit in it.
    probe->on["Update"] = [this](probe::Probe& p) {
        Observables::EveryUpdate().Subscribe(note("subscribed in Update"));
        p.on.erase("Update");
    };
    frames(1);
    EXPECT_THAT(trail, ElementsAre("every update", "from inside", "every late update"));
}

TEST_F(ReactiveFrames, SampleFrameEmitsOnlyWhatCameAndDelayFrameHoldsValuesBack) {
    // Physics steps sampled every 15 frames: nothing comes while the game is paused.
    int samples = 0;
    Observables::EveryFixedUpdate().SampleFrame(15).Subscribe([&](std::int64_t) { ++samples; });
    std::vector<std::int64_t> delayedAt;
    eng::ReactiveProperty<int> source(0);
    // Subscribing delivers the current value at once and the source is never set again, so exactly
    // one value enters the delay.
    source.AsObservable().DelayFrame(3).Subscribe([&](int) { delayedAt.push_back(eng::Time::frameCount()); });
    const std::int64_t start = eng::Time::frameCount();
    frames(30);
    EXPECT_EQ(samples, 2);
    eng::Time::setTimeScale(0);
    // Two sampling windows pass here, but with no fixed steps there is no new value, and the old
    // one is not repeated.
    frames(30);
    EXPECT_EQ(samples, 2);
    eng::Time::setTimeScale(1);
    EXPECT_THAT(delayedAt, ElementsAre(start + 3)) << "the current value, three frames on";
}

TEST_F(ReactiveValues, APropertyTellsChangesAndForcedSetsButNotEqualSets) {
    eng::ReactiveProperty<std::string> name("Ann");
    std::vector<std::string> seen;
    // Subscribing delivers "Ann" straight away; setting "Ann" again is silent, and the second
    // "Bob" arrives only because it is forced.
    eng::Disposable sub = name.Subscribe([&](const std::string& v) { seen.push_back(v); });
    name.setValue("Ann");
    name.setValue("Bob");
    name.SetValueAndForceNotify("Bob");
    eng::ReactiveProperty<std::string> copy = name;
    copy.setValue("Cy");
    // Assignment keeps the subscribers of the left side and notifies them of the new value.
    name = eng::ReactiveProperty<std::string>("Eve");
    sub.Dispose();
    name.setValue("Dee");
    EXPECT_THAT(seen, ElementsAre("Ann", "Bob", "Bob", "Eve"))
        << "a copy takes no subscribers; assigning sets";
    EXPECT_EQ(name.value(), "Dee");
}

TEST_F(ReactiveValues, ACollectionTellsEachKindOfChangeWithItsIndex) {
    eng::ReactiveCollection<int> list;
    std::vector<std::string> seen;
    auto say = [&](std::string s) { seen.push_back(std::move(s)); };
    list.ObserveAdd().Subscribe(
        [&](const auto& e) { say("add " + std::to_string(e.value) + "@" + std::to_string(e.index)); });
    list.ObserveRemove().Subscribe(
        [&](const auto& e) { say("remove " + std::to_string(e.value) + "@" + std::to_string(e.index)); });
    list.ObserveReplace().Subscribe([&](const auto& e) {
        say("replace " + std::to_string(e.oldValue) + ">" + std::to_string(e.newValue) + "@" +
            std::to_string(e.index));
    });
    list.ObserveReset().Subscribe([&](eng::Unit) { say("reset"); });
    list.ObserveCountChanged().Subscribe([&](int n) { say("count " + std::to_string(n)); });

    // The list goes [1], [2, 1], [2, 5], [5], then empty. Add and Insert both report as an add,
    // and a replacement leaves the count alone.
    list.Add(1);
    list.Insert(0, 2);
    list.Set(1, 5);
    list.Remove(2);
    // Removing a value that is not there returns false and tells nobody; an index out of range is
    // logged and changes nothing.
    EXPECT_FALSE(list.Remove(9));
    list.RemoveAt(4);
    list.Clear();
    // Clearing an empty list still reports a reset but no count, since the count stays 0.
    list.Clear();
    EXPECT_THAT(seen, ElementsAre("add 1@0", "count 1", "add 2@0", "count 2", "replace 1>5@1", "remove 2@0",
                                  "count 1", "reset", "count 0", "reset"));
    EXPECT_TRUE(log.contains("RemoveAt: index 4 is outside"));
}

TEST_F(ReactiveLifetime, SubscriptionsTiedToAComponentEndWhenItIsDestroyed) {
    eng::GameObject* owner = eng::GameObject::Create("Owner");
    auto* probe = owner->AddComponent<probe::Probe>();
    eng::ReactiveProperty<int> hp(10);
    int updates = 0;
    // Each callback reads the component: a use after free under the sanitizers if one ran too late.
    Observables::EveryFixedUpdate()
        .Subscribe([&, probe](std::int64_t) { updates += probe->count >= 0; })
        .AddTo(probe);
    // The subscription runs at once and stores 10 in the component. AddTo hands the disposable
    // back, so its state can still be asked for after the component has gone.
    eng::Disposable onHp = hp.Subscribe([probe](int v) { probe->count = v; }).AddTo(probe);
    eng::CompositeDisposable group;
    group.AddTo(probe);
    // Ownership goes through two steps here: the component's end disposes the group, and the group
    // disposes this subscription.
    Observables::EveryUpdate().Subscribe([probe](std::int64_t) { ++probe->pings; }).AddTo(group);
    eng::Disposable::Create(note("action ran")).AddTo(probe);
    frames(2);
    EXPECT_GT(updates, 0);
    EXPECT_EQ(group.count(), 1);

    eng::Destroy(probe);
    frames(1);  // destroyed at the end of this frame
    const int before = updates;
    // The property outlives the component, so setting it must no longer reach the callback that
    // writes to the probe.
    hp.setValue(3);
    frames(2);
    EXPECT_EQ(updates, before);
    EXPECT_TRUE(onHp.IsDisposed());
    EXPECT_TRUE(group.IsDisposed());
    EXPECT_THAT(trail, ElementsAre("action ran"));
}

TEST_F(ReactiveLifetime, ACompositeClearedStaysUsableAndOneDisposedEndsLaterMembers) {
    eng::CompositeDisposable group;
    eng::Disposable a = eng::Disposable::Create(note("a"));
    group.Add(a);
    group.Add(eng::Disposable::Create(note("b")));
    // Clear disposes the members in the order they were added and leaves the group open, so "c"
    // can join and is counted.
    group.Clear();
    EXPECT_TRUE(a.IsDisposed());
    group.Add(eng::Disposable::Create(note("c")));
    EXPECT_EQ(group.count(), 1);
    group.Dispose();
    // Adding to a disposed group disposes the newcomer at once: "d" runs here and the count stays
    // 0.
    group.Add(eng::Disposable::Create(note("d")));
    EXPECT_THAT(trail, ElementsAre("a", "b", "c", "d"));
    EXPECT_EQ(group.count(), 0);
}

}  // namespace
