/*
 * Plays the tutorial through the real interface: it presses buttons found by scene path, lets
 * frames run and reads the step, the locked controls and the analytics reports that follow. A new
 * game makes the controller, which goes from the gift through the bag, the pet tab and taming to
 * closing the menu. The fixture keeps that controller and a recorder that collects the reports
 * from before the game starts. One test walks the whole way; the others leave it where taming is
 * impossible, where the pet tab is pressed too early, or where a loaded game has a controller of
 * its own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCColorEnum.h"
#include "game/animals/PanelPet.h"
#include "game/animals/PanelPetTame.h"
#include "game/core/OptionTabs.h"
#include "game/core/PanelOption.h"
#include "game/core/ParseObjects.h"
#include "game/core/SceneOption.h"
#include "game/economy/RewardPanel.h"
#include "game/player/MyPlayer.h"
#include "game/quests/TutorialController.h"
#include "game/services/DevToDevAnalytics.h"
#include "tests/support/NewGameFixture.h"
#include "tests/support/RecordingAnalyticsOutlet.h"

namespace {

using Step = TutorialController::TutorialSteps;

// These paths are compared as whole strings, so moving or renaming an object along them breaks the
// lookups below.
constexpr const char* kMenu = "OptionMenu/PanelOption";
constexpr const char* kTame = "OptionMenu/PanelOption/Pages/PagePet/Tame/Window/Buy/BtnBuy";

// A new game as a player starts it: the tutorial runs at its gift step.
class TutorialControllerTest : public test::NewGameTest {
protected:
    void SetUp() override {
        test::NewGameTest::SetUp();
        // The recorder goes in before the game starts, because Step_1 is reported during the start
        // and would otherwise be missed.
        DevToDevAnalytics::SetOutlet(recorder);
        startNewGame();
        // A failed ASSERT inside startNewGame() returns from that function only, so set-up has to
        // stop here by itself.
        if (HasFatalFailure()) {
            return;
        }
        tutorial = TutorialController::instance;
        ASSERT_NE(tutorial, nullptr);
    }
    void TearDown() override {
        // The outlet is static and would outlast this test, so it is taken out before the game is
        // torn down.
        DevToDevAnalytics::SetOutlet(nullptr);
        test::NewGameTest::TearDown();
    }

    static MyPlayer& player() { return MyPlayer::instance(); }
    static PanelOption& menu() { return *SceneOption::instance->panelOption; }

    // Gives the second parameter of each Tutorial event in the order reported; other events are
    // passed over. An event with fewer than two parameters would throw in at().
    std::vector<std::string> steps() const {
        std::vector<std::string> out;
        for (const auto& e : recorder->events) {
            if (e.name == "Tutorial") {
                out.push_back(e.parameters.at(1).second);
            }
        }
        return out;
    }
    // The menu's buttons and toggles that take a press, by path.
    static std::vector<std::string> unlockedInMenu() {
        // Buttons come first, then toggles, hidden ones included. Tests compare the whole result
        // with a list of one path, so a single extra unlocked control makes them fail.
        std::vector<std::string> out;
        const auto add = [&out](const eng::Selectable* s) {
            if (s->interactable()) {
                out.push_back(eng::detail::objectPath(s->gameObject()));
            }
        };
        for (const eng::Button* b : menu().gameObject()->GetComponentsInChildren<eng::Button>(true)) {
            add(b);
        }
        for (const eng::Toggle* t : menu().gameObject()->GetComponentsInChildren<eng::Toggle>(true)) {
            add(t);
        }
        return out;
    }
    // By path, the hidden menu's too.
    static eng::Selectable* selectable(const std::string& path) {
        // An object that Find() returns settles the answer, even when it has no Selectable and the
        // result is null. Only when Find() has nothing are the menu's children searched by their
        // full path.
        if (const eng::GameObject* o = eng::GameObject::Find(path)) {
            return o->GetComponent<eng::Selectable>();
        }
        for (eng::Selectable* s : menu().gameObject()->GetComponentsInChildren<eng::Selectable>(true)) {
            if (eng::detail::objectPath(s->gameObject()) == path) {
                return s;
            }
        }
        return nullptr;
    }
    // A path that leads to nothing also reads as not interactable, so a false answer alone does
    // not prove that the control exists.
    static bool interactable(const std::string& path) {
        const eng::Selectable* s = selectable(path);
        return s && s->interactable();
    }
    // A missing object, an inactive one and one under an inactive parent all count as not shown.
    static bool shown(const std::string& path) {
        const eng::GameObject* o = eng::GameObject::Find(path);
        return o && o->activeInHierarchy();
    }

    // Gift taken and claimed, then the HUD's bag button: the menu opens at its pet step.
    void upToThePetTab() {
        ASSERT_TRUE(test::clickButton("HUD/HudStatus/BtnGift"));
        // The frames after each press give the controller and the panels time to react before the
        // next check.
        frames(2);
        ASSERT_TRUE(RewardPanel::Instance && RewardPanel::Instance->isShowing());
        RewardPanel::Instance->ClaimReward();
        frames(2);
        ASSERT_TRUE(test::clickButton("HUD/HudStatus/BtnInventory"));
        frames(2);
        ASSERT_EQ(tutorial->TutorialStep, Step::DinoInventory);
    }

    // The test framework builds a new fixture for each test, so steps() never holds reports from
    // an earlier one.
    std::shared_ptr<test::RecordingAnalyticsOutlet> recorder =
        std::make_shared<test::RecordingAnalyticsOutlet>();
    TutorialController* tutorial = nullptr;
};

TEST_F(TutorialControllerTest, ThePlayerWalksFromTheGiftToTheEndAndEachStepLocksWhatItShould) {
    // Gift: only the gift leads on; the bag button is locked, the arrow points and the stick is away.
    EXPECT_TRUE(tutorial->IsActive);
    EXPECT_EQ(tutorial->TutorialStep, Step::Gift);
    EXPECT_FALSE(interactable("HUD/HudStatus/BtnInventory"));
    EXPECT_TRUE(shown("Tutorial/TutorialArrow"));
    EXPECT_FALSE(shown("HUD/PanelController/JoystickArea"));

    // A button the game had locked before the tutorial must stay locked after it.
    eng::Selectable* settings = selectable(std::string(kMenu) + "/TogglesMenu/TabSettings");
    ASSERT_NE(settings, nullptr);
    // This has to happen while the tutorial is still at the gift, before opening the menu makes it
    // lock controls there.
    settings->setInteractable(false);

    ASSERT_TRUE(test::clickButton("HUD/HudStatus/BtnGift"));
    frames(2);
    EXPECT_EQ(tutorial->TutorialStep, Step::Inventory);
    EXPECT_TRUE(interactable("HUD/HudStatus/BtnInventory"));
    // Claiming the eggs reports its step and stays where it is.
    RewardPanel::Instance->ClaimReward();
    frames(2);
    EXPECT_EQ(tutorial->TutorialStep, Step::Inventory);
    EXPECT_EQ(player().items.GetItemCountByTemplateId("DodoEgg"), 100);

    ASSERT_TRUE(test::clickButton("HUD/HudStatus/BtnInventory"));
    frames(3);
    EXPECT_EQ(tutorial->TutorialStep, Step::DinoInventory);
    // Everything else in the menu is locked by now, the close button and the bag tab included, so
    // the pet tab is the only way on.
    EXPECT_EQ(unlockedInMenu(), std::vector<std::string>{std::string(kMenu) + "/TogglesMenu/TabPet"});
    EXPECT_FALSE(tutorial->deactiveToggle.empty());
    EXPECT_TRUE(shown("Tutorial/TutorialBack"));

    ASSERT_TRUE(test::clickButton(std::string(kMenu) + "/TogglesMenu/TabPet"));
    frames(2);
    EXPECT_EQ(tutorial->TutorialStep, Step::Tame);
    EXPECT_EQ(unlockedInMenu(), std::vector<std::string>{kTame});

    ASSERT_TRUE(test::clickButton(kTame));
    frames(2);
    EXPECT_TRUE(player().petCollection.isTame("Dodo"));
    EXPECT_EQ(tutorial->TutorialStep, Step::Close);
    EXPECT_TRUE(interactable(std::string(kMenu) + "/CloseButton"));

    ASSERT_TRUE(test::clickButton(std::string(kMenu) + "/CloseButton"));
    frames(2);
    EXPECT_EQ(tutorial->TutorialStep, Step::End);
    EXPECT_FALSE(tutorial->IsActive);
    EXPECT_FALSE(shown("Tutorial/TutorialArrow"));
    EXPECT_FALSE(shown("Tutorial/TutorialBack"));
    EXPECT_TRUE(shown("HUD/PanelController/JoystickArea"));
    // The settings tab stays locked while the bag tab below is free again: the end of the tutorial
    // undoes its own locks, not every lock in the menu.
    EXPECT_FALSE(settings->interactable());
    EXPECT_TRUE(interactable(std::string(kMenu) + "/TogglesMenu/TabBag"));
    EXPECT_TRUE(interactable("HUD/HudStatus/BtnInventory"));
    // Claiming the reward is reported but does not move the controller, so there are more reports
    // than changes of step. Step_6 belongs to the taming itself.
    EXPECT_EQ(steps(), (std::vector<std::string>{"Step_1", "Step_2", "Step_3", "Step_4", "Step_5", "Step_6",
                                                 "Step_7"}));
}

// The tame button is the only way on from the Tame step: when it cannot tame, the paused menu must
// still be closable.
struct StuckTame {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* what;
    int eggsKept;  // of the gift's 100, left in the bag
    bool tamedAlready;
};

class TutorialStuckTameTest : public TutorialControllerTest,
                              public ::testing::WithParamInterface<StuckTame> {};

TEST_P(TutorialStuckTameTest, ATameStepThatCannotTameGoesOnToClosingTheMenu) {
    const StuckTame& c = GetParam();
    upToThePetTab();
    // Keeping 2 eggs deletes 98. Keeping 100 deletes 0 and leaves the bag as it was, so the eggs
    // are not what stops that case.
    player().DeleteItem("DodoEgg", 100 - c.eggsKept);
    if (c.tamedAlready) {
        // The pet is bought directly, without the tame button, while the tutorial waits for the
        // pet tab. This purchase adds no Step_6 report.
        player().petCollection.BuyPet(ParseObjects::instance().npcs()->GetTemplateByName("Dodo"),
                                      NPCColorEnum::NORMAL);
    }
    ASSERT_TRUE(test::clickButton(std::string(kMenu) + "/TogglesMenu/TabPet"));
    frames(2);
    // One press of the pet tab goes through the Tame step and on to Close, with no press of the
    // tame button.
    EXPECT_EQ(tutorial->TutorialStep, Step::Close);
    EXPECT_TRUE(interactable(std::string(kMenu) + "/CloseButton"));
    ASSERT_TRUE(test::clickButton(std::string(kMenu) + "/CloseButton"));
    frames(2);
    EXPECT_FALSE(tutorial->IsActive);
    EXPECT_FALSE(shown(kMenu));
    // Step_5 shows that the pet tab was taken; Step_6 is absent because nothing was tamed on the
    // way.
    EXPECT_EQ(steps(),
              (std::vector<std::string>{"Step_1", "Step_2", "Step_3", "Step_4", "Step_5", "Step_7"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, TutorialStuckTameTest,
                         ::testing::Values(StuckTame{"TooFewEggs", 2, false},
                                           StuckTame{"DodoTamedAlready", 100, true}),
                         [](const ::testing::TestParamInfo<StuckTame>& info) {
                             return std::string(info.param.what);
                         });

TEST_F(TutorialControllerTest, ThePetTabAtAnotherStepChangesNothing) {
    // At the bag step (the gift taken) the menu's pet tab is pressed: still the bag step, nothing locked.
    ASSERT_TRUE(test::clickButton("HUD/HudStatus/BtnGift"));
    frames(2);
    RewardPanel::Instance->ClaimReward();
    frames(2);
    // Opens the menu directly instead of through the HUD's bag button, which would move the
    // tutorial on. That is how the pet tab can be pressed while the step is still Inventory.
    menu().ShowGroup(OptionTabs::Bag);
    frames(1);
    ASSERT_TRUE(test::clickButton(std::string(kMenu) + "/TogglesMenu/TabPet"));
    frames(2);
    EXPECT_EQ(tutorial->TutorialStep, Step::Inventory);
    // Had the press been taken as the tutorial's own, these two controls would now be locked.
    EXPECT_TRUE(interactable(std::string(kMenu) + "/CloseButton"));
    EXPECT_TRUE(interactable(std::string(kMenu) + "/TogglesMenu/TabBag"));
    EXPECT_EQ(steps(), (std::vector<std::string>{"Step_1", "Step_2", "Step_3"}));
}

TEST_F(TutorialControllerTest, ALoadedGamesControllerIsInactiveAndItsGiftIsTheUsualOne) {
    // The loaded game's controller is a fresh one: inactive, at no step, and the gift is the gold one.
    auto* fresh = eng::GameObject::Create("LoadedTutorial")->AddComponent<TutorialController>();
    EXPECT_FALSE(fresh->IsActive);
    EXPECT_EQ(fresh->TutorialStep, Step::None);
    // The newest controller takes over the static instance, and the gift button is answered
    // accordingly. The fixture's own pointer still holds the new game's controller, so the checks
    // here use the fresh one.
    ASSERT_EQ(TutorialController::instance, fresh);
    ASSERT_TRUE(test::clickButton("HUD/HudStatus/BtnGift"));
    frames(2);
    EXPECT_EQ(fresh->TutorialStep, Step::None);
    ASSERT_TRUE(RewardPanel::Instance && RewardPanel::Instance->isShowing());
    RewardPanel::Instance->ClaimReward();
    frames(2);
    EXPECT_EQ(player().items.GetItemCountByTemplateId("DodoEgg"), 0);
    // Step_1 comes from the new game started in SetUp(); the gift and its claim add no report
    // under the inactive controller.
    EXPECT_EQ(steps(), std::vector<std::string>{"Step_1"});
}

}  // namespace
