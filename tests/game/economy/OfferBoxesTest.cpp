// The offer window's good boxes, the good-info popup, the not-enough-currency prompt and the offer list,
// each from its shipped template.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/core/Balance.h"
#include "game/core/ItemCollection.h"
#include "game/core/ItemTemplate.h"
#include "game/core/Localization.h"
#include "game/core/MyLoad.h"
#include "game/core/ParseObjects.h"
#include "game/economy/GoToShop.h"
#include "game/economy/OfferBox.h"
#include "game/economy/OfferGoodBox.h"
#include "game/economy/OfferScroll.h"
#include "game/economy/PanelOfferBuy.h"
#include "game/economy/OfferChecker.h"
#include "game/core/MyNetworkTime.h"
#include "game/economy/PigInPokeOffer.h"
#include "game/economy/RewardItemInfo.h"
#include "game/economy/TimedOffer.h"
#include "tests/engine/ui/UiBuild.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using namespace Veldrin::Interface::Game::Offer;

// Common ground for the offer widgets: English texts and a 1280 by 720 canvas under which prefabs
// are instantiated. The list fixture further down builds on it.
class OfferBoxesTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        test::HeadlessTest::SetUp();
        // The language is fixed before any widget is made, so texts on screen and texts looked up
        // by the tests come from the same table.
        Localization::instance().SetLanguage("EN", false);
        canvas = uitest::canvas(engine(), "Canvas", 1280, 720);
    }
    // Instantiates a prefab under the canvas and returns the wanted component. The result is null
    // when the prefab cannot be made or lacks that component, so callers assert on it before use.
    template <class T>
    T* made(const char* prefab) {
        eng::GameObject* object = eng::Instantiate(prefab, canvas->transform());
        EXPECT_NE(object, nullptr) << prefab;
        return object ? object->GetComponent<T>() : nullptr;
    }
    // Gives an empty string when the image or its sprite is absent, so a missing icon shows up as
    // a failed comparison and not as a crash.
    static std::string spriteOf(const eng::Ref<eng::Image>& image) {
        return image && image->sprite ? image->sprite->path() : std::string();
    }

    // Set in SetUp and not deleted by the fixture; usable only once SetUp has run.
    eng::GameObject* canvas = nullptr;
};

// Name and currency are separate arguments because a money line may have no name, and the box must
// then go by its currency.
std::shared_ptr<ShopTemplateActionsMoney> money(std::string name, Currency currency, int amount) {
    return std::make_shared<ShopTemplateActionsMoney>(std::move(name), currency, amount);
}
std::shared_ptr<ShopTemplateActionsItems> item(std::string name, int amount) {
    return std::make_shared<ShopTemplateActionsItems>(std::move(name), amount);
}
// Takes no amount; the box is expected to show "x1" for a pet.
std::shared_ptr<ShopTemplateActionsPet> pet(std::string name) {
    auto line = std::make_shared<ShopTemplateActionsPet>();
    line->name = std::move(name);
    return line;
}

