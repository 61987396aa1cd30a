// The quest objects of the HUD scene, loaded from the shipped scenes.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/core/WorldEvents.h"
#include "game/economy/GoToShop.h"
#include "game/quests/AtomicActionChecker.h"
#include "game/quests/IncendentChecker.h"
#include "game/quests/SceneQuest.h"
#include "game/quests/TimerChecker.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using namespace Veldrin::Incendent;

class QuestSceneTest : public test::HeadlessTest {};

// Runs against both variants of the scene, since each has its own objects to wire. The checker has
// to be injected and initialised while its object is still inactive; the interface event is what
// switches it on.
TEST_F(QuestSceneTest, TheInstallerInjectsTheEngineWhichWaitsForTheInterface) {
    for (const char* scene : {"UI_Controller", "UI_Controller-Low"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(loadScene(scene));
        frames(1);
        ASSERT_NE(SceneQuest::Instance, nullptr);
        IncendentChecker* checker = SceneQuest::Instance->Checker.get();
        ASSERT_NE(checker, nullptr);
        EXPECT_EQ(IncendentChecker::Instance, checker) << "Init ran through the container";
        EXPECT_FALSE(checker->gameObject()->activeSelf());
        EXPECT_EQ(checker->ActionToAtomics.at("ressurect"), "atomic_resurrect");
        EXPECT_FALSE(log.contains("injecting IncendentChecker"));

        WorldEvents::UIIsLoaded();
        EXPECT_TRUE(checker->gameObject()->activeSelf());
        // Ends the first scene's engine before the second is loaded, so that the static Instance
        // pointers checked in the next pass come from that pass's own scene.
        restartEngine();
    }
}

}  // namespace
