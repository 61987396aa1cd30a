// Pet behaviour the other pet tests leave open: boundaries of prices and hit points, a reward past a
// name the definitions lack, a paid revival the running countdown must not take back, and a colour row's
// price.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/animals/AnimalComponentManager.h"
#include "game/animals/AnimalObject.h"
#include "game/animals/AnimalsAutoTarget.h"
#include "game/animals/NPCAnimalController.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PanelInteractionTame.h"
#include "game/animals/PanelPet.h"
#include "game/animals/PanelPetTame.h"
#include "game/animals/PetController.h"
#include "game/animals/PetRessurectionTimer.h"
#include "game/animals/PetTimerChecker.h"
#include "game/animals/PlayerPetCollection.h"
#include "game/animals/TameManager.h"
#include "game/core/Balance.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/OptionTabs.h"
#include "game/core/PanelOption.h"
#include "game/core/ParseObjects.h"
#include "game/core/SceneController.h"
#include "game/core/SceneOption.h"
#include "game/core/WorldEvents.h"
#include "game/economy/ShopTemplateActionsPet.h"
#include "game/persistence/PetResurrectionTimersCollection.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/SaveGeneration.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/SavePlayerPet.h"
#include "game/persistence/SaveTemp.h"
#include "game/player/MyPlayer.h"
#include "game/world/SceneIsland.h"
#include "tests/game/persistence/RegionFixture.h"
#include "tests/support/NewGameFixture.h"
#include "tests/support/UiDriver.h"

namespace {

using Veldrin::Interface::Game::Pet::PetTimerChecker;
using Veldrin::Save::PetResurrectionTimersCollection;

MyPlayer& player() {
    return MyPlayer::instance();
}
PlayerPetCollection& tamed() {
    return player().petCollection;
}
// Expected prices, hit points and distances are read from the definitions through this, so the
// tests follow the shipped data instead of numbers copied from it.
std::shared_ptr<NPCTemplate> species(const std::string& name) {
    return ParseObjects::instance().npcs()->GetTemplateByName(name);
}

// ---------------------------------------------------------------------------------------------------
// The pet records in a region

class PetRecordsTest : public test::RegionTest {
protected:
    // The base set-up runs first, since the new game in slot 0 goes through the manager it leaves
    // ready.
    void SetUp() override {
        RegionTest::SetUp();
        manager->NewGame(0);
    }
};

TEST_F(PetRecordsTest, ACalledPetNeverHasMoreHitPointsThanItsSpecies) {
    // A table written when the species was tougher, or edited by hand.
    tamed().BuyPet(species("Dodo"), NPCColorEnum::NORMAL);
    // The limit is a whole number in the definitions while a pet's HP is a float, hence the cast
    // before the two are compared.
    const auto max = static_cast<float>(species("Dodo")->stats.max_hp);
    // The stored value lies 40 above the limit: a species with 100 would have 140 in the table,
    // and the call has to bring the pet out with 100.
    tamed().SetHP("Dodo", max + 40);
    tamed().CallPet("Dodo", NPCColorEnum::NORMAL);
    // An id of 0 would mean that no pet came out, and the hit points compared next would say
    // nothing.
    ASSERT_NE(player().pet.id, 0);
    EXPECT_FLOAT_EQ(player().pet.HP, max);
}

TEST_F(PetRecordsTest, ARewardTamesItsPetsAfterANameTheDefinitionsLack) {
    // The unknown name stands first on purpose. A purchase that gave up at the first failed lookup
    // would never reach the Dodo. The Dodo's line carries a colour other than the normal one, so
    // that single line has to tame the species and give it the blue colour as well.
    const std::vector<ShopTemplateActionsPet> lines = {{"Nessie", NPCColorEnum::NORMAL},
                                                       {"Dodo", NPCColorEnum::BLUE}};
    tamed().Buy(&lines);
    EXPECT_TRUE(tamed().isTame("Dodo"));
    EXPECT_TRUE(tamed().isBuyColor("Dodo", NPCColorEnum::BLUE));
}

// A region open before its slot's records are read.
using PetTimersBeforeTheLoadTest = test::RegionTest;

TEST_F(PetTimersBeforeTheLoadTest, ADueCountdownWaitsUntilTheSlotsPetsAreLoaded) {
    // The region is open, its slot chosen, its records not read yet: the tamed table is still empty.
    ASSERT_FALSE(manager->isLoaded());
    SaveController::SetCurrentSlot(0);
    const plat::DateTime now{2031, 3, 4, 10, 0, 0, 0, plat::DateTimeKind::Utc};
    // With the clock held at a chosen moment the timer below is exactly ten seconds overdue, so
    // only the missing pet table can be what keeps it.
    MyNetworkTime::useForTests(now);
    auto timers = std::make_shared<PetResurrectionTimersCollection>();
    // Makes three empty lists, one for each save slot; the timer goes into the first, the slot
    // chosen above.
    timers->Timers.emplace(3);
    (*timers->Timers)[0] = {{now - plat::TimeSpan::fromSeconds(10), "Dodo"}};
    // The record has to be in the registry before the checker is made, because the checker takes
    // its timers from there.
    ParseObjects::instance().TimerResPetCollection(timers);
    eng::Scene* menus = engine().scenes().CreateScene("UI_Option");
    PetTimerChecker* checker = eng::GameObject::Create("PetTimers", menus)->AddComponent<PetTimerChecker>();

    // Called directly, so that no frame has to pass and nothing else gets the chance to load the
    // slot.
    checker->CheckTimers();
    // The size is asserted before the first entry is read, as an empty list has no entry to index.
    ASSERT_EQ((*checker->Timers->Timers)[0].size(), 1u) << "a due timer went before its pet was there";
    EXPECT_EQ((*checker->Timers->Timers)[0][0].DinoName, "Dodo");
}

// ---------------------------------------------------------------------------------------------------
// The pet window and the HUD of a new game

class PetWindowEdgesTest : public test::NewGameTest {
protected:
    void SetUp() override {
        NewGameTest::SetUp();
        startNewGame();
        // A fatal failure inside a helper only leaves that helper. Without this test the set-up
        // would go on into a game that never started.
        if (HasFatalFailure()) {
            return;
        }
        // An empty bag makes the payment exact: a test that adds the price of something holds that
        // price and no more.
        player().items.Items.clear();
    }