TEST_F(OfferBoxesTest, AGoodBoxShowsItsGoodsIconAndAmountAndLeavesOutThePlateOfASimpleReward) {
    // The simple set decides about the plate, and a good belongs to it by kind and name, not by
    // amount: the set holds 10 GOLD as money, yet the good of 500 GOLD still loses its plate. The
    // item called GOLD keeps its plate, as the set has no item of that name.
    TimedOffer offer;
    offer.Name = "Bundle";
    offer.SimpleRewards = std::make_shared<RewardCollection>();
    offer.SimpleRewards->Money.push_back(money("GOLD", Currency::GOLD, 10));
    offer.SimpleRewards->Pet.push_back(pet("Raptor"));
    offer.SimpleRewards->Items.push_back(item("Wood", 1));
    const std::vector<std::shared_ptr<ShopTemplateAction>> goods{
        money("GOLD", Currency::GOLD, 500), money("", Currency::SAPPHIRE, 30), item("Stone", 20), pet("Raptor"),
        pet("Dodo"), item("GOLD", 4)};
    struct Case {
        const char* icon;
        const char* amount;
        bool plate;
    };
    // Entries match the goods above by position, so a good added to one list needs its case at the
    // same place in the other.
    const Case cases[] = {
        {"icon/GOLD", "x500", false},     // a simple money line of the same name
        {"icon/SAPPHIRE", "x30", true},   // a money line is shown by its currency, named or not
        {"icon/Stone", "x20", true},      //
        {"icon/Raptor", "x1", false},     // a pet is always one
        {"icon/Dodo", "x1", true},        //
        {"icon/GOLD", "x4", true},        // an item named like a simple money line is not that line
    };
    auto* box = made<OfferGoodBox>("prefabs/ui/OfferGoodBox");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->gameObject()->activeSelf()) << "the window shows a box when it fills it";
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(i);
        // The same box is refilled for each good, so the plate must come back after being hidden:
        // index 0 hides it and index 1 shows it again.
        box->SetBox(offer, goods, i);
        frames(1);
        EXPECT_TRUE(box->gameObject()->activeSelf());
        EXPECT_EQ(spriteOf(box->GoodImage), cases[i].icon);
        EXPECT_EQ(box->GoodAmount->text(), cases[i].amount);
        EXPECT_EQ(box->AmountBox->activeSelf(), cases[i].plate);
    }

    // Without a simple set every good has its plate; a good past the list changes nothing.
    offer.SimpleRewards.reset();
    // The first good had no plate while the simple set existed, which makes it the one to show the
    // difference now.
    box->SetBox(offer, goods, 0);
    EXPECT_TRUE(box->AmountBox->activeSelf());
    // Six goods have the indices 0 to 5, so 6 is the first one past the end. The box logs it and
    // keeps the "x500" of the call before.
    box->SetBox(offer, goods, 6);
    EXPECT_TRUE(log.contains("no good 6 in the offer \"Bundle\""));
    EXPECT_EQ(box->GoodAmount->text(), "x500");
}

TEST_F(OfferBoxesTest, TheInfoPopupNamesAnItemACreatureOrACurrencyAndNothingElse) {
    auto* popup = made<RewardItemInfo>("prefabs/ui/RewardItemInfo");
    ASSERT_NE(popup, nullptr);
    // Expected titles and icons are taken from the game's own templates, so the test follows
    // changes in the shipped texts and pictures.
    const auto stone = ParseObjects::instance().items()->GetTemplate("Stone");
    const auto dodo = ParseObjects::instance().npcs()->GetTemplateByName("Dodo");
    ASSERT_TRUE(stone && dodo);
    struct Case {
        std::string name;
        std::string title;
        std::string description;
        std::string icon;
    };
    // A missing sprite becomes "(none)", while spriteOf gives an empty string for it. The two
    // never match, so a case whose icon is missing on both sides fails instead of passing.
    auto path = [](const std::shared_ptr<eng::Sprite>& sprite) -> std::string { return sprite ? sprite->path() : "(none)"; };
    // A creature has a title but an empty description. The last case shows that the text "0" is
    // accepted as a currency number and leads to GOLD.
    const Case cases[] = {
        {"Stone", stone->GetNameLocalization(), stone->GetInfoLocalization(), path(stone->GetIcon())},
        {"Dodo", dodo->GetNameLocalization(), "", path(dodo->GetIcon())},
        {"SAPPHIRE", Balance::GetNameLocalization(Currency::SAPPHIRE),
         Balance::GetDescriptionLocalization(Currency::SAPPHIRE), path(MyLoad::GetIcon(Currency::SAPPHIRE))},
        {"0", Balance::GetNameLocalization(Currency::GOLD), Balance::GetDescriptionLocalization(Currency::GOLD),
         path(MyLoad::GetIcon(Currency::GOLD))},  // a currency by its number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Closing the popup first means that each Show has to open it again, and an earlier case
        // cannot leave it visible by chance.
        popup->Hide();
        popup->Show(c.name, 7);
        EXPECT_TRUE(popup->gameObject()->activeSelf());
        EXPECT_EQ(popup->textItemName->text(), c.title);
        EXPECT_EQ(popup->textItemDescr->text(), c.description);
        EXPECT_EQ(popup->textItemCount->text(), "7");
        EXPECT_EQ(spriteOf(popup->imgIcon), c.icon);
    }
    // If the lookup handed back the bare currency name, the comparison above would still hold, as
    // both sides use the same call; this check rules that out.
    EXPECT_NE(Balance::GetNameLocalization(Currency::SAPPHIRE), "SAPPHIRE") << "the sapphire's own name";

    // Anything else is logged and shows nothing; an open popup keeps what it showed.
    for (const char* name : {"Nothing", "", "7", "gold"}) {
        // The refused names mark the limits of the lookup: "7" is a number but no currency, unlike
        // "0", and "gold" differs from the currency's name only in case.
        popup->Hide();
        popup->Show(name, 1);
        EXPECT_FALSE(popup->gameObject()->activeSelf()) << name;
        EXPECT_TRUE(log.contains(std::string(name) + " is not Item, NPC, Currency")) << name;
    }
    // The popup is left open on purpose this time: the unknown name must neither close it nor
    // replace the count of 3 with 9.
    popup->Show("Stone", 3);
    popup->Show("Nothing", 9);
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(popup->textItemCount->text(), "3");
}

