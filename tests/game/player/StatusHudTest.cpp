/*
 * Tests the player's status HUD by instantiating its prefab on a canvas and driving it as a player
 * would: changing stats, pressing buttons and letting engine time pass. Stat changes reach the
 * bars through world events, while video rewards travel from a local ad service through the
 * main-thread queue before they show. The fixture sets up the screen, ads, clock and HUD in that
 * order, and a test adds the menu, shop or tutorial objects it needs itself. Timed behaviour is
 * checked by stepping just short of a limit and then just past it, so the step lengths within a
 * test depend on one another.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/math/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/core/DoOnMainThread.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/NISTDate.h"
#include "game/core/PanelOption.h"
#include "game/core/SceneOption.h"
#include "game/economy/PanelShop.h"
#include "game/economy/PendingRewards.h"
#include "game/player/CollectingController.h"
#include "game/player/FoodIcons.h"
#include "game/player/PanelAfterResurrect.h"
#include "game/player/PanelFood.h"
#include "game/player/PanelInteraction.h"
#include "game/player/PanelLowHP.h"
#include "game/player/PanelPlayerAttacked.h"
#include "game/player/PanelPlayerAttackedImage.h"
#include "game/player/PanelSliderMenu.h"
#include "game/player/SlidersController.h"
#include "game/quests/TutorialController.h"
#include "game/services/MyAppodeal.h"
#include "game/world/UniqueObject.h"
#include "platform/services/LocalAdService.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

using Veldrin::Interface::Game::AfterResurrect::PanelAfterResurrect;
using Veldrin::Interface::Game::LowHP::PanelLowHP;
using Veldrin::Interface::Game::PlayerAttacked::PanelPlayerAttacked;
using Veldrin::Interface::Game::PlayerAttacked::PanelPlayerAttackedImage;
using Veldrin::Interface::Game::Shop::PanelShop;
using Select = SlidersController::enumSelectSlider;

// The fixture pins the network time to this moment, so gift deadlines can be compared exactly, for
// example with kNoon plus 1440 minutes.
const plat::DateTime kNoon(2026, 12, 18, 12, 0, 0, 0, plat::DateTimeKind::Local);

// The real status HUD template on a 1280 x 720 canvas, with an interaction panel wired to its
// controls as the HUD does, the main-thread queue and a local ad service.
class StatusHudTest : public test::PlayerTest {
protected:
    // The service is handed to MyAppodeal before Init, and the wait lets the work started by Init
    // finish before a test chooses an ad outcome. The HUD must be instantiated before
    // PanelFood::instance() is read, because that panel is part of the prefab. The ASSERT lines
    // leave SetUp early, so a broken prefab is reported here.
    void SetUp() override {
        PlayerTest::SetUp();
        engine().device().setScreenSize(1280, 720);
        eng::GameObject::Create("MainThread")->AddComponent<DoOnMainThread>();
        ads = std::make_shared<plat::LocalAdService>();
        MyAppodeal::SetService(ads);
        MyAppodeal::Instance().Init();
        ads->waitIdle();
        MyNetworkTime::useForTests(kNoon);
        eng::GameObject* canvas = eng::GameObject::Create("HUD");
        canvas->AddComponent<eng::Canvas>();
        hud = eng::Instantiate("prefabs/ui/HudStatus", canvas->transform());
        ASSERT_NE(hud, nullptr);
        sliders = hud->transform()->Find("PanelStatus")->GetComponent<SlidersController>();
        food = PanelFood::instance();
        ASSERT_NE(sliders, nullptr);
        ASSERT_NE(food, nullptr);
        player().inMenu(false);
    }

    // Gives null when the path is not in the template. The helpers below dereference the result at
    // once, so a renamed child crashes the test instead of failing an expectation.
    eng::GameObject* find(const std::string& path) const {
        eng::Transform* t = hud->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    bool active(const std::string& path) const { return find(path)->activeSelf(); }
    FoodIcons* icon(const std::string& name) const {
        return find("PanelFood/Picker/" + name)->GetComponent<FoodIcons>();
    }
    // Setting the stat is followed by both events whichever stat changed, so the health and food
    // displays refresh before the next expectation.
    void setStat(StatEnum stat, float value) {
        player().stats.SetStatValue(stat, value);
        WorldEvents::UpdateHP();
        WorldEvents::UpdateFood();
    }
    // The video's answer has come back through the main-thread queue.
    void settle() {
        // The ad service has to be idle first, otherwise its answer may not be queued yet. The
        // step then gives DoOnMainThread frames in which to run it.
        ads->waitIdle();
        step(0.15f);
    }
    // A stand-in for the HUD's interaction panel, holding the template's controls.
    PanelInteraction* interactionPanel() {
        // The panel is a separate object whose fields point into the HUD template, so what a test
        // reads from GiftTimer or DinoOffer is the template's own control. Since the fields are
        // filled by hand after AddComponent, a new control used by a test has to be wired here
        // too.
        auto* panel = eng::GameObject::Create("PanelInteraction")->AddComponent<PanelInteraction>();
        panel->GiftButton = eng::Ref<eng::Button>(find("BtnGift")->GetComponent<eng::Button>());
        panel->GiftImage = eng::Ref<eng::Image>(find("BtnGift")->GetComponent<eng::Image>());
        panel->GiftTimer = eng::Ref<eng::Text>(find("BtnGift/Timer")->GetComponent<eng::Text>());
        panel->DinoOffer = eng::Ref<eng::Image>(find("OfferPanel/DinoOffer")->GetComponent<eng::Image>());
        panel->Collection = eng::Ref<eng::GameObject>(find("Collection"));
        panel->CollectionCurrentText =
            eng::Ref<eng::Text>(find("Collection/CollectionCurrentText")->GetComponent<eng::Text>());
        panel->CollectionMaxText =
            eng::Ref<eng::Text>(find("Collection/CollectionMaxText")->GetComponent<eng::Text>());
        return panel;
    }

    std::shared_ptr<plat::LocalAdService> ads;
    eng::GameObject* hud = nullptr;
    SlidersController* sliders = nullptr;
    PanelFood* food = nullptr;
};

// ---------------------------------------------------------------------------------------------------
// Bars and add buttons

TEST_F(StatusHudTest, BarsFillByTheRatioAndTheAddButtonShowsBelowHalf) {
    // 49 of 100 is just below half and shows the button, while exactly 50 hides it, so the
    // comparison is strict. The 0 of 0 case guards the division: the fill must be 0 and not NaN,
    // and the button still shows.
    struct Case {
        float value, max, fill;
        bool button;
    } cases[] = {{49, 100, 0.49f, true}, {50, 100, 0.5f, false}, {100, 100, 1, false}, {0, 0, 0, true}};
    for (const Case& c : cases) {
        // Both maxima are in place before setStat raises the events, so the bars are last
        // refreshed with the value and maximum of the same case.
        player().stats.SetStatValue(StatEnum::MAX_HP, c.max);
        player().stats.SetStatValue(StatEnum::MAX_FOOD, c.max);
        setStat(StatEnum::HP, c.value);
        setStat(StatEnum::FOOD, c.value);
        EXPECT_FLOAT_EQ(sliders->HPBar->fillAmount(), c.fill) << c.value << " of " << c.max;
        EXPECT_FLOAT_EQ(sliders->FoodBar->fillAmount(), c.fill) << c.value << " of " << c.max;
        EXPECT_EQ(active("PanelStatus/HPBar/BtnAdd"), c.button) << c.value << " of " << c.max;
        EXPECT_EQ(active("PanelStatus/FoodBar/BtnAdd"), c.button) << c.value << " of " << c.max;
    }
}

TEST_F(StatusHudTest, AddButtonUsesTheFirstFittingStackElseOffersAVideoThatFillsTheValue) {
    sliders->AddHPButton();  // hidden at full health: nothing
    EXPECT_FALSE(active("PanelStatus/PanelAddStat"));

    player().AddItem("Mango", 2, "World");  // heals 2, first in the bag
    player().AddItem("Cooked_Meat", 1, "World");
    // 30 is below half, so the button is live. One Mango is eaten and health goes from 30 to 32,
    // and the meat stays untouched because the Mango stack comes earlier in the bag.
    setStat(StatEnum::HP, 30);
    sliders->AddHPButton();
    EXPECT_EQ(player().items.GetItemCountByTemplateId("Mango"), 1);
    EXPECT_EQ(player().items.GetItemCountByTemplateId("Cooked_Meat"), 1);
    EXPECT_FLOAT_EQ(player().stats.GetStatValue(StatEnum::HP), 32);

    // With both healing stacks gone the same button has nothing to use and falls back to the video
    // dialog, remembering in selectSlider which bar the reward is for.
    player().DeleteItem("Mango", 1);
    player().DeleteItem("Cooked_Meat", 1);
    sliders->AddHPButton();
    EXPECT_TRUE(active("PanelStatus/PanelAddStat"));
    EXPECT_EQ(sliders->selectSlider, Select::HP);
    // Accepting only requests the video. The refill to MAX_HP and the closing of the dialog are
    // checked after settle() has delivered the answer.
    sliders->BtnAddStatYes();
    settle();
    EXPECT_FLOAT_EQ(player().stats.GetStatValue(StatEnum::HP), player().stats.GetStatValue(StatEnum::MAX_HP));
    EXPECT_FALSE(active("PanelStatus/PanelAddStat"));
}

TEST_F(StatusHudTest, AVideoNotWatchedGrantsNothingAndKeepsTheDialogOpen) {
    // Collects the system messages shown to the player. Listening is tied to the object's
    // lifetime, so the listener is removed even when an ASSERT leaves the test early and no event
    // can reach a dead object.
    struct Messages {
        Messages() { Events::instance().AddListener(this, &Messages::OnMessage); }
        ~Messages() { Events::instance().RemoveListener(this, &Messages::OnMessage); }
        void OnMessage(EventBigSystemMsg& e) { lines.push_back(e.msg); }
        std::vector<std::string> lines;
    } log;
    // The outcome must be chosen before the video is requested by BtnAddStatYes.
    ads->setOutcome(plat::AdType::RewardedVideo, plat::AdOutcome::Skipped);
    setStat(StatEnum::FOOD, 20);
    sliders->AddFoodButton();
    ASSERT_TRUE(active("PanelStatus/PanelAddStat"));
    sliders->BtnAddStatYes();
    settle();
    EXPECT_FLOAT_EQ(player().stats.GetStatValue(StatEnum::FOOD), 20);
    EXPECT_TRUE(active("PanelStatus/PanelAddStat"));
    EXPECT_FALSE(log.lines.empty()) << "the player is told the video did not load";
}

TEST_F(StatusHudTest, ThePetBarHidesWithThePetAndFeedsItFood) {
    std::shared_ptr<NPCTemplate> lion = ParseObjects::instance().npcs()->GetTemplateByName("Lion");
    ASSERT_TRUE(lion);
    auto* above = find("PanelFood")->GetComponent<eng::RectTransform>();
    // The resting place has to be recorded before the first UpdatePetHP call, because that call
    // moves the food panel. Both later positions are measured from it.
    ASSERT_TRUE(sliders->BtnAboveSliderPosIsInit);
    const eng::Vector2 start = sliders->BtnAboveSliderPos;
    sliders->UpdatePetHP();
    EXPECT_FALSE(active("PanelStatus/PetHPBar"));
    // Without a pet its bar leaves a gap, and the food panel is shifted by one slider height in y
    // to make up for it.
    EXPECT_FLOAT_EQ(above->anchoredPosition().y, start.y + sliders->sliderHight);

    MyPlayer& p = player();
    p.pet.id = lion->npc_id;
    p.pet.template_ = lion;
    // A quarter of the maximum is under half, so the pet's add button shows by the same rule as
    // the player's bars.
    p.pet.HP = p.pet.MAX_HP() / 4;
    sliders->UpdatePetHP();
    EXPECT_TRUE(active("PanelStatus/PetHPBar"));
    EXPECT_EQ(above->anchoredPosition(), start) << "back at the remembered place";
    ASSERT_TRUE(active("PanelStatus/PetHPBar/BtnAdd"));

    p.AddItem("Mango", 1, "World");  // heals the player 2, feeds 14
    // The pet gains the Mango's food value and not its healing value: before + 14, where healing
    // would have given before + 2.
    const float before = p.pet.HP;
    sliders->AddPetHPButton();
    EXPECT_FLOAT_EQ(p.pet.HP, before + 14);
    EXPECT_EQ(p.items.GetItemCountByTemplateId("Mango"), 0);
    // The only Mango was used up by the press above, so this second press takes the video path and
    // marks the pet's bar as the one to fill.
    sliders->AddPetHPButton();
    EXPECT_EQ(sliders->selectSlider, Select::DINO_HP) << "no food left: the video";
}

// ---------------------------------------------------------------------------------------------------
// Quick food

TEST_F(StatusHudTest, ATapEatsOneAndAHoldOpensThePickerWithoutEating) {
    // The first food to enter the bag becomes the current one without any choice by the player,
    // which the tap below depends on.
    player().AddItem("Banana", 3, "World");
    ASSERT_EQ(food->GetCurrentFoodName(), "Banana");
    setStat(StatEnum::FOOD, 50);

    food->FoodBtnDown();
    // 0.3 s still counts as a tap and 0.55 s already as a hold, so the limit lies between the two.
    // The tap takes the count from 3 to 2 on release.
    step(0.3f);
    food->FoodBtnUp();
    EXPECT_EQ(player().items.GetItemCountByTemplateId("Banana"), 2);
    EXPECT_EQ(food->txtCurrentCount->text(), "2");
    EXPECT_FALSE(food->panelFood->activeSelf());

    food->FoodBtnDown();
    // The picker opens while the button is still down. The release then only closes it, which is
    // why the count must still be 2.
    step(0.55f);
    EXPECT_TRUE(food->panelFood->activeSelf());
    food->FoodBtnUp();
    EXPECT_EQ(player().items.GetItemCountByTemplateId("Banana"), 2) << "a release after a hold eats nothing";
    EXPECT_FALSE(food->panelFood->activeSelf());
    EXPECT_EQ(food->GetCurrentFoodName(), "Banana") << "released without touching an icon";
}

TEST_F(StatusHudTest, SlidingOntoAnIconPicksItButNotAnIconWithNone) {
    player().AddItem("Banana", 1, "World");
    player().AddItem("Mango", 2, "World");
    food->FoodBtnDown();
    step(0.55f);
    ASSERT_TRUE(food->panelFood->activeSelf());
    // There is no Coconut in the bag, so entering its icon changes nothing: Banana stays current,
    // no selection frame appears and the picture keeps its disabled colour.
    icon("Coconut")->FoodIconEnter();
    EXPECT_EQ(food->GetCurrentFoodName(), "Banana");
    EXPECT_FALSE(active("PanelFood/Picker/Coconut/Select"));
    EXPECT_EQ(icon("Coconut")->FoodImage->color, icon("Coconut")->disableColor);
    // Entering the icon makes the choice and the release closes the picker without eating, so the
    // count reads the full 2 Mangos.
    icon("Mango")->FoodIconEnter();
    food->FoodBtnUp();
    EXPECT_EQ(food->GetCurrentFoodName(), "Mango");
    EXPECT_EQ(food->txtCurrentCount->text(), "2");
}

TEST_F(StatusHudTest, EachPickerIconIsItsFoodsItemIconAndTheButtonShowsTheCurrentFoods) {
    ASSERT_FALSE(food->AllFoodIcons.empty());
    // An icon's FoodName doubles as the name of the item picture, so a misspelt name shows up here
    // as a wrong path. A sprite object can exist without a picture behind it, hence the separate
    // check that its file is not empty.
    for (const eng::Ref<FoodIcons>& each : food->AllFoodIcons) {
        ASSERT_TRUE(each && each->FoodImage);
        SCOPED_TRACE(each->FoodName);
        ASSERT_NE(each->FoodImage->sprite, nullptr);
        EXPECT_EQ(each->FoodImage->sprite->path(), "icon/" + each->FoodName);
        EXPECT_FALSE(each->FoodImage->sprite->file().empty()) << "the picture does not load";
    }
    player().AddItem("Mango", 2, "World");
    ASSERT_NE(food->imgCurrentFood->sprite, nullptr);
    EXPECT_EQ(food->imgCurrentFood->sprite->path(), "icon/Mango");
}

TEST_F(StatusHudTest, EatingTheLastMovesToTheNextFoodOrEmpties) {
    player().AddItem("Banana", 1, "World");
    // Wood sits between the two foods in the bag to prove that the search for the next food skips
    // items that cannot be eaten.
    player().AddItem("Wood", 3, "World");
    player().AddItem("Mango", 2, "World");
    food->EatFood();
    EXPECT_EQ(food->GetCurrentFoodName(), "Mango");
    EXPECT_EQ(food->txtCurrentCount->text(), "2");

    player().AddItem("Wood", 1, "World");  // another item: the count stays
    EXPECT_EQ(food->txtCurrentCount->text(), "2");
    // The stack vanishes through the bag and not through EatFood, so the panel must follow
    // inventory changes as well as its own actions. With no food left the name is empty, the
    // count's background is hidden and the empty sprite is shown.
    player().DeleteItem("Mango", 2);
    EXPECT_EQ(food->GetCurrentFoodName(), "");
    EXPECT_FALSE(food->textBack->activeSelf());
    EXPECT_EQ(food->imgCurrentFood->sprite, food->emptySprite);
}

TEST_F(StatusHudTest, WithNoCurrentFoodAReleaseOnlyClosesThePickerAndATapDoesNothing) {
    // Down and up with no step between them is the shortest tap. The second press is held for 0.55
    // s, so the picker opens even though there is nothing to eat.
    food->FoodBtnDown();
    food->FoodBtnUp();
    food->FoodBtnDown();
    step(0.55f);
    ASSERT_TRUE(food->panelFood->activeSelf());
    food->FoodBtnUp();
    EXPECT_FALSE(food->panelFood->activeSelf());
    EXPECT_FALSE(food->isPanelFoodActive);
    EXPECT_EQ(food->GetCurrentFoodName(), "");
    food->SetCurrentFoodByName("Wood");  // no icon counts it
    food->SetCurrentFoodByName("");
    EXPECT_EQ(food->GetCurrentFoodName(), "");
}

// ---------------------------------------------------------------------------------------------------
// The daily gift

TEST_F(StatusHudTest, TimerFormatDropsLeadingZeroUnits) {
    // Hours are not padded, as in 1:00:03, but minutes and seconds keep two digits even when they
    // lead, so 307 seconds gives 05:07 and 7 gives 07. Whole days are not split off: 49 hours
    // stays 49:00:00.
    const std::pair<std::int64_t, const char*> cases[] = {{23 * 3600 + 5 * 60 + 7, "23:05:07"},
                                                          {3600 + 3, "1:00:03"},
                                                          {5 * 60 + 7, "05:07"},
                                                          {42, "42"},
                                                          {7, "07"},
                                                          {49 * 3600, "49:00:00"}};
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(PanelInteraction::TimerFormat(plat::TimeSpan::fromSeconds(seconds)), text) << seconds;
    }
}

TEST_F(StatusHudTest, AClaimedGiftOpensTheRewardAndCountsDownADay) {
    PanelInteraction* panel = interactionPanel();
    panel->OnGiftClick();
    // The size is asserted before back() is called, because back() on an empty container is
    // undefined.
    ASSERT_EQ(PendingRewards::instance().Rewards.size(), 1u);
    const PendingReward& shown = PendingRewards::instance().Rewards.back();
    ASSERT_EQ(shown.moneys.size(), 1u);
    EXPECT_EQ(shown.moneys[0]->currency, Currency::GOLD);
    EXPECT_EQ(shown.moneys[0]->amount, 400);
    EXPECT_TRUE(shown.items.empty());
    EXPECT_FALSE(panel->GiftButton->interactable());
    EXPECT_FLOAT_EQ(panel->GiftImage->color.a, 0.5f);
    // One second lets the countdown write its first text, one second short of the 24 hours that
    // 1440 minutes make.
    step(1.0f);
    EXPECT_EQ(panel->GiftTimer->text(), "23:59:59");
    EXPECT_EQ(panel->GiftEndTime, kNoon.addMinutes(1440));

    // Stopping the timer unlocks the button and clears the text at once. The further second would
    // expose a countdown still running, since its next beat would write the text again.
    panel->StopGiftTimer();
    EXPECT_TRUE(panel->GiftButton->interactable());
    EXPECT_EQ(panel->GiftTimer->text(), "");
    step(1.0f);
    EXPECT_EQ(panel->GiftTimer->text(), "") << "the countdown stopped";
}

TEST_F(StatusHudTest, ALoadedGiftWhoseTimeHasPassedIsLockedForASecondThenReady) {
    PanelInteraction* panel = interactionPanel();
    // The deadline is already five minutes past, yet the button locks first and is released only
    // at the countdown's next one-second beat. It is therefore still locked at 0.5 s and free at
    // 1.1 s.
    panel->StartGiftTimer(kNoon.addMinutes(-5));
    EXPECT_FALSE(panel->GiftButton->interactable());
    step(0.5f);
    EXPECT_FALSE(panel->GiftButton->interactable());
    step(0.6f);
    EXPECT_TRUE(panel->GiftButton->interactable());
    EXPECT_FLOAT_EQ(panel->GiftImage->color.a, 1);
}

// A gift claimed before the network time came in keeps its day once the time is known.
TEST_F(StatusHudTest, AGiftClaimedBeforeTheNetworkTimeKeepsItsCountdownWhenTheTimeComes) {
    // UTC_TIME plays the part of a clock that has had no answer yet. A deadline reckoned from it
    // would look long past once the real time arrives, and the gift would unlock at once.
    MyNetworkTime::useForTests(NISTDate::UTC_TIME);
    PanelInteraction* panel = interactionPanel();
    panel->OnGiftClick();
    step(1.0f);
    EXPECT_FALSE(panel->GiftButton->interactable());
    MyNetworkTime::useForTests(kNoon);  // the answer comes in
    // Slightly more than one second, so that at least one beat of the countdown sees the new time
    // and moves the deadline.
    step(1.1f);
    EXPECT_FALSE(panel->GiftButton->interactable());
    // A day from the moment the answer was seen, within the countdown's one-second beat.
    EXPECT_NEAR((panel->GiftEndTime - kNoon).totalSeconds(), 86400, 2);
    EXPECT_NE(panel->GiftTimer->text(), "");
}

TEST_F(StatusHudTest, TheTutorialsGiftIsDodoEggsAndMovesTheTutorialOn) {
    PanelInteraction* panel = interactionPanel();
    auto* menu = eng::GameObject::Create("Menu")->AddComponent<SceneOption>();
    // The shop would mark its gold bank (a free video never taken) and suggest an offer.
    auto* shop = eng::GameObject::Create("Shop")->AddComponent<PanelShop>();
    shop->GoldIndicator = eng::GameObject::Create("GoldMark");
    // The mark starts hidden and the offer picture is remembered further down, so that any change
    // made by the two Update calls would be visible.
    shop->GoldIndicator->SetActive(false);
    menu->panelShop = shop;
    auto* tutorial = eng::GameObject::Create("Tutorial")->AddComponent<TutorialController>();
    // The tutorial is made active and put on its gift step before the panel is touched, because
    // the panel's indicators and the gift's contents both depend on that state.
    tutorial->IsActive = true;
    tutorial->SetStep(TutorialController::TutorialSteps::Gift);
    const auto picture = panel->DinoOffer->sprite;
    panel->UpdateIndicator();
    panel->UpdateDinoIndicator();
    EXPECT_FALSE(shop->GoldIndicator->activeSelf()) << "no badge during the gift step";
    EXPECT_EQ(panel->_offerType, SpectialOfferType::None);
    EXPECT_EQ(panel->DinoOffer->sprite, picture);

    // The same click that gave 400 gold outside the tutorial now gives 100 DodoEgg and no money,
    // and moves the step from Gift to Inventory. The daily countdown starts all the same.
    panel->OnGiftClick();
    const PendingReward& shown = PendingRewards::instance().Rewards.back();
    ASSERT_EQ(shown.items.size(), 1u);
    EXPECT_EQ(shown.items[0]->name, "DodoEgg");
    EXPECT_EQ(shown.items[0]->amount, 100);
    EXPECT_TRUE(shown.moneys.empty());
    EXPECT_EQ(tutorial->TutorialStep, TutorialController::TutorialSteps::Inventory);
    EXPECT_EQ(panel->GiftEndTime, kNoon.addMinutes(1440));
}

// ---------------------------------------------------------------------------------------------------
// Offer shortcuts, eggs, swimming buttons

TEST_F(StatusHudTest, TheDinoOfferShowsTheFirstUntamedSpeciesAndLooksAgainFiveMinutesAfterAClick) {
    PanelInteraction* panel = interactionPanel();
    // Two separate sprite objects are enough, since the expectations compare pointers and never
    // look at a picture.
    panel->PterodactylOfferSprite = std::make_shared<eng::Sprite>();
    panel->KentrosaurusOfferSprite = std::make_shared<eng::Sprite>();
    panel->UpdateDinoIndicator();
    EXPECT_EQ(panel->DinoOffer->sprite, panel->PterodactylOfferSprite);

    std::shared_ptr<NPCTemplate> ptero = ParseObjects::instance().npcs()->GetTemplateByName("Pterodactyl");
    ASSERT_TRUE(ptero);
    // Owning the Pterodactyl makes the Kentrosaurus the next species to offer, but the picture
    // does not follow the purchase or the click immediately.
    player().petCollection.BuyPet(ptero, NPCColorEnum::NORMAL);
    panel->OnDinoOfferButtonClick();  // without the menu it opens nothing, and still looks again later
    EXPECT_EQ(panel->DinoOffer->sprite, panel->PterodactylOfferSprite);
    // Five minutes are 300 s: at 299 s the old offer must still stand, and 299 + 1.1 = 300.1 s is
    // just past the new look.
    step(299);
    EXPECT_EQ(panel->DinoOffer->sprite, panel->PterodactylOfferSprite);
    step(1.1f);
    EXPECT_EQ(panel->DinoOffer->sprite, panel->KentrosaurusOfferSprite);
}

TEST_F(StatusHudTest, TheTwentyFirstEggKeepsTheCountAtTwentyAndStillShowsTheNote) {
    PanelInteraction* panel = interactionPanel();
    auto* eggs = eng::GameObject::Create("Eggs")->AddComponent<CollectingController>();
    auto* egg = eng::GameObject::Create("Egg")->AddComponent<UniqueObject>();
    egg->typeId = 100011;
    // The count starts at its maximum, so one more egg must not give 21, while the note still has
    // to appear with 20 of 20.
    eggs->NasatoceratopsEgg.currentCount = 20;
    eggs->CheckCollection(*egg);
    EXPECT_EQ(eggs->NasatoceratopsEgg.currentCount, 20);
    EXPECT_TRUE(panel->Collection->activeSelf());
    EXPECT_EQ(panel->CollectionCurrentText->text(), "20");
    EXPECT_EQ(panel->CollectionMaxText->text(), "20");
    // The note closes by itself within 2.1 s. It has to be gone before the next check, or the
    // second egg's missing note could not be told from the first one's.
    step(2.1f);
    EXPECT_FALSE(panel->Collection->activeSelf());

    egg->typeId = 100012;
    eggs->CheckCollection(*egg);
    EXPECT_FALSE(panel->Collection->activeSelf());
}

TEST_F(StatusHudTest, SwimmingButtonsAndTheSwimAxis) {
    PanelInteraction* panel = interactionPanel();
    eng::GameObject* up = eng::GameObject::Create("Up");
    auto* upImage = up->AddComponent<eng::Image>();
    eng::GameObject* down = eng::GameObject::Create("Down");
    eng::GameObject* jump = eng::GameObject::Create("Jump");
    // The panel switches whole lists of objects: entering water shows the first and hides the
    // second, and reaching the ground does the reverse.
    panel->SwimmingActive = {eng::Ref<eng::GameObject>(up), eng::Ref<eng::GameObject>(down)};
    panel->GroundAvtive = {eng::Ref<eng::GameObject>(jump)};

    panel->OnWaterEnter();
    EXPECT_TRUE(up->activeSelf());
    EXPECT_FALSE(jump->activeSelf());
    // At the surface the up button turns transparent and stops taking touches through its image.
    // Diving must restore both, or the button would be visible but dead, or live but unseen.
    panel->OnWaterSwimming();
    EXPECT_FALSE(upImage->raycastTarget);
    EXPECT_EQ(upImage->color.a, 0);
    panel->UnderWaterSwimming();
    EXPECT_TRUE(upImage->raycastTarget);
    EXPECT_EQ(upImage->color, eng::Color::white());
    panel->OnGroundEnter();
    EXPECT_FALSE(down->activeSelf());
    EXPECT_TRUE(jump->activeSelf());

    const char* axis = PanelInteraction::SWIMMING_AXIS_NAME;
    ASSERT_TRUE(eng::CrossPlatformInputManager::AxisExists(axis));
    panel->BtnMoveDownPointerDown();
    EXPECT_EQ(eng::CrossPlatformInputManager::GetAxis(axis), -1);
    panel->BtnMovePointerUp();
    EXPECT_EQ(eng::CrossPlatformInputManager::GetAxis(axis), 0);
    // The up button is left pressed on purpose, so the return to 0 after the focus loss can only
    // come from OnApplicationFocus.
    panel->BtnMoveUpPointerDown();
    EXPECT_EQ(eng::CrossPlatformInputManager::GetAxis(axis), 1);
    panel->OnApplicationFocus(false);
    EXPECT_EQ(eng::CrossPlatformInputManager::GetAxis(axis), 0) << "a focus loss lets go of the axis";
    // Switching the panel off takes the axis out of the input manager, so code that reads it has
    // to allow for its absence.
    panel->gameObject()->SetActive(false);
    EXPECT_FALSE(eng::CrossPlatformInputManager::AxisExists(axis));
}

TEST_F(StatusHudTest, TheSideMenuFoldsAndItsButtonsOpenMenuTabs) {
    auto* side = find("PanelSliderMenu")->GetComponent<PanelSliderMenu>();
    eng::Transform* buttons = find("PanelSliderMenu/Buttons")->transform();
    step(0.3f);
    side->BtnClick();
    step(0.3f);
    EXPECT_FALSE(side->isShow);
    EXPECT_EQ(side->imgBtn->sprite, side->spriteClose);
    // The folded scale stops at 0.01 and not at 0, and the 0.3 s step is long enough for the fold
    // to finish. A slower animation would need longer steps here.
    EXPECT_NEAR(buttons->localScale().y, 0.01f, 1e-4f) << "folded";
    side->BtnClick();
    step(0.3f);
    EXPECT_NEAR(buttons->localScale().y, 1, 1e-4f);
    EXPECT_EQ(side->imgBtn->sprite, side->spriteOpen);

    side->OpenSettings();  // no menu loaded: nothing opens, nothing breaks
    auto* scene = eng::GameObject::Create("OptionRoot")->AddComponent<SceneOption>();
    eng::GameObject* menuObject = eng::GameObject::Create("PanelOption");
    scene->panelOption = eng::Ref<PanelOption>(menuObject->AddComponent<PanelOption>());
    // The menu is switched off before each of the two buttons is tried, so its being active
    // afterwards is the work of that button alone.
    menuObject->SetActive(false);
    side->OpenMap();
    EXPECT_TRUE(menuObject->activeSelf()) << "the map button opens the menu on its map page";
    menuObject->SetActive(false);
    side->OpenShop();
    EXPECT_TRUE(menuObject->activeSelf());
}

// ---------------------------------------------------------------------------------------------------
// Harm indicators

TEST_F(StatusHudTest, EachHitFlashesAMarkerOfItsKindThatFadesAndIsReused) {
    auto* markers = find("PanelPlayerAttacked")->GetComponent<PanelPlayerAttacked>();
    step(0.1f);  // started: listening
    // Timeline from this hit: the second comes at 0.2 s, the first marker is measured at 0.5 s,
    // and at 2.15 s it is gone while the second, then 1.95 s old, still shows. After another 0.3 s
    // both are free. Changing one step shifts all the later checks.
    WorldEvents::PlayerAttacked(nullptr);
    step(0.2f);
    WorldEvents::PlayerAttacked(nullptr);
    WorldEvents::PetAttacked(nullptr);
    ASSERT_EQ(markers->listPlayerTemplate.size(), 2u);
    ASSERT_EQ(markers->listPetTemplate.size(), 1u);
    EXPECT_FALSE(markers->playerTemplate->gameObject()->activeSelf()) << "the template is never shown";
    for (const auto& m : markers->listPlayerTemplate) {
        const eng::Vector2 at = m->rect()->anchoredPosition();
        // Markers are placed at random, so only the range is checked: from -100 up to but not
        // including 100 on both axes.
        EXPECT_TRUE(at.x >= -100 && at.x < 100 && at.y >= -100 && at.y < 100);
        EXPECT_TRUE(m->gameObject()->activeSelf());
    }
    step(0.3f);
    EXPECT_NEAR(markers->listPlayerTemplate[0]->image()->color.a, 1, 0.15f) << "faded in after 0.5 s";
    step(1.65f);
    EXPECT_FALSE(markers->listPlayerTemplate[0]->gameObject()->activeSelf()) << "gone after about 2 s";
    EXPECT_TRUE(markers->listPlayerTemplate[1]->gameObject()->activeSelf()) << "the second, 0.2 s later";
    step(0.3f);
    WorldEvents::PlayerAttacked(nullptr);
    EXPECT_EQ(markers->listPlayerTemplate.size(), 2u) << "a free marker is reused";
}

TEST_F(StatusHudTest, TheLowHealthTintPeaksAtTheShareOfHealthLost) {
    auto* tint = find("PanelLowHP")->GetComponent<PanelLowHP>();
    // The peak is 1 minus the filled share of health, so 75 of 100 gives 0.25 and 10 gives 0.9.
    // Full health comes last, right after the strongest tint, and so also proves that the tint
    // goes away.
    const std::pair<float, float> cases[] = {{75, 0.25f}, {10, 0.9f}, {100, 0}};
    for (const auto& [hp, peak] : cases) {
        setStat(StatEnum::HP, hp);
        float highest = 0;
        // 80 frames of 1/30 s cover about 2.7 s of the pulse. The highest alpha is sampled frame
        // by frame and can miss the true peak slightly, hence the tolerance of 0.04.
        for (int i = 0; i < 80; ++i) {
            step(1.0f / 30);
            highest = std::max(highest, tint->img->color.a);
        }
        EXPECT_NEAR(highest, peak, 0.04f) << "HP " << hp;
        EXPECT_NEAR(tint->img->color.r, peak, 1e-5f) << "the tint is the share lost";
    }
}

TEST_F(StatusHudTest, TheHintAfterARespawnStaysAwayOnceTurnedOff) {
    auto* hint = find("PanelAfterResurrect")->GetComponent<PanelAfterResurrect>();
    hint->Show();
    ASSERT_TRUE(hint->gameObject()->activeSelf());
    hint->Hide();
    hint->Show();
    EXPECT_TRUE(hint->gameObject()->activeSelf()) << "closed with the toggle off";
    // The choice is stored when the hint is hidden with the toggle on. From then on Show leaves
    // the panel inactive, whereas the earlier Hide with the toggle off did not prevent a new Show.
    hint->toggleNotShow->setIsOn(true);
    hint->Hide();
    EXPECT_EQ(engine().prefs().getInt(PanelAfterResurrect::kNotShowKey), 1);
    hint->Show();
    EXPECT_FALSE(hint->gameObject()->activeSelf());
}

}  // namespace