    // Walks the menu as a player does: the bag group, then the pet tab, with a frame after each so
    // that the pages can be built. The detail pointer is null until this has run, so each test
    // calls it before touching the panel.
    void openPets() {
        SceneOption::instance->panelOption->ShowGroup(OptionTabs::Bag);
        frames(1);
        ASSERT_TRUE(test::clickButton("OptionMenu/PanelOption/TogglesMenu/TabPet"));
        frames(1);
        ASSERT_NE(SceneOption::instance->panelPet.get(), nullptr);
        detail = SceneOption::instance->panelPet->panelPetTame.get();
        ASSERT_NE(detail, nullptr);
    }

    // True only when the object exists and its parents are active too. A path that finds nothing
    // counts as hidden.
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
    // Death takes both steps: zero hit points make the pet count as dead, and the event is what
    // starts the countdown.
    tamed().SetHP("Dodo", 0);
    WorldEvents::TamePetDie(species("Dodo"));
    // Counts the current slot's Dodo entries instead of looking for one, so a second countdown for
    // the same pet would show up as 2.
    const auto countdowns = [] {
        int n = 0;
        const auto& lists = *PetTimerChecker::instance->Timers->Timers;
        for (const PetRessurectionTimer& t : lists[static_cast<std::size_t>(SaveController::CurrentSlot())]) {
            n += t.DinoName == "Dodo" ? 1 : 0;
        }
        return n;
    };
    // Shows that there is a countdown to lose; otherwise the zero expected after the revival would
    // prove nothing.
    ASSERT_EQ(countdowns(), 1);
    // The item and the amount both come from the species' own definition, so the bag holds exactly
    // the price of one revival.
    player().AddItemSilently(species("Dodo")->tame.item, species("Dodo")->tame.resurrect);
    openPets();
    detail->BtnBuyClick();
    ASSERT_FALSE(tamed().isDie("Dodo"));