TEST_F(OfferBoxesTest, ThePromptSaysWhichCurrencyIsShortAndKeepsItsTextForAnyOther) {
    auto* prompt = made<GoToShop>("prefabs/ui/GoToShop");
    ASSERT_NE(prompt, nullptr);
    EXPECT_FALSE(prompt->gameObject()->activeSelf());
    struct Case {
        Currency currency;
        std::string text;
    };
    // The order matters. REAL has no text of its own and comes straight after GOLD, so it is
    // expected to show the gold text still standing from the case before; moved behind ANCILLARY,
    // it would show the sapphire text.
    const Case cases[] = {{Currency::SAPPHIRE, Localization::GetText("#NotEnoughSapphire")},
                          {Currency::ANCILLARY, Localization::GetText("#NotEnoughSapphire")},
                          {Currency::GOLD, Localization::GetText("#NotEnoughGold")},
                          {Currency::REAL, Localization::GetText("#NotEnoughGold")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.currency));
        // The prompt is closed between cases, so its being active afterwards is the work of
        // PanelShow.
        prompt->PanelHide();
        prompt->PanelShow(c.currency);
        frames(1);
        EXPECT_TRUE(prompt->gameObject()->activeSelf());
        EXPECT_EQ(prompt->_currentCurr, c.currency);
        EXPECT_EQ(prompt->MsgText->text(), c.text);
    }
    // Were the two texts equal, the table above could not tell a wrong choice from a right one.
    EXPECT_NE(Localization::GetText("#NotEnoughGold"), Localization::GetText("#NotEnoughSapphire"));

    // Without an in-game menu the go-to-shop button only closes the prompt.
    prompt->SwitchToShop();
    EXPECT_FALSE(prompt->gameObject()->activeSelf());
}

