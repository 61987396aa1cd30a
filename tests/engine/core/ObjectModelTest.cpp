/*
 * Pins down the life of objects and components: when hooks run and in what order, when destruction
 * takes effect, and what the lookups can see. A typical test loads a small scene, steps some
 * frames, and compares the entries the probes recorded, with takeCalls emptying the list between
 * stages. Actions stored in a probe let a test switch, add or destroy things from inside a running
 * hook. Frame hooks are left out of the recorded entries unless traceFrameHooks is set, so many
 * lists show only wake, start and shutdown hooks.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "tests/engine/core/EngineProbe.h"

namespace probe {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

using ObjectModelLifecycle = EngineTest;
using ObjectModelDestroy = EngineTest;
using ObjectModelFind = EngineTest;

// The probes are reached as "A" and "A/B".
constexpr const char* kTwoLevels = R"(<scene>
  <object name="A"><component type="Probe"/>
    <object name="B"><component type="Probe"/></object>
  </object>
</scene>)";

TEST_F(ObjectModelLifecycle, LoadAwakesAndEnablesEachComponentThenStartsBeforeTheFirstUpdate) {
    ASSERT_TRUE(loadSceneText(kTwoLevels));
    // Awake and OnEnable come as a pair for each component, parent before child; it is not all
    // Awakes first.
    EXPECT_THAT(takeCalls(), ElementsAre("A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"));

    traceFrameHooks = true;
    frames(1);  // one 1/30 s frame holds one fixed step
    // Within a frame each stage finishes for both probes before the next stage begins.
    EXPECT_THAT(takeCalls(), ElementsAre("A.Start", "B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update",
                                         "B.Update", "A.LateUpdate", "B.LateUpdate"));
    frames(1);
    const auto second = takeCalls();
    // Tracing is still on, so this list is full of frame hooks; only the absence of a second Start
    // matters.
    EXPECT_EQ(std::count(second.begin(), second.end(), "A.Start"), 0);
}

TEST_F(ObjectModelLifecycle, InactiveObjectsSleepUntilActivatedAndDisabledComponentsAreAwokenOnly) {
    ASSERT_TRUE(loadSceneText(R"(<scene>
  <object name="A"><component type="Probe"/></object>
  <object name="Hidden" active="false"><component type="Probe"/>
    <object name="Inner"><component type="Probe"/></object>
  </object>
  <object name="Off"><component type="Probe" enabled="false"/></object>
</scene>)"));
    // Off wakes because its object is active, but gets no OnEnable. Hidden is inactive, so neither
    // it nor its child Inner wakes.
    EXPECT_THAT(takeCalls(), ElementsAre("A.Awake", "A.OnEnable", "Off.Awake"));
    frames(2);
    // Two frames give one entry: Start is not repeated, and updates are not traced here.
    EXPECT_THAT(takeCalls(), ElementsAre("A.Start"));
    Probe* off = eng::GameObject::Find("Off")->GetComponent<Probe>();
    EXPECT_EQ(off->updates, 0);
    EXPECT_FALSE(off->isActiveAndEnabled());

    // Found by path from its root even though Find by name skips inactive objects.
    ASSERT_EQ(eng::GameObject::Find("Hidden"), nullptr);
    // The roots keep document order and include inactive ones: A, Hidden, Off.
    eng::GameObject* hidden = engine().scenes().GetActiveScene()->GetRootGameObjects()[1];
    // Activating the parent also wakes Inner, which was held back only by Hidden.
    hidden->SetActive(true);
    off->setEnabled(true);
    EXPECT_THAT(takeCalls(), ElementsAre("Hidden.Awake", "Hidden.OnEnable", "Inner.Awake", "Inner.OnEnable",
                                         "Off.OnEnable"));
    frames(1);
    // The order among the three Starts is left open by this test.
    EXPECT_THAT(takeCalls(), UnorderedElementsAre("Hidden.Start", "Inner.Start", "Off.Start"));
    EXPECT_EQ(off->updates, 1);
}

TEST_F(ObjectModelLifecycle, ComponentsEnabledLongAfterWakingStartInWakeOrderWithTheNewOnes) {
    ASSERT_TRUE(loadSceneText(R"(<scene>
  <object name="Early"><component type="Probe" enabled="false"/></object>
  <object name="Runner"><component type="Probe"/></object>
  <object name="Late"><component type="Probe" enabled="false"/></object>
</scene>)"));
    // Lets Runner start and several frames pass while Early and Late are awake but disabled.
    frames(3);
    Probe* early = probeOn("Early");
    Probe* late = probeOn("Late");
    // Enabled by a Start that woke before it: it starts in that same pass.
    early->on["Start"] = [late](Probe&) { late->setEnabled(true); };
    // Drops the entries from loading and from Runner's Start, so the list below begins with Fresh.
    takeCalls();
    eng::GameObject::Create("Fresh")->AddComponent<Probe>();
    early->setEnabled(true);
    frames(1);
    // The Start pass follows wake order: Early, Late, then Fresh, which woke last. Late is enabled
    // in the middle of the pass and still gets its turn before Fresh.
    EXPECT_THAT(takeCalls(), ElementsAre("Fresh.Awake", "Fresh.OnEnable", "Early.OnEnable", "Early.Start",
                                         "Late.OnEnable", "Late.Start", "Fresh.Start"));
    // Start and the first Update fall in the same frame, even for a component enabled during the
    // Start pass.
    EXPECT_EQ(late->updates, 1);
    frames(1);
    EXPECT_THAT(takeCalls(), IsEmpty()) << "Start runs once";
}

TEST_F(ObjectModelLifecycle, DeactivatingAParentDisablesItsChildrenAndStopsTheirUpdates) {
    ASSERT_TRUE(loadSceneText(R"(<scene>
  <object name="A"><component type="Probe"/>
    <object name="B"><component type="Probe"/></object>
    <object name="C"><component type="Probe" enabled="false"/></object>
  </object>
</scene>)"));
    frames(1);
    takeCalls();
    eng::GameObject* a = eng::GameObject::Find("A");
    // Taken before the parent goes inactive, because Find skips inactive objects and would then
    // return null.
    Probe* b = probeOn("A/B");
    a->SetActive(false);
    // C was already disabled, so it gets no OnDisable.
    EXPECT_THAT(takeCalls(), ElementsAre("A.OnDisable", "B.OnDisable"));
    EXPECT_FALSE(b->gameObject()->activeInHierarchy());
    // The child's own flag stays true; only the state it inherits from A has changed.
    EXPECT_TRUE(b->gameObject()->activeSelf());
    frames(3);
    // The one update comes from the frame before the deactivation.
    EXPECT_EQ(b->updates, 1);
    b->setEnabled(false);
    b->setEnabled(true);
    EXPECT_THAT(takeCalls(), IsEmpty()) << "an inactive object's component stays off when re-enabled";

    a->SetActive(true);
    // C keeps its own disabled state, so activating A does not enable it.
    EXPECT_THAT(takeCalls(), ElementsAre("A.OnEnable", "B.OnEnable"));
    frames(1);
    // One update before the pause and one after it.
    EXPECT_EQ(b->updates, 2);
    EXPECT_THAT(takeCalls(), IsEmpty()) << "Start runs once";
}

TEST_F(ObjectModelLifecycle, AddComponentAtRunTimeWakesAtOnceAndStartsOnTheNextFrame) {
    eng::GameObject* o = eng::GameObject::Create("Made");
    Probe* p = o->AddComponent<Probe>();
    EXPECT_THAT(takeCalls(), ElementsAre("Made.Awake", "Made.OnEnable"));

    // Added from inside Update: awake at once, no Update in the frame that added it.
    Probe* late = nullptr;
    // The guard adds just one component, although this action runs again in the second frame.
    p->on["Update"] = [&](Probe& self) {
        if (!late) {
            late = self.gameObject()->AddComponent<Probe>();
        }
    };
    frames(1);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->updates, 0);
    EXPECT_EQ(late->lateUpdates, 0) << "no late hook before its Start";
    // The first probe starts, then its Update adds the second, which wakes on the spot. Both sit
    // on the object Made, so their entries look alike.
    EXPECT_THAT(takeCalls(), ElementsAre("Made.Start", "Made.Awake", "Made.OnEnable"));
    frames(1);
    EXPECT_EQ(late->updates, 1);
    // This Start belongs to the added probe; the first one had its own a frame earlier.
    EXPECT_THAT(takeCalls(), ElementsAre("Made.Start"));

    eng::GameObject* sleeper = eng::GameObject::Create("Sleeper");
    // Deactivated before the component is added; on an active object the probe would wake at once.
    sleeper->SetActive(false);
    sleeper->AddComponent<Probe>();
    EXPECT_THAT(takeCalls(), IsEmpty());
    sleeper->SetActive(true);
    EXPECT_THAT(takeCalls(), ElementsAre("Sleeper.Awake", "Sleeper.OnEnable"));
}

TEST_F(ObjectModelLifecycle, AHookThatThrowsIsLoggedWithItsPathAndTheOthersGoOn) {
    ASSERT_TRUE(loadSceneText(kTwoLevels));
    // The probe counts the update before its action throws, so the exception leaves the engine's
    // call to Update.
    probeOn("A")->on["Update"] = [](Probe&) { throw std::runtime_error("boom"); };
    frames(2);
    // A throwing Update costs A neither its LateUpdate in that frame nor its hooks in the next.
    EXPECT_EQ(probeOn("A")->lateUpdates, 2);
    EXPECT_EQ(probeOn("A/B")->updates, 2);
    // The log names the hook, the type, the object's path and the exception's text.
    EXPECT_TRUE(log.contains("Update of Probe on A threw: boom"));
}

// Only the Update calls of a frame, in order.
std::vector<std::string> updatesIn(const std::vector<std::string>& calls) {
    std::vector<std::string> updates;
    // The dot matters: without it "A.FixedUpdate" and "A.LateUpdate" would match too.
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(updates),
                 [](const std::string& call) { return call.ends_with(".Update"); });
    return updates;
}

// Behaviours switched on or off by a hook of the same frame: one that comes later in the frame's
// order runs at once when enabled and not at all when disabled, one that already had its turn waits
// for the next frame (however long it had been off); every frame runs in the order the behaviours
// woke, whatever the order of the switching.
TEST_F(ObjectModelLifecycle, SwitchingBehavioursDuringAFrameKeepsTheFrameOrder) {
    ASSERT_TRUE(loadSceneText(R"(<scene>
  <object name="A"><component type="Probe"/></object>
  <object name="B"><component type="Probe"/></object>
  <object name="C"><component type="Probe"/></object>
  <object name="D"><component type="Probe"/></object>
  <object name="E"><component type="Probe"/></object>
</scene>)"));
    Probe* b = probeOn("B");
    Probe* c = probeOn("C");
    Probe* d = probeOn("D");
    Probe* e = probeOn("E");
    frames(1);
    // A and E stay on, so the frame order has a gap of three in its middle.
    for (Probe* off : {b, c, d}) {
        off->setEnabled(false);
    }
    frames(2);
    traceFrameHooks = true;
    takeCalls();

    // Wraps an action so that it runs in one frame only. It erases its own entry while running,
    // which works because frameHook calls a copy.
    auto once = [](std::function<void()> action) {
        return [action](Probe& self) {
            action();
            self.on.erase("Update");
        };
    };
    // D is enabled before B on purpose: the expected order still puts B first.
    probeOn("A")->on["Update"] = once([&] {
        d->setEnabled(true);
        b->setEnabled(true);
    });
    // B runs in the frame that enabled it, and E, which comes later, loses its turn in that frame.
    b->on["Update"] = once([&] { e->setEnabled(false); });
    // C's place in the order has already passed, so it waits for the next frame.
    d->on["Update"] = once([&] { c->setEnabled(true); });
    frames(1);
    EXPECT_THAT(updatesIn(takeCalls()), ElementsAre("A.Update", "B.Update", "D.Update"));

    e->setEnabled(true);
    frames(1);
    // C is back between B and D, its place by wake order, though it was enabled after them.
    EXPECT_THAT(updatesIn(takeCalls()),
                ElementsAre("A.Update", "B.Update", "C.Update", "D.Update", "E.Update"));
}

// Frame hooks go to the classes that declare them, also through a base class or a subclass that
// was never registered on its own.
class UpdatesOnly : public eng::Component {
    ENGINE_COMPONENT(UpdatesOnly)
    void Update() override { ++updates; }
    int updates = 0;
};
// Declares no hook itself, so its Update bit has to come from the base class.
class InheritsUpdate : public UpdatesOnly {
    ENGINE_COMPONENT(InheritsUpdate)
};
// Has neither the component macro nor a registration, so staticType here is the one inherited from
// Other, which lists no frame hooks. Its LateUpdate must be found some other way.
class UnregisteredTicker : public Other {
public:
    void LateUpdate() override { ++lateUpdates; }
    int lateUpdates = 0;
};
ENGINE_REGISTER_COMPONENT(UpdatesOnly, eng::Component)
ENGINE_REGISTER_COMPONENT(InheritsUpdate, UpdatesOnly)

TEST_F(ObjectModelLifecycle, FrameHooksReachEveryClassThatDeclaresThem) {
    // Folds the listed hooks into one mask, in the form staticType keeps them.
    auto bits = [](std::initializer_list<eng::FrameHook> hooks) {
        unsigned mask = 0;
        for (eng::FrameHook hook : hooks) {
            mask |= eng::frameHookBit(hook);
        }
        return mask;
    };
    using H = eng::FrameHook;
    EXPECT_EQ(Probe::staticType().frameHooks, bits({H::FixedUpdate, H::Update, H::LateUpdate}));
    EXPECT_EQ(Other::staticType().frameHooks, 0u);
    EXPECT_EQ(InheritsUpdate::staticType().frameHooks, bits({H::Update}));

    eng::GameObject* o = eng::GameObject::Create("Mixed");
    auto* inherits = o->AddComponent<InheritsUpdate>();
    auto* unregistered = o->AddComponent<UnregisteredTicker>();
    frames(3);
    EXPECT_EQ(inherits->updates, 3);
    // Three calls in three frames, although the type record of Other has an empty mask.
    EXPECT_EQ(unregistered->lateUpdates, 3);
}

TEST_F(ObjectModelLifecycle, PreferencesAreWrittenAtFrameEndAndAtShutdown) {
    const std::filesystem::path file = engine().prefs().file();
    engine().prefs().setInt("volume", 3);
    frames(1);
    EXPECT_FALSE(engine().prefs().dirty());
    // A second Prefs opened on the same file shows what was written, not what the engine holds in
    // memory.
    EXPECT_EQ(eng::Prefs(file).getInt("volume"), 3);

    engine().prefs().setInt("volume", 7);
    restartEngine();  // no frame between the change and the shutdown
    // The new engine can know the 7 only if the old one saved it on the way down.
    EXPECT_EQ(engine().prefs().getInt("volume"), 7);
}

TEST_F(ObjectModelDestroy, DestroyWaitsForTheEndOfTheFrameAndTakesTheChildren) {
    ASSERT_TRUE(loadSceneText(R"(<scene>
  <object name="A"><component type="Probe"/></object>
  <object name="B"><component type="Probe"/>
    <object name="C"><component type="Probe"/></object>
  </object>
</scene>)"));
    frames(1);
    takeCalls();
    // Refs turn false once their target is gone, so they can be tested after the frame where a raw
    // pointer would dangle.
    eng::Ref<eng::GameObject> b(eng::GameObject::Find("B"));
    eng::Ref<Probe> c(probeOn("B/C"));
    bool answeredLate = false;
    probeOn("A")->on["Update"] = [&](Probe& self) {
        // Only a request: the checks in C's LateUpdate show the objects still in place later in
        // the same frame.
        eng::Destroy(b.get());
        self.on.erase("Update");
    };
    // A runs before B, so B's own LateUpdate still comes after the request.
    probeOn("B/C")->on["LateUpdate"] = [&](Probe& self) {
        // At this point B is marked for destruction but still alive, and C is still its child.
        answeredLate = b && b->destroyRequested() && self.gameObject()->parent() == b.get();
    };
    frames(1);
    EXPECT_TRUE(answeredLate);
    EXPECT_FALSE(b);
    EXPECT_FALSE(c);
    EXPECT_EQ(eng::GameObject::Find("B"), nullptr);
    // The whole subtree is disabled first and only then destroyed, parent before child in both
    // passes.
    EXPECT_THAT(takeCalls(), ElementsAre("B.OnDisable", "C.OnDisable", "B.OnDestroy", "C.OnDestroy"));
}

TEST_F(ObjectModelDestroy, DestroyingAComponentKeepsItsObject) {
    ASSERT_TRUE(loadSceneText(kTwoLevels));
    eng::Ref<Probe> a(probeOn("A"));
    eng::Destroy(a.get());
    EXPECT_EQ(eng::GameObject::Find("A")->GetComponent<Probe>(), nullptr) << "hidden once destroy is asked";
    frames(1);
    // The lookup hides the component at once, but the Ref holds until the end of the frame.
    EXPECT_FALSE(a);
    ASSERT_NE(eng::GameObject::Find("A"), nullptr);
    EXPECT_NE(probeOn("A/B"), nullptr);
}

TEST_F(ObjectModelDestroy, DelayedDestroyRunsOnGameTime) {
    ASSERT_TRUE(loadSceneText(kTwoLevels));
    eng::Ref<eng::GameObject> a(eng::GameObject::Find("A"));
    eng::Destroy(a.get(), 1.0f);
    // Short of the 1.0 second delay.
    step(0.9f);
    EXPECT_TRUE(a);
    // With a time scale of 0 the next five seconds add nothing to the delay.
    eng::Time::setTimeScale(0);
    step(5);
    EXPECT_TRUE(a) << "game time stood still";
    eng::Time::setTimeScale(1);
    // Game time is now 0.9 + 0.2 = 1.1 seconds, past the delay.
    step(0.2f);
    EXPECT_FALSE(a);
}

TEST_F(ObjectModelDestroy, AComponentThatNeverWokeGetsNoOnDestroy) {
    eng::GameObject* sleeper = eng::GameObject::Create("Sleeper");
    sleeper->SetActive(false);
    // Covers a component destroyed by itself; the next one goes together with its object. Neither
    // woke, so even OnDestroy must stay silent.
    eng::Destroy(sleeper->AddComponent<Probe>());
    frames(1);
    sleeper->AddComponent<Probe>();
    eng::Destroy(sleeper);
    frames(1);
    EXPECT_THAT(takeCalls(), IsEmpty());
}

TEST_F(ObjectModelDestroy, DestroysAfterTheBehaviourListIsCompactedLeaveNoneBehind) {
    Probe* a = eng::GameObject::Create("A")->AddComponent<Probe>();
    eng::GameObject* b = eng::GameObject::Create("B");
    b->AddComponent<Probe>();
    eng::GameObject::Create("C")->AddComponent<Probe>();
    frames(1);
    // A is the first of three, so its removal leaves a gap in front of B and C.
    eng::Destroy(a->gameObject());
    frames(1);  // the list closes up behind A
    eng::Destroy(b);
    frames(2);
    takeCalls();
    engine().notifyPause(true);  // must not reach the freed B
    // Only C is left to hear the pause; an entry for A or B would mean a destroyed probe was still
    // listed.
    EXPECT_THAT(takeCalls(), ElementsAre("C.OnApplicationPause"));
}

TEST_F(ObjectModelDestroy, DestroyImmediateGoesAtOnce) {
    ASSERT_TRUE(loadSceneText(kTwoLevels));
    takeCalls();
    eng::Ref<Probe> b(probeOn("A/B"));
    eng::DestroyImmediate(eng::GameObject::Find("A"));
    EXPECT_FALSE(b);
    // The root is gone without a frame in between.
    EXPECT_EQ(engine().scenes().GetActiveScene()->rootCount(), 0);
    // The same order as a delayed destroy: both disabled, then both destroyed.
    EXPECT_THAT(takeCalls(), ElementsAre("A.OnDisable", "B.OnDisable", "A.OnDestroy", "B.OnDestroy"));
    frames(1);  // nothing left to trip over
}

TEST_F(ObjectModelDestroy, DestroyingItselfInsideItsOwnHookIsSafe) {
    ASSERT_TRUE(loadSceneText(kTwoLevels));
    // B's object is destroyed while its own Update is still on the call stack.
    probeOn("A/B")->on["Update"] = [](Probe& self) { eng::DestroyImmediate(self.gameObject()); };
    // Asks again for the destruction of an object that is already being destroyed; it fires only
    // when A goes, further down.
    probeOn("A")->on["OnDestroy"] = [](Probe& self) { eng::Destroy(self.gameObject()); };
    frames(1);
    EXPECT_EQ(eng::GameObject::Find("A/B"), nullptr);
    // A has not been asked to go yet, so losing its child must not take it along.
    EXPECT_NE(eng::GameObject::Find("A"), nullptr);
    eng::Destroy(eng::GameObject::Find("A"));
    frames(1);
    EXPECT_EQ(eng::GameObject::Find("A"), nullptr);
}

TEST_F(ObjectModelFind, ByNameByPathAndByTagSkipInactiveObjects) {
    ASSERT_TRUE(loadSceneText(R"(<scene>
  <object name="Canvas">
    <object name="Panel" tag="Player">
      <object name="Btn"/>
    </object>
    <object name="Off" active="false" tag="Player"><object name="Btn2"/></object>
  </object>
  <object name="Panel"/>
</scene>)"));
    eng::GameObject* panel = eng::GameObject::Find("Canvas/Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->path(), "Canvas/Panel");
    EXPECT_EQ(eng::GameObject::Find("Canvas/Panel/Btn")->path(), "Canvas/Panel/Btn");
    // A leading slash changes nothing for a path from a root.
    EXPECT_EQ(eng::GameObject::Find("/Canvas/Panel/Btn"), eng::GameObject::Find("Btn"));
    // The root Panel has the same name, but Canvas comes first and its children are searched
    // before the next root.
    EXPECT_EQ(eng::GameObject::Find("Panel"), panel) << "depth first, in order";
    EXPECT_EQ(eng::GameObject::Find("Btn2"), nullptr);
    EXPECT_EQ(eng::GameObject::Find("Canvas/Off/Btn2"), nullptr);
    EXPECT_EQ(eng::GameObject::Find("Panel/Btn"), nullptr) << "a path starts at a root";
    EXPECT_EQ(eng::GameObject::Find("Nope"), nullptr);

    EXPECT_EQ(eng::GameObject::FindWithTag("Player"), panel);
    // Off has the tag as well but is inactive, so one match remains.
    EXPECT_EQ(eng::GameObject::FindGameObjectsWithTag("Player").size(), 1u);
    EXPECT_EQ(eng::GameObject::FindWithTag("Enemy"), nullptr);
    EXPECT_EQ(panel->findChild("Btn")->name(), "Btn");
    // Unlike Find, findChild starts at its own object and also sees inactive ones.
    EXPECT_NE(eng::GameObject::Find("Canvas")->findChild("Off/Btn2"), nullptr) << "inactive children count";
}

TEST_F(ObjectModelFind, FindWithTagGivesTheFirstMatchInHierarchyOrder) {
    ASSERT_TRUE(loadSceneText(R"(<scene>
  <object name="Root">
    <object name="First" tag="Enemy"/>
    <object name="Second" tag="Enemy"/>
  </object>
  <object name="Third" tag="Enemy"/>
</scene>)"));
    // Second and Third also match. Root's children come before the next root, and First leads
    // them.
    EXPECT_EQ(eng::GameObject::FindWithTag("Enemy"), eng::GameObject::Find("Root/First"));
    EXPECT_EQ(eng::GameObject::FindGameObjectsWithTag("Enemy").size(), 3u);
}

TEST_F(ObjectModelFind, ObjectsOfTypeCoverEveryLoadedSceneAndSkipDisabledOnes) {
    ASSERT_TRUE(loadSceneText(R"(<scene>
  <object name="Root">
    <object name="First"><component type="Probe" enabled="false"/></object>
    <object name="Second"><component type="Probe"/></object>
  </object>
</scene>)"));
    Probe* second = probeOn("Root/Second");
    EXPECT_EQ(eng::FindObjectOfType<Probe>(), second);
    // Passing true lets disabled components in, and First then comes before Second.
    EXPECT_EQ(eng::FindObjectOfType<Probe>(true), probeOn("Root/First"));
    EXPECT_EQ(eng::FindObjectsOfType<Probe>().size(), 1u);
    EXPECT_EQ(eng::FindObjectsOfType<Probe>(true).size(), 2u);
    EXPECT_EQ(eng::FindObjectOfType<Other>(), nullptr);

    eng::GameObject* kept = eng::GameObject::Create("Kept");
    Other* other = kept->AddComponent<Other>();
    // Keeps the object across scene loads; the searches below must still find it.
    eng::DontDestroyOnLoad(kept);
    EXPECT_EQ(eng::FindObjectOfType<Other>(), other);
    EXPECT_EQ(eng::GameObject::Find("Kept"), kept);
}

}  // namespace
}  // namespace probe