    // The countdown the revival was paid to skip is gone, so the check holds no dead pet to keep dead.
    EXPECT_EQ(countdowns(), 0);
    // A countdown left behind would make this check put the pet back to zero hit points until its
    // end, and the paid revival would be undone.
    PetTimerChecker::instance->CheckTimers();
    EXPECT_FLOAT_EQ(tamed().GetHP("Dodo"), static_cast<float>(species("Dodo")->stats.max_hp));
}

TEST_F(PetWindowEdgesTest, AColourThatCostsExactlyTheGoldHeldIsBoughtAndItsRowStopsShowingAPrice) {
    tamed().BuyPet(species("Dodo"), NPCColorEnum::NORMAL);
    const int cost = species("Dodo")->GetColorCost(NPCColorEnum::BLUE);
    // With a price of zero, holding exactly the price would be no boundary at all.
    ASSERT_GT(cost, 0);
    // Sets the balance to the very price. A purchase that asked for more gold than the cost, and
    // not at least as much, would be refused here.
    Balance::golds(static_cast<float>(cost));
    openPets();
    // Row 0 is the normal colour the taming gave, row 1 the blue one on offer.
    EXPECT_FALSE(shown("Tame/Window/Colors/Item_0/Cost"));
    EXPECT_TRUE(shown("Tame/Window/Colors/Item_1/Cost"));
    // Choosing the colour comes before buying, because the buy button takes no argument and acts
    // on the colour chosen.
    detail->SetColor(NPCColorEnum::BLUE);
    detail->BtnBuyColor();
    EXPECT_TRUE(tamed().isBuyColor("Dodo", NPCColorEnum::BLUE));
    EXPECT_FLOAT_EQ(Balance::golds(), 0);
    // No frame passes between the purchase and this line, so the buying itself has to refresh the
    // row.
    EXPECT_FALSE(shown("Tame/Window/Colors/Item_1/Cost"));
}

TEST_F(PetWindowEdgesTest, TheSpeciesPagesBackButtonBringsThePetWindowBack) {
    openPets();
    detail->ShowInfo();
    frames(1);
    // Both halves of the swap are asserted before going back, so that the end state cannot simply
    // be the state the page opened in.
    ASSERT_TRUE(shown("Tame/Info"));
    ASSERT_FALSE(shown("Tame/Window"));
    ASSERT_TRUE(test::clickButton("OptionMenu/PanelOption/Pages/PagePet/Tame/Info/BtnBack"));
    frames(1);
    EXPECT_FALSE(shown("Tame/Info"));
    EXPECT_TRUE(shown("Tame/Window"));
}

// ---------------------------------------------------------------------------------------------------
// The pet's brain on the island

class PetInTheGameTest : public test::NewGameTest {
protected:
    void SetUp() override {
        NewGameTest::SetUp();
        startNewGame();
    }

    // The tamed Raptor out beside the player, as a continue brings it.
    PetController* raptorOut() {
        const std::shared_ptr<NPCTemplate> raptor = species("Raptor");
        tamed().BuyPet(raptor, NPCColorEnum::NORMAL);
        // A reference to the player's own record: the fields are filled in first, because the load
        // that follows brings the pet out from what they hold.
        PlayerPet& pet = player().pet;
        pet.id = raptor->npc_id;
        pet.HP = static_cast<float>(raptor->stats.max_hp);
        pet.type = PlayerPetType::INDIFFERENT;
        pet.position = SceneIsland::instance->player->transform()->position() + eng::Vector3{2.5f, 0, 0};
        pet.Load();
        frames(2);
        TameManager* manager = SceneIsland::instance->tameManager.get();
        // Null when the island has no tame manager or the manager has no pet out, so the tests
        // assert the result before using it.
        return manager ? manager->petController.get() : nullptr;
    }

