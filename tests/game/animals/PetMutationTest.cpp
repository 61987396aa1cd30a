// Pet behaviour the other pet tests leave open: boundaries of prices and hit points, a reward past a
// name the definitions lack, a paid revival the running countdown must not take back, and a colour row's
// price.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PanelPet.h"
#include "game/animals/PanelPetTame.h"
#include "game/animals/PetRessurectionTimer.h"
#include "game/animals/PetTimerChecker.h"
#include "game/animals/PlayerPetCollection.h"
#include "game/core/Balance.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/OptionTabs.h"
#include "game/core/PanelOption.h"
#include "game/core/ParseObjects.h"
#include "game/core/SceneOption.h"
#include "game/core/WorldEvents.h"
#include "game/economy/ShopTemplateActionsPet.h"
#include "game/persistence/PetResurrectionTimersCollection.h"
#include "game/persistence/SaveController.h"
#include "game/player/MyPlayer.h"
#include "tests/game/persistence/RegionFixture.h"
#include "tests/support/NewGameFixture.h"
#include "tests/support/UiDriver.h"

namespace {

using Veldrin::Interface::Game::Pet::PetTimerChecker;

MyPlayer& player() {
    return MyPlayer::instance();
}
PlayerPetCollection& tamed() {
    return player().petCollection;
}
std::shared_ptr<NPCTemplate> species(const std::string& name) {
    return ParseObjects::instance().npcs()->GetTemplateByName(name);
}

// ---------------------------------------------------------------------------------------------------
// The pet records in a region

class PetRecordsTest : public test::RegionTest {
protected:
    void SetUp() override {
        RegionTest::SetUp();
        manager->NewGame(0);
    }
};

TEST_F(PetRecordsTest, ACalledPetNeverHasMoreHitPointsThanItsSpecies) {
    // A table written when the species was tougher, or edited by hand.
    tamed().BuyPet(species("Dodo"), NPCColorEnum::NORMAL);
    const auto max = static_cast<float>(species("Dodo")->stats.max_hp);
    tamed().SetHP("Dodo", max + 40);
    tamed().CallPet("Dodo", NPCColorEnum::NORMAL);
    ASSERT_NE(player().pet.id, 0);
    EXPECT_FLOAT_EQ(player().pet.HP, max);
}

TEST_F(PetRecordsTest, ARewardTamesItsPetsAfterANameTheDefinitionsLack) {
    const std::vector<ShopTemplateActionsPet> lines = {{"Nessie", NPCColorEnum::NORMAL},
                                                       {"Dodo", NPCColorEnum::BLUE}};
    tamed().Buy(&lines);
    EXPECT_TRUE(tamed().isTame("Dodo"));
    EXPECT_TRUE(tamed().isBuyColor("Dodo", NPCColorEnum::BLUE));
}

// ---------------------------------------------------------------------------------------------------
// The pet window and the HUD of a new game

class PetWindowEdgesTest : public test::NewGameTest {
protected:
    void SetUp() override {
        NewGameTest::SetUp();
        startNewGame();
        if (HasFatalFailure()) {
            return;
        }
        player().items.Items.clear();
    }

    void openPets() {
        SceneOption::instance->panelOption->ShowGroup(OptionTabs::Bag);
        frames(1);
        ASSERT_TRUE(test::clickButton("OptionMenu/PanelOption/TogglesMenu/TabPet"));
        frames(1);
        ASSERT_NE(SceneOption::instance->panelPet.get(), nullptr);
        detail = SceneOption::instance->panelPet->panelPetTame.get();
        ASSERT_NE(detail, nullptr);
    }

    static bool shown(const std::string& below) {
        const eng::GameObject* o = eng::GameObject::Find("OptionMenu/PanelOption/Pages/PagePet/" + below);
        return o && o->activeInHierarchy();
    }

    Veldrin::Interface::Game::Pet::PanelPetTame* detail = nullptr;
};

TEST_F(PetWindowEdgesTest, APaidRevivalStaysAliveThroughTheNextCheckOfTheTimers) {
    MyNetworkTime::useForTests(plat::DateTime{2026, 6, 1, 12, 0, 0, 0, plat::DateTimeKind::Utc});
    ASSERT_NE(PetTimerChecker::instance, nullptr);
    tamed().BuyPet(species("Dodo"), NPCColorEnum::NORMAL);
    tamed().SetHP("Dodo", 0);
    WorldEvents::TamePetDie(species("Dodo"));
    const auto countdowns = [] {
        int n = 0;
        const auto& lists = *PetTimerChecker::instance->Timers->Timers;
        for (const PetRessurectionTimer& t : lists[static_cast<std::size_t>(SaveController::CurrentSlot())]) {
            n += t.DinoName == "Dodo" ? 1 : 0;
        }
        return n;
    };
    ASSERT_EQ(countdowns(), 1);
    player().AddItemSilently(species("Dodo")->tame.item, species("Dodo")->tame.resurrect);
    openPets();
    detail->BtnBuyClick();
    ASSERT_FALSE(tamed().isDie("Dodo"));

    // The countdown the revival was paid to skip is gone, so the check holds no dead pet to keep dead.
    EXPECT_EQ(countdowns(), 0);
    PetTimerChecker::instance->CheckTimers();
    EXPECT_FLOAT_EQ(tamed().GetHP("Dodo"), static_cast<float>(species("Dodo")->stats.max_hp));
}

TEST_F(PetWindowEdgesTest, AColourThatCostsExactlyTheGoldHeldIsBoughtAndItsRowStopsShowingAPrice) {
    tamed().BuyPet(species("Dodo"), NPCColorEnum::NORMAL);
    const int cost = species("Dodo")->GetColorCost(NPCColorEnum::BLUE);
    ASSERT_GT(cost, 0);
    Balance::golds(static_cast<float>(cost));
    openPets();
    // Row 0 is the normal colour the taming gave, row 1 the blue one on offer.
    EXPECT_FALSE(shown("Tame/Window/Colors/Item_0/Cost"));
    EXPECT_TRUE(shown("Tame/Window/Colors/Item_1/Cost"));
    detail->SetColor(NPCColorEnum::BLUE);
    detail->BtnBuyColor();
    EXPECT_TRUE(tamed().isBuyColor("Dodo", NPCColorEnum::BLUE));
    EXPECT_FLOAT_EQ(Balance::golds(), 0);
    EXPECT_FALSE(shown("Tame/Window/Colors/Item_1/Cost"));
}

}  // namespace
