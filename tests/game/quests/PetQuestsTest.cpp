// The shipped quest that asks for a revival completes when the player brings the pet back.
#include <gtest/gtest.h>

#include <memory>

#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PlayerPetCollection.h"
#include "game/player/MyPlayer.h"
#include "tests/game/quests/QuestEngineFixture.h"

namespace {

class PetQuestsTest : public test::QuestEngineTest {
protected:
    // The base set-up runs first, and the new game then gives each test a fresh player.
    void SetUp() override {
        QuestEngineTest::SetUp();
        MyPlayer::NewGame();
    }
};

TEST_F(PetQuestsTest, ReviveRaptorCompletesWithTheRaptorsRevivalAndNotWithItsTaming) {
    const auto raptor = ParseObjects::instance().npcs()->GetTemplateByName("Raptor");
    ASSERT_NE(raptor, nullptr);
    const auto revive = def("ReviveRaptor");
    ASSERT_NE(revive, nullptr) << "the shipped quests have no ReviveRaptor";
    // Started directly, so the test does not depend on the quest's own start conditions.
    checker->StartIncendent(revive);
    ASSERT_TRUE(holds(started(), "ReviveRaptor"));

    PlayerPetCollection& pets = MyPlayer::instance().petCollection;
    pets.BuyPet(raptor, NPCColorEnum::NORMAL);
    // Zero health makes the pet dead, which gives Resurrect something to bring back.
    pets.SetHP("Raptor", 0);
    // This pass runs before the revival on purpose: without it, a quest that completed on the
    // purchase or the death would still satisfy the last check.
    checker->CheckCompletes();
    EXPECT_FALSE(holds(completed(), "ReviveRaptor")) << "a taming or a death is no revival";

    pets.Resurrect(raptor);
    checker->CheckCompletes();
    EXPECT_TRUE(holds(completed(), "ReviveRaptor"));
}

}  // namespace