    // A still wild Dodo of the island's model at `at`.
    static AnimalObject* quarry(eng::Vector3 at) {
        eng::GameObject* dodo = eng::Instantiate("prefab/Animals/Dodo");
        if (!dodo) {
            return nullptr;
        }
        dodo->transform()->setPosition(at);
        auto* animal = dodo->GetComponent<AnimalObject>();
        // A fixed id, by which the bite test finds this animal's record again.
        animal->uniqueId = 10079998;
        // With its controller off the Dodo does not walk away, and the distances the tests set up
        // stay as they are.
        dodo->GetComponent<NPCAnimalController>()->setEnabled(false);
        return animal;
    }
};

TEST_F(PetInTheGameTest, APetSensesQuarryTwiceAsFarAsAWildOneSensesDanger) {
    PetController* brain = raptorOut();
    ASSERT_NE(brain, nullptr);
    ASSERT_TRUE(brain->componentManager && brain->componentManager->autoTarget);
    const float danger = static_cast<float>(species("Raptor")->properties.danger_distance);
    // At 1.6 times the danger distance the Dodo is out of a wild animal's reach but within twice
    // that reach. For a danger distance of 10 it stands at 16, between 10 and 20.
    AnimalObject* dodo = quarry(brain->transform()->position() + eng::Vector3{0, 0, 1.6f * danger});
    ASSERT_NE(dodo, nullptr);
    step(0.5f);
    EXPECT_EQ(brain->componentManager->autoTarget->GetTaret(), dodo->transform());
}

TEST_F(PetInTheGameTest, ABiteWithoutAClipLengthStillDoesTheSpeciesDamage) {
    PetController* brain = raptorOut();
    ASSERT_NE(brain, nullptr);
    AnimalObject* dodo = quarry(brain->transform()->position() + eng::Vector3{1, 0, 0});
    ASSERT_NE(dodo, nullptr);
    frames(2);
    const auto record = player().animals.GetAnimal(dodo->uniqueId, dodo->typeId);
    ASSERT_NE(record, nullptr);
    // The hit points are copied out before the bite. The record itself is shared, so the same
    // pointer shows the loss afterwards.
    const int full = record->hp;
    // The target is set by hand, so the bite does not depend on the pet having sensed the Dodo
    // first.
    brain->TargetObject = eng::Ref<eng::Transform>(dodo->transform());
    brain->ATTACK_SPEED = 0;  // a model whose bite clip has no length
    brain->OnAttack();
    EXPECT_LT(record->hp, full);
}

TEST_F(PetInTheGameTest, ASaveHoldsWhereThePetIsNowNotWhereItWasCalled) {
    PetController* brain = raptorOut();
    ASSERT_NE(brain, nullptr);
    const eng::Vector3 walked = brain->transform()->position() + eng::Vector3{4, 0, -3};
    // Only the model moves here, by 4 and 3 along the two axes, which is 5 units away. The
    // player's record still holds the place given when the pet was called, and the save has to
    // take the new one.
    brain->transform()->setPosition(walked);
    player().SaveAll();

    // The reset and a registry of its own make the lines below read what was stored, not what the
    // running game still has in memory.
    Veldrin::SaveGeneration::reset();
    ParseObjects fresh;
    const auto temp = fresh.Temp();
    // The pet part of the save is optional, so it is checked before its position is read.
    ASSERT_TRUE(temp && temp->PlayerPet);
    EXPECT_NEAR(temp->PlayerPet->position.x, walked.x, 1e-3);
    EXPECT_NEAR(temp->PlayerPet->position.z, walked.z, 1e-3);
}

TEST_F(PetInTheGameTest, ALoadPutsTheRiderBackInTheSaddle) {
    PetController* brain = raptorOut();
    ASSERT_NE(brain, nullptr);
    step(0.6f);
    // The ride starts through the button on the interaction panel, which sets the flag the save
    // then has to carry.
    SceneController::instance->panelInteractionTame->BtnSaddleClick();
    ASSERT_TRUE(player().pet.isRiding);
    player().SaveAll();

    SceneIsland::instance->saveManager->LoadGame(false);
    frames(2);
    // The same species has to be out again; a riding flag alone would not show which pet carries
    // the player.
    EXPECT_EQ(player().pet.id, species("Raptor")->npc_id);
    EXPECT_TRUE(player().pet.isRiding);
}

}  // namespace
