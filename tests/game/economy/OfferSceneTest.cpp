// The offer scene as shipped: its root, the scheduler's start, the good-info popup behind a good box, and
// the reward panel and shop prompt it serves to the quest engine of the island.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/di/SceneContext.h"
#include "engine/ui/Text.h"
#include "game/core/Localization.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/OptionTabs.h"
#include "game/core/PanelOption.h"
#include "game/core/SceneOption.h"
#include "game/core/WorldEvents.h"
#include "game/economy/GoToShop.h"
#include "game/economy/OfferChecker.h"
#include "game/economy/OfferGoodBox.h"
#include "game/economy/PanelShop.h"
#include "game/economy/RewardItemInfo.h"
#include "game/economy/RewardPanel.h"
#include "game/economy/SceneOffer.h"
#include "game/economy/TimedOffer.h"
#include "tests/support/NewGameFixture.h"
#include "tests/support/UiDriver.h"

namespace {

using namespace Veldrin::Interface::Game::Offer;

// Loads the offer scene alone or with a whole new game, drives it by button clicks and by moving
// the network clock, and reads the result from the active objects, their texts and the presented
// offers. The scene's root is the way in: through its instance the tests reach the reward panel,
// the info popup and the scheduler. The scheduler's object stays inactive until the interface
// reports that it has loaded, so nothing can be presented before that.
class OfferSceneTest : public test::NewGameTest {};

TEST_F(OfferSceneTest, TheRootPublishesItselfAndStartsTheSchedulerOnceTheInterfaceHasLoaded) {
    for (const char* scene : {"UI_Offer", "UI_Offer-Low"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(loadScene(scene));
        frames(1);
        SceneOffer* root = SceneOffer::Instance;
        ASSERT_NE(root, nullptr);
        ASSERT_NE(root->RewardPanel, nullptr);
        EXPECT_EQ(RewardPanel::Instance, root->RewardPanel.get());
        OfferChecker* checker = root->Checker.get();
        ASSERT_NE(checker, nullptr);
        EXPECT_FALSE(checker->gameObject()->activeSelf()) << "the scheduler waits for the interface";
        EXPECT_EQ(OfferChecker::Instance, nullptr);

        WorldEvents::UIIsLoaded();
        EXPECT_TRUE(checker->gameObject()->activeSelf());
        EXPECT_EQ(OfferChecker::Instance, checker);
        // Clears the published instances of this round, so that the second scene has to publish
        // its own and its scheduler starts out inactive again.
        restartEngine();
    }
}

TEST_F(OfferSceneTest, AGoodBoxOpensTheScenesInfoPopupOnItsGood) {
    // The popup's name is compared with a localised text, so the language is fixed before the game
    // starts.
    Localization::instance().SetLanguage("EN", false);
    startNewGame();
    ASSERT_FALSE(HasFatalFailure());
    test::endTutorial();
    eng::GameObject* made = eng::Instantiate("prefabs/ui/OfferGoodBox", eng::GameObject::Find("CanvasOffer")->transform());
    ASSERT_NE(made, nullptr);
    // The click below finds the button by its path of object names, so the box needs this name and
    // the offer canvas as its parent.
    made->setName("Good");
    auto* box = made->GetComponent<OfferGoodBox>();
    TimedOffer offer;
    offer.Name = "Gold";
    // The good is a single money line of 250 gold. That amount has to travel from the box through
    // the click into the popup's count.
    box->SetBox(offer, {std::make_shared<ShopTemplateActionsMoney>("GOLD", Currency::GOLD, 250)}, 0);
    frames(1);

    ASSERT_TRUE(test::clickButton("CanvasOffer/Good/BtnInfo"));
    RewardItemInfo* popup = SceneOffer::Instance->RewardItemInfo.get();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(popup->textItemCount->text(), "250");
    EXPECT_EQ(popup->textItemName->text(), Localization::GetText("#CurrencyGOLD"));
    ASSERT_TRUE(test::clickButton("CanvasOffer/RewardItemInfo/Panel/BtnClose"));
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

// The quest engine of the island takes the offer scene's reward panel and prompt; the prompt leads to the
// bank tab of the missing currency in the in-game menu.
TEST_F(OfferSceneTest, OnTheIslandTheQuestsGetTheOfferScenesPanelAndPromptWhichLeadsToTheBank) {
    Localization::instance().SetLanguage("EN", false);
    startNewGame();
    ASSERT_FALSE(HasFatalFailure());
    test::endTutorial();
    SceneOffer* offers = SceneOffer::Instance;
    ASSERT_NE(offers, nullptr);
    eng::GameObject* quest = eng::GameObject::Find("Quest");
    ASSERT_NE(quest, nullptr);
    eng::DiContainer* container = quest->GetComponent<eng::SceneContext>()->container();
    ASSERT_NE(container, nullptr);
    // The prompt is resolved from the quest scene's own container but has to be the object living
    // in the offer scene. A second prompt or panel made for the quests would fail the checks
    // below.
    GoToShop* prompt = container->TryResolve<GoToShop>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->gameObject()->scene()->name(), "UI_Offer");
    EXPECT_EQ(container->TryResolve<RewardPanel>(), offers->RewardPanel.get());
    EXPECT_FALSE(log.contains("injecting IncendentChecker"));

    struct Case {
        Currency currency;
        ShopItemType tab;
    };
    // The order of the rows matters. SAPPHIRE and GOLD each choose their tab, while ANCILLARY
    // chooses none, so it is expected on GOLD only because the GOLD row ran just before it.
    for (const Case& c : {Case{Currency::SAPPHIRE, ShopItemType::SAPPHIRE}, Case{Currency::GOLD, ShopItemType::GOLD},
                          Case{Currency::ANCILLARY, ShopItemType::GOLD}}) {
        SCOPED_TRACE(static_cast<int>(c.currency));
        prompt->PanelShow(c.currency);
        frames(1);
        ASSERT_TRUE(test::clickButton("CanvasOffer/GoToShop/Panel/BtnShop"));
        frames(1);
        EXPECT_FALSE(prompt->gameObject()->activeSelf());
        PanelOption* menu = SceneOption::instance->panelOption.get();
        EXPECT_TRUE(menu->gameObject()->activeSelf());
        auto* shop = SceneOption::instance->panelShop.get();
        EXPECT_TRUE(shop->gameObject()->activeInHierarchy());
        // ANCILLARY leaves the tab the previous prompt chose.
        EXPECT_EQ(shop->selectType, c.tab);
        // Closes the menu and lets two frames pass, so that the next round shows that its own
        // click opened the menu.
        menu->Hide();
        frames(2);
    }
}

TEST_F(OfferSceneTest, TheShippedOffersWaitTheirDelaysFromTheFirstLaunch) {
    const plat::DateTime start{2026, 6, 1, 12, 0, 0, 0, plat::DateTimeKind::Utc};
    // Set before the game starts, because the first check on network time stamps the first launch,
    // and all the delays below count from that stamp.
    MyNetworkTime::useForTests(start);
    startNewGame();
    ASSERT_FALSE(HasFatalFailure());
    OfferChecker* checker = OfferChecker::Instance;
    ASSERT_NE(checker, nullptr);
    // Stamped at the first check on network time, a few seconds into the game.
    const plat::DateTime first = checker->State.FirstTimeLaunch;
    ASSERT_GE(first, start);
    auto presented = [&] {
        std::set<std::string> names;
        for (const auto& offer : checker->PresentedOffers.items()) {
            names.insert(offer->Name);
        }
        return names;
    };
    // Sorts an offer into its group by name. A name that is not listed here counts as timed, so a
    // new automatic offer has to be added or it will upset the timed count.
    auto listOf = [&](const std::string& name) {
        for (const char* video : {"offer_video_resources", "offer_video_food"}) {
            if (name == video) {
                return "video";
            }
        }
        return name == "offer_builder_gold" || name == "offer_hunter_sapphire" ? "deal" : "timed";
    };
    struct Case {
        double after;
        int timed, video, deal;
    };
    // The gold starter after ten minutes; the automatic lists only after the global twenty.
    for (const Case& c : {Case{0, 0, 0, 0}, Case{599, 0, 0, 0}, Case{601, 1, 0, 0}, Case{1199, 1, 0, 0},
                          Case{1201, 1, 1, 1}}) {
        SCOPED_TRACE(c.after);
        MyNetworkTime::useForTests(first.addSeconds(c.after));
        checker->CheckOffers();
        // Made anew for each row. Reading a group without offers gives 0, so the rows can expect
        // zeros without a special case.
        std::map<std::string, int> lists;
        for (const std::string& name : presented()) {
            ++lists[listOf(name)];
        }
        EXPECT_EQ(lists["timed"], c.timed);
        EXPECT_EQ(lists["video"], c.video);
        EXPECT_EQ(lists["deal"], c.deal);
    }
    // The clock still stands at the last row, where one timed offer was counted. This shows that
    // it is the gold starter.
    EXPECT_TRUE(presented().count("offer_starter_gold"));
}

}  // namespace