TEST_F(OfferBoxesTest, TheMysteryPackageTwinklesItsStarsOnRealTimeAndStopsWhenHidden) {
    eng::GameObject* picture = eng::Instantiate("prefabs/ui/PigInPoke", canvas->transform());
    ASSERT_NE(picture, nullptr);
    auto* package = picture->findChild("Stars")->GetComponent<PigInPokeOffer>();
    ASSERT_NE(package, nullptr);
    // The later checks count on six stars: three visible at a time and six seen over the whole
    // run.
    ASSERT_EQ(package->_stars.size(), 6u) << "every image under the stars' object but its own";
    auto shown = [&] {
        int count = 0;
        for (const auto& star : package->_stars) {
            count += star->gameObject()->activeSelf() ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(shown(), 3) << "three stars start at once, two of them after a delay";
    eng::Time::setTimeScale(0);  // a paused game: the stars go on
    // Remembers for each star whether it was visible after at least one frame. The number visible
    // stays at three, so a single look could not show that the turn passes through all six.
    std::vector<bool> everShown(package->_stars.size(), false);
    for (int i = 0; i < 90; ++i) {
        frames(1);
        for (std::size_t s = 0; s < everShown.size(); ++s) {
            everShown[s] = everShown[s] || package->_stars[s]->gameObject()->activeSelf();
        }
    }
    EXPECT_EQ(shown(), 3) << "each star that has faded hands over to the next";
    EXPECT_EQ(std::count(everShown.begin(), everShown.end(), true), 6);
    EXPECT_GT(package->GlowEffect->transform()->localScale().x, 1.0f);

    // Hiding the picture must also undo the animation: no star stays active and the glow returns
    // from its enlarged scale to 1, so the next showing starts clean.
    picture->SetActive(false);
    EXPECT_EQ(shown(), 0);
    EXPECT_FLOAT_EQ(package->GlowEffect->transform()->localScale().x, 1.0f);
    // The time scale is global to the engine, so it is put back for whatever runs afterwards in
    // the same process.
    eng::Time::setTimeScale(1);

    // A picture without stars only pulses.
    eng::GameObject* bare = uitest::imageRect(canvas, "Bare");
    // The object is inactive while the component is added, so the component first becomes active
    // through the call below, as it would inside a shown window. With no stars to find, it must
    // still finish its initialisation.
    bare->SetActive(false);
    auto* empty = bare->AddComponent<PigInPokeOffer>();
    bare->SetActive(true);
    frames(30);
    EXPECT_TRUE(empty->_stars.empty());
    EXPECT_TRUE(empty->_isInit);
}

// The offer window's list, as the window holds it: a scroll view over a content, the list and its
// adapter, and the shipped entry template.
class OfferListTest : public OfferBoxesTest {
protected:
    void SetUp() override {
        OfferBoxesTest::SetUp();
        eng::GameObject* view = uitest::imageRect(canvas, "List", uitest::Placement{{0, 0}, {0, 0}, {0, 0}, {220, 600}, {20, 20}});
        // The view stays inactive while it is put together. Its components then wake with the
        // scroll view, the content and the entry template already assigned; activating it earlier
        // would start them half wired.
        view->SetActive(false);
        auto* scroll = view->AddComponent<eng::ScrollRect>();
        scroll->horizontal = false;
        scroll->movementType = eng::MovementType::Clamped;
        scroll->content = eng::rectOf(uitest::rect(view, "Content"));
        adapter = view->AddComponent<OfferScroll::MyScrollRectAdapter>();
        adapter->scrollRect = scroll;
        list = view->AddComponent<OfferScroll>();
        list->ItemPrefab = "prefabs/ui/OfferBox";
        view->SetActive(true);
    }
    // Builds numbered models of which one is selected. Offer 1 and the selected one count as
    // looked at, so with five offers and 2 selected the new mark belongs on 0, 3 and 4.
    static std::vector<OfferScroll::OfferModel> offers(int count, int selected) {
        std::vector<OfferScroll::OfferModel> models;
        for (int i = 0; i < count; ++i) {
            models.push_back({"GOLD", /*Looked=*/i == 1 || i == selected, "Offer" + std::to_string(i), i == selected, i});
        }
        return models;
    }
    // Finds an entry by the name the list gives it, "[0]" for the first. The result is null as
    // long as no such entry exists, which the first list test uses to see that nothing is shown
    // too early.
    eng::GameObject* entry(int i) { return list->gameObject()->findChild("Content/[" + std::to_string(i) + "]"); }

    OfferScroll* list = nullptr;
    OfferScroll::MyScrollRectAdapter* adapter = nullptr;
};

TEST_F(OfferListTest, FiveOffersWithTheThirdSelectedShowItsFrameAndTheMarksOfThoseNotLookedAt) {
    // Offers handed over before the list has started show once it has.
    list->UpdateOffers(offers(5, 2));
    // After two frames there is no entry yet, and after four more the waiting offers are in place.
    // The models must therefore be kept from the early call, as they are not handed over again.
    frames(2);
    EXPECT_EQ(entry(0), nullptr);
    frames(4);
    ASSERT_EQ(adapter->GetItemsCount(), 5);
    ASSERT_EQ(list->OfferBoxesList.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        eng::GameObject* made = entry(i);
        ASSERT_NE(made, nullptr);
        auto* box = made->GetComponent<OfferBox>();
        EXPECT_EQ(box->Name, "Offer" + std::to_string(i));
        EXPECT_EQ(box->Index, i);
        EXPECT_EQ(box->ContourImage->gameObject()->activeSelf(), i == 2);
        // The mark is tested by the image's enabled flag and the frame by its object's active
        // state, because the box switches the two in different ways.
        EXPECT_EQ(box->NewOfferImage->enabled(), i != 1 && i != 2);
        EXPECT_EQ(spriteOf(box->OfferImage), "icon/GOLD");
        EXPECT_FLOAT_EQ(adapter->GetItemHeight(i), 112);
    }

    // A new list rebinds the entries: the frame follows the selection, not the entry.
    list->UpdateOffers(offers(4, 0));
    frames(1);
    EXPECT_TRUE(entry(0)->GetComponent<OfferBox>()->ContourImage->gameObject()->activeSelf());
    EXPECT_FALSE(entry(2)->GetComponent<OfferBox>()->ContourImage->gameObject()->activeSelf());
    EXPECT_TRUE(!entry(4) || !entry(4)->activeSelf()) << "the fifth entry waits in the pool";
}

TEST_F(OfferListTest, ScrollingToAnOfferShowsTheOneBeforeItAndTheFirstAtTheStart) {
    list->UpdateOffers(offers(12, 0));
    frames(5);
    ASSERT_EQ(adapter->GetItemsCount(), 12);
    // Guards the comparison below: if the entries had no height, the fifth would start at 0 and a
    // list that never scrolled would pass.
    ASSERT_GT(adapter->itemStart(5), 0);
    list->ScrollTo(6);
    frames(1);
    EXPECT_FLOAT_EQ(adapter->scrollOffset(), adapter->itemStart(5));
    // The offer before 0 or -3 does not exist, so the list is held at its start and the offset
    // must not turn negative. It begins at a scrolled position, so the first step proves a real
    // move back.
    for (int first : {0, -3}) {
        list->ScrollTo(first);
        frames(1);
        EXPECT_FLOAT_EQ(adapter->scrollOffset(), 0) << first;
    }
    EXPECT_FALSE(log.contains("error"));
}

// The shipped window's own list over the scheduler's presented offers: one entry per offer once the
// list has started, and a touch on an entry selects that offer, by its name.
class OfferListInWindowTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        // The directory is filled before the base fixture starts, so the content is complete when
        // the engine looks for it. Leaving out offer.xml makes room for the document the test
        // writes itself.
        content_.linkContentWithout("data", "offer.xml");
        HeadlessTest::SetUp();
        MyNetworkTime::useForTests(plat::DateTime(2026, 12, 18, 12, 0, 0, 0, plat::DateTimeKind::Utc));
    }
    std::optional<std::filesystem::path> contentDir() const override { return content_.path(); }
    // One timed offer with a gold price, a single reward line and the given place in the sort
    // order; name and sort are the two things that vary.
    static std::string timed(const std::string& name, int sort) {
        return "<timed name=\"" + name + "\" currency=\"GOLD\" cost=\"10\" sort=\"" + std::to_string(sort) +
               "\"><interface ui=\"Common\" icon=\"GOLD\" text=\"#OfferGoldChest\" awards_ui=\"Base\"/>"
               "<valuable><add_item name=\"Wood\" amount=\"1\"/></valuable><times duration=\"86400\"/></timed>\n";
    }
    test::TempDir content_;
};

