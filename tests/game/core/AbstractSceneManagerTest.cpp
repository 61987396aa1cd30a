/*
 * Drives a scene manager through whole switches and checks the order of its stages and the names
 * each stage sees. The probe component overrides the stage hooks and appends to one trace, which
 * the tests clear after the first frame and compare later. The fixture writes small scene files,
 * opens A and adds the probe; a switch then advances as frames are run. The cases cover a plain
 * switch, a second target given mid-switch and a target that does not exist.
 */
#include "game/core/AbstractSceneManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "tests/support/HeadlessFixture.h"

// Records every stage with the names it sees.
class SceneSwitchProbe : public AbstractSceneManager {
    ENGINE_COMPONENT(SceneSwitchProbe)
public:
    std::vector<std::string> trace;
    // Decides whether memory is also collected once a scene is ready; off by default, so a plain
    // switch records just the Collect after Close.
    bool collectOnReady = false;

    using AbstractSceneManager::NextSceneName;
    using AbstractSceneManager::PreviousSceneName;
    using AbstractSceneManager::SceneState;
    // Joined as previous>current>next, so ">A>B" means no previous scene, A current and B wanted.
    std::string names() const {
        return PreviousSceneName() + ">" + CurrentSceneName() + ">" + NextSceneName();
    }

protected:
    void OnCurrentSceneClose() override { trace.push_back("Close " + names()); }
    void OnNextScenePreload() override { trace.push_back("Preload " + names()); }
    void OnNextSceneLoadProgressUpdate(float) override {
        // Repeated progress calls in a row fold into one entry, so the trace does not depend on
        // how many updates a load takes.
        if (trace.empty() || trace.back() != "Progress") {
            trace.push_back("Progress");
        }
    }
    void OnCurrentScenePreUnLoad() override { trace.push_back("PreUnLoad " + names()); }
    void OnNextScenePostLoad() override { trace.push_back("PostLoad " + names()); }
    bool ShallCallGCCollectOnCurrentSceneReady() override { return collectOnReady; }
    void OnCurrentSceneReadyAndRunning() override { trace.push_back("Running " + names()); }
    void CollectUnreferencedMemory() override { trace.push_back("Collect"); }
};

ENGINE_REGISTER_COMPONENT(SceneSwitchProbe, AbstractSceneManager)

namespace {

using ::testing::ElementsAre;
using State = AbstractSceneManager::SceneStateEnum;

class AbstractSceneManagerTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        for (const char* name : {"A", "B", "C"}) {
            content.write(std::string("scenes/") + name + ".xml",
                          std::string("<scene><object name=\"Root") + name + "\"/></scene>");
        }
        content.write("icon/leaf.png", "png");
        // The scene and icon files are written before the base setup, so contentDir() already
        // points at a filled folder.
        HeadlessTest::SetUp();
        loadScene("A");
        probe = eng::GameObject::Create("Switcher")->AddComponent<SceneSwitchProbe>();
    }
    std::optional<std::filesystem::path> contentDir() const override { return content.path(); }
    void runUntilRunning() {
        for (int i = 0; i < 30; ++i) {
            frames(1);
            // Run alone is not enough: a scene can be running while another is wanted, as with
            // current B and next C, so the wait lasts until both names match.
            if (probe->SceneState() == State::Run && probe->CurrentSceneName() == probe->NextSceneName()) {
                return;
            }
        }
        // FAIL ends just this helper; the calling test goes on to its own checks.
        FAIL() << "the switch never settled";
    }

    test::TempDir content;
    SceneSwitchProbe* probe = nullptr;
};

TEST_F(AbstractSceneManagerTest, FirstFrameRunsTheSceneItWasMadeInThenASwitchWalksEveryStage) {
    EXPECT_EQ(probe->SceneState(), State::None);
    frames(1);
    EXPECT_EQ(probe->SceneState(), State::Run);
    EXPECT_THAT(probe->trace, ElementsAre("Running >A>A"));
    probe->trace.clear();

    // Held weakly, so the test itself does not keep the sprite alive through the switch.
    std::weak_ptr<eng::Sprite> unused = eng::Resources::Load<eng::Sprite>("icon/leaf");
    probe->SwitchScene("B", {std::any(7)});
    runUntilRunning();
    EXPECT_THAT(probe->trace, ElementsAre("Close >A>B", "Collect", "Preload >A>B", "Progress",
                                          "PreUnLoad >A>B", "PostLoad >A>B", "Running A>B>B"));
    EXPECT_EQ(engine().scenes().GetActiveScene()->name(), "B");
    EXPECT_FALSE(engine().scenes().IsLoaded("A"));
    EXPECT_TRUE(unused.expired());  // unreferenced assets were released
    ASSERT_EQ(probe->CurrentSceneParams().size(), 1u);
    EXPECT_EQ(std::any_cast<int>(probe->CurrentSceneParams()[0]), 7);
    EXPECT_NE(eng::GameObject::Find("Switcher"), nullptr);  // kept across the change

    // Asking again for the scene that is next already changes nothing, not even the parameters.
    probe->SwitchScene("C", {std::any(1)});
    probe->SwitchScene("C", {std::any(2)});
    EXPECT_EQ(std::any_cast<int>(probe->CurrentSceneParams()[0]), 1);
}

TEST_F(AbstractSceneManagerTest, ASwitchDuringASwitchEndsOnTheLatestTarget) {
    probe->collectOnReady = true;
    frames(1);
    // Drops what the first frame recorded, so the count of 4 below covers the two switches alone.
    probe->trace.clear();
    probe->SwitchScene("B");
    frames(3);  // Reset, Preload, first Load step
    ASSERT_EQ(probe->SceneState(), State::Load);
    probe->SwitchScene("C");
    runUntilRunning();
    EXPECT_EQ(probe->CurrentSceneName(), "C");
    EXPECT_EQ(probe->PreviousSceneName(), "B");
    EXPECT_EQ(engine().scenes().GetActiveScene()->name(), "C");
    // The name follows the scene that was loaded: B first, then a second switch to C.
    EXPECT_THAT(probe->trace, ::testing::Contains("Running A>B>C"));
    EXPECT_EQ(probe->trace.back(), "Running B>C>C");
    EXPECT_EQ(std::count(probe->trace.begin(), probe->trace.end(), "Collect"), 4);  // close and ready, twice
}

TEST_F(AbstractSceneManagerTest, AMissingSceneDropsTheSwitchAndStaysOnTheCurrentOne) {
    frames(1);
    probe->trace.clear();
    probe->SwitchScene("Nowhere");
    // By the end of these frames the switch must have been given up, with next reading A again.
    for (int i = 0; i < 10; ++i) {
        frames(1);
    }
    EXPECT_TRUE(log.contains("AbstractSceneManager: cannot switch to scene \"Nowhere\""));
    EXPECT_EQ(probe->SceneState(), State::Run);
    EXPECT_EQ(probe->CurrentSceneName(), "A");
    EXPECT_EQ(probe->NextSceneName(), "A");
    EXPECT_EQ(engine().scenes().GetActiveScene()->name(), "A");
    // Earlier stages may leave entries; PostLoad must not, as no new scene was loaded.
    EXPECT_THAT(probe->trace, ::testing::Not(::testing::Contains(::testing::StartsWith("PostLoad"))));
}

}  // namespace
