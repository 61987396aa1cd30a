/*
 * Checks when scene loads and unloads take effect, and what they announce. Requests are queued
 * through the scene manager and frames are then stepped by hand, so each test can tell the frame
 * in which a request was made from the one in which it completes. Callbacks subscribed in the
 * fixture turn each announcement into a line of text in one shared list, which makes the order of
 * events, and for loads the frame number, part of the comparison.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/EngineProbe.h"

namespace probe {
namespace {

using ::testing::ElementsAre;

class SceneManagerLoads : public EngineTest {
protected:
    // The base set-up has to come first, since the scene files and subscriptions below rely on the
    // engine it prepares. Three scenes are sound, each with one probe; Bad names an unregistered
    // component, so its load fails.
    void SetUp() override {
        EngineTest::SetUp();
        writeScene("Menu", R"(<scene><object name="MenuRoot"><component type="Probe"/></object></scene>)");
        writeScene("World", R"(<scene><object name="WorldRoot"><component type="Probe"/></object></scene>)");
        writeScene("Hud", R"(<scene><object name="HudRoot"><component type="Probe"/></object></scene>)");
        writeScene("Bad", R"(<scene><object name="BadRoot"><component type="Nope"/></object></scene>)");
        sm().sceneLoaded.add([this](eng::Scene& s, eng::LoadSceneMode mode) {
            events.push_back("loaded " + s.name() +
                             (mode == eng::LoadSceneMode::Single ? " single" : " additive") + " frame " +
                             std::to_string(eng::Time::frameCount()));
        });
        sm().sceneUnloaded.add([this](eng::Scene& s) { events.push_back("unloaded " + s.name()); });
    }
    eng::SceneManager& sm() { return engine().scenes(); }
    // Filled by the callbacks in the order they fire; a test that cares only about later events
    // clears it first.
    std::vector<std::string> events;
};

// The request itself changes nothing: the operation is not done and the scene is not loaded until
// a frame begins.
TEST_F(SceneManagerLoads, LoadSceneCompletesAtTheStartOfTheNextFrame) {
    auto op = sm().LoadScene("Menu");
    EXPECT_FALSE(op->isDone());
    EXPECT_FALSE(sm().IsLoaded("Menu"));
    frames(1);
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(op->succeeded());
    EXPECT_TRUE(sm().IsLoaded("Menu"));
    EXPECT_EQ(sm().GetActiveScene(), sm().GetSceneByName("Menu"));
    EXPECT_EQ(sm().GetActiveScene()->path(), "scenes/Menu");
    EXPECT_THAT(events, ElementsAre("loaded Menu single frame 1"));
    // Awake, OnEnable, the callback, then Start and the first Update in that same frame.
    EXPECT_THAT(takeCalls(), ElementsAre("MenuRoot.Awake", "MenuRoot.OnEnable", "MenuRoot.Start"));
    // The scene arrived at the start of the frame, early enough for its objects to be updated in
    // that same frame.
    EXPECT_EQ(probeOn("MenuRoot")->updates, 1);

    // Called from inside a frame: done at the start of the one after.
    probeOn("MenuRoot")->on["Update"] = [&](Probe& self) {
        sm().LoadScene("World");
        self.on.erase("Update");
    };
    frames(1);
    EXPECT_FALSE(sm().IsLoaded("World"));
    frames(1);
    EXPECT_TRUE(sm().IsLoaded("World"));
    EXPECT_FALSE(sm().IsLoaded("Menu"));
    // A single load announces the old scene's unloading before the new scene's loading.
    EXPECT_THAT(events,
                ElementsAre("loaded Menu single frame 1", "unloaded Menu", "loaded World single frame 3"));
}

// Takes one frame more than LoadScene: progress goes from 0 to 0.9 in the first frame, with the
// scene still not loaded, and to 1 in the second, when it is.
TEST_F(SceneManagerLoads, LoadSceneAsyncReportsProgressThenCompletesAFrameLater) {
    auto op = sm().LoadSceneAsync("Menu");
    int completions = 0;
    op->onCompleted([&](eng::AsyncOperation& o) {
        ++completions;
        EXPECT_TRUE(o.succeeded());
    });
    EXPECT_FLOAT_EQ(op->progress(), 0);
    frames(1);
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(sm().IsLoaded("Menu"));
    frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1);
    EXPECT_EQ(completions, 1);
    EXPECT_THAT(events, ElementsAre("loaded Menu single frame 2"));
    // The operation is already complete, so the callback runs inside this call with no further
    // frame needed.
    op->onCompleted([&](eng::AsyncOperation&) { ++completions; });
    EXPECT_EQ(completions, 2) << "a late subscriber is told at once";
}

TEST_F(SceneManagerLoads, AdditiveLoadsKeepTheActiveSceneAndUnloadAsyncRemovesOne) {
    ASSERT_TRUE(loadScene("World"));
    sm().LoadScene("Hud", eng::LoadSceneMode::Additive);
    frames(1);
    EXPECT_EQ(sm().sceneCount(), 2);
    EXPECT_EQ(sm().GetActiveScene()->name(), "World");
    EXPECT_NE(eng::GameObject::Find("HudRoot"), nullptr);
    EXPECT_NE(eng::GameObject::Find("WorldRoot"), nullptr);
    eng::GameObject::Create("Made");
    EXPECT_EQ(eng::GameObject::Find("Made")->scene()->name(), "World")
        << "new objects go to the active scene";

    EXPECT_TRUE(sm().SetActiveScene(sm().GetSceneByName("Hud")));
    EXPECT_EQ(sm().GetActiveScene()->name(), "Hud");

    // Clears the calls from waking both scenes, leaving just the teardown calls to compare.
    takeCalls();
    auto op = sm().UnloadSceneAsync("Hud");
    frames(2);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->succeeded());
    EXPECT_FALSE(sm().IsLoaded("Hud"));
    EXPECT_EQ(sm().GetSceneByName("Hud"), nullptr);
    // Hud was the active scene when it was unloaded, so the role falls to the scene that remains.
    EXPECT_EQ(sm().GetActiveScene()->name(), "World");
    EXPECT_THAT(takeCalls(), ElementsAre("HudRoot.OnDisable", "HudRoot.OnDestroy"));
    EXPECT_EQ(events.back(), "unloaded Hud");

    // Unloading a scene that is no longer there still completes, so a waiting caller is not left
    // hanging; it reports failure and names the scene.
    auto again = sm().UnloadSceneAsync("Hud");
    frames(2);
    EXPECT_TRUE(again->isDone());
    EXPECT_FALSE(again->succeeded());
    EXPECT_NE(again->error().find("Hud"), std::string::npos);
}

TEST_F(SceneManagerLoads, TheFirstAdditiveLoadBecomesActiveAndUnloadingTheActiveSceneAnnouncesTheNext) {
    // Either side can be null, when there was no active scene before or none is left, and is then
    // written as "-".
    sm().activeSceneChanged.add([this](eng::Scene* from, eng::Scene* to) {
        events.push_back("active " + (from ? from->name() : "-") + ">" + (to ? to->name() : "-"));
    });
    // Additive loads normally leave the active scene alone, but here there is none yet, so Hud
    // takes the role. World, loaded second, does not.
    sm().LoadScene("Hud", eng::LoadSceneMode::Additive);
    frames(1);
    ASSERT_NE(sm().GetActiveScene(), nullptr);
    EXPECT_EQ(sm().GetActiveScene()->name(), "Hud");
    sm().LoadScene("World", eng::LoadSceneMode::Additive);
    frames(1);
    EXPECT_EQ(sm().GetActiveScene()->name(), "Hud");

    events.clear();
    sm().UnloadSceneAsync("Hud");
    frames(2);
    EXPECT_EQ(sm().GetActiveScene()->name(), "World");
    // The successor is announced before the unload, so a listener to the unload already sees World
    // as the active scene.
    EXPECT_THAT(events, ElementsAre("active Hud>World", "unloaded Hud"));
}

TEST_F(SceneManagerLoads, ASingleLoadKeepsObjectsMarkedDontDestroyOnLoad) {
    ASSERT_TRUE(loadScene("Menu"));
    eng::GameObject* keeper = eng::GameObject::Create("Keeper");
    eng::GameObject* child = eng::GameObject::Create("Child");
    child->transform()->SetParent(keeper->transform());
    Probe* p = keeper->AddComponent<Probe>();
    // Only root objects belong directly to a scene, so marking a child moves its whole tree; that
    // is why Keeper's scene is checked next.
    eng::DontDestroyOnLoad(child);  // takes its root along
    EXPECT_EQ(keeper->scene(), sm().persistentScene());
    sm().LoadScene("World");
    frames(2);
    EXPECT_EQ(eng::GameObject::Find("MenuRoot"), nullptr);
    EXPECT_EQ(eng::GameObject::Find("Keeper"), keeper);
    EXPECT_EQ(eng::GameObject::Find("Keeper/Child"), child);
    // One update for each of the two frames, including the one in which World replaced Menu, so
    // the kept object missed nothing.
    EXPECT_EQ(p->updates, 2);
    EXPECT_EQ(sm().sceneCount(), 1) << "the persistent scene is not counted";
    EXPECT_FALSE(sm().IsLoaded("DontDestroyOnLoad"));
}

TEST_F(SceneManagerLoads, AFailedLoadReportsItAndLeavesTheLoadedScenes) {
    ASSERT_TRUE(loadScene("Menu"));
    // Two failures at once: a document with a fault, loaded singly, and a file that does not
    // exist, loaded asynchronously. Two frames give the slower one time to finish.
    auto op = sm().LoadScene("Bad");
    auto missing = sm().LoadSceneAsync("Missing", eng::LoadSceneMode::Additive);
    frames(2);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->succeeded());
    EXPECT_NE(op->error().find("scenes/Bad.xml:1:"), std::string::npos) << op->error();
    EXPECT_TRUE(missing->isDone());
    EXPECT_FALSE(missing->succeeded());
    EXPECT_TRUE(log.contains("scene load failed"));
    EXPECT_TRUE(sm().IsLoaded("Menu"));
    EXPECT_EQ(sm().GetActiveScene()->name(), "Menu");
    // The immediate load happened before any frame, hence frame 0. Nothing follows it: a failed
    // single load neither unloads Menu nor announces a scene.
    EXPECT_THAT(events, ElementsAre("loaded Menu single frame 0"));
}

TEST_F(SceneManagerLoads, CallbacksRunInSubscriptionOrderAndCanBeRemoved) {
    std::vector<int> order;
    const int first = sm().sceneLoaded.add([&](eng::Scene&, eng::LoadSceneMode) { order.push_back(1); });
    // Declared before the subscription because the callback refers to it by reference; it receives
    // the real number once add returns, before any load can run the callback.
    int second = 0;
    second = sm().sceneLoaded.add([&](eng::Scene&, eng::LoadSceneMode) {
        order.push_back(2);
        sm().sceneLoaded.remove(second);  // removing itself while the list runs
    });
    sm().sceneLoaded.add([&](eng::Scene&, eng::LoadSceneMode) { order.push_back(3); });
    ASSERT_TRUE(loadScene("Menu"));
    // The removal during the run must not make the third callback be skipped.
    EXPECT_THAT(order, ElementsAre(1, 2, 3));
    sm().sceneLoaded.remove(first);
    ASSERT_TRUE(loadScene("World"));
    // The second load adds a single 3: the first callback was removed just above and the second
    // removed itself.
    EXPECT_THAT(order, ElementsAre(1, 2, 3, 3));
}

}  // namespace
}  // namespace probe