TEST_F(OfferListInWindowTest, TouchingAnEntrySelectsItsOfferByName) {
    // Written before the checker is initialised, which then has exactly these three offers to
    // present.
    content_.write("data/offer.xml", "<offer_collections version=\"1\"><auto_offers/><common_date_offer>\n" +
                                         timed("first", 1) + timed("second", 2) + timed("third", 3) +
                                         "</common_date_offer><subscriptions/></offer_collections>");
    eng::GameObject* canvas = uitest::canvas(engine(), "OfferCanvas", 1280, 720);
    eng::GameObject* made = eng::Instantiate("prefabs/ui/OfferWindow", canvas->transform());
    ASSERT_NE(made, nullptr);
    auto* window = made->GetComponent<PanelOfferBuy>();
    auto* checker = eng::GameObject::Create("Checker")->AddComponent<OfferChecker>();
    // The window is attached before Init, so the checker already knows it when the offers are
    // presented.
    checker->OfferPanel = window;
    checker->Init();
    ASSERT_EQ(checker->PresentedOffers.count(), 3);
    window->Show("first");
    // Gives the list time to start and the window time to fill it; the entries are created over
    // several frames, not at once.
    step(1.2f);
    OfferScroll* list = window->OffersScroll.get();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->OfferBoxesList.size(), 3u) << "the list started and the window filled it";
    OfferBox* second = nullptr;
    for (OfferBox* box : list->OfferBoxesList) {
        // Exactly the offer named in Show may be selected at this point, so the later change to
        // "second" can only come from the touch.
        EXPECT_EQ(box->Selected.value(), box->Name == "first") << box->Name;
        second = box->Name == "second" ? box : second;
    }
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->_clickTrigger, nullptr);
    // Fires the entry's click handler directly, without a pointer position, so the test does not
    // depend on where the entry lies on the screen.
    second->_clickTrigger->onClick.Invoke();
    frames(1);
    ASSERT_NE(checker->SelectedOffer.value(), nullptr);
    EXPECT_EQ(checker->SelectedOffer.value()->Name, "second");
}

}  // namespace
