// The quest window's detail panel and its action list, built from the shipped prefab.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/core/Balance.h"
#include "game/quests/AtomicGet.h"
#include "game/quests/ButtonAction.h"
#include "game/quests/ChestGlow.h"
#include "game/quests/ConditionBox.h"
#include "game/quests/QuestConditionsScroll.h"
#include "tests/game/quests/QuestEngineFixture.h"

namespace {

using namespace Veldrin::Incendent;
using State = CheckConditionVisualState;

// Puts the panel on a canvas of its own, wires it to the fixture's checker, window and timers, and
// checks what it shows for quests made by the test. A test makes a quest with inList, logs
// progress for its actions, calls Show and then reads the panel's parts, the list's models or its
// live cells. After a Show a few frames pass before a cell is read. Logged amounts add up over a
// whole test, so later steps count on earlier ones unless the log is cleared.
class QuestInfoPanelTest : public test::QuestEngineTest {
protected:
    // The links are made in the constructor, which gtest runs before SetUp, so they are in place
    // when the prefab is loaded.
    QuestInfoPanelTest() {
        // The panel's prefab and pictures beside the test's own design data.
        for (const char* folder : {"prefabs", "ui", "icon"}) {
            std::filesystem::create_directory_symlink(eng::Resources::contentRoot() / folder,
                                                      *contentDir() / folder);
        }
    }

    void SetUp() override {
        test::QuestEngineTest::SetUp();
        // A fixed screen size keeps the layout, and with it the positions that the entrance test
        // compares, the same on each machine.
        engine().device().setScreenSize(1280, 720);
        eng::GameObject* canvas = eng::GameObject::Create("Canvas");
        canvas->AddComponent<eng::RectTransform>();
        canvas->AddComponent<eng::Canvas>();
        eng::GameObject* made = eng::Instantiate("prefabs/ui/QuestInfoPanel", canvas->transform());
        ASSERT_NE(made, nullptr);
        panel = made->GetComponent<QuestInfoPanel>();
        ASSERT_NE(panel, nullptr);
        // The panel is given the checker and the checker the panel, so the prefab must be
        // instantiated before either Init can be called.
        panel->Init(checker, window, timers);
        checker->Init(atomic, nullptr, panel, timers, shop, window);
        frames(1);
    }

    // A quest of the slot's list, with a card and one completion condition of these actions.
    std::shared_ptr<Incendent> inList(IncendentSlotList& slot, const std::string& name,
                                      std::vector<std::shared_ptr<Action>> actions) {
        auto made = quest(name);
        made->Quest->Properties.emplace();
        made->Quest->Properties->Icon = "Fiber";
        made->Quest->Properties->Description = "Plain description";
        made->Completes.push_back(condition(std::move(actions)));
        // A minute in the past, so the quest's start time has already been reached.
        made->Properties->StartTime = kNow.addSeconds(-60);
        // Added last, so the list does not hold a quest without its card or condition. The caller
        // gets the same object and can still change it.
        slot.Add(made);
        return made;
    }
    // Done through its Check flag alone: nothing is logged for it, so a test can have a finished
    // action without touching the log.
    static std::shared_ptr<Action> checked() {
        auto made = gets("Stone", 1);
        made->Check = true;
        return made;
    }
    // Needs 5 of the item. With the constant switch, Cost is the whole price of the skip, however
    // many units are missing; with formula it is the price of one missing unit.
    static std::shared_ptr<Action> priced(Currency currency, float cost, const std::string& item = "Wood") {
        auto made = gets(item, 5);
        made->CurrencySkip = currency;
        made->Cost = cost;
        made->Switch = SkipSwitch::constant;
        return made;
    }
    // The limit runs from this call on, because the timer is added here; countSeconds afterwards
    // uses it up.
    void limit(Incendent& q, float seconds) {
        q.Properties->Timer.emplace();
        q.Properties->Timer->Timer = seconds;
        q.Properties->Timer->TimerGuid = timers->AddTimer();
    }

    std::string text(const eng::Ref<eng::Text>& t) const { return t ? t->text() : "<none>"; }
    static bool shown(const eng::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    static bool shown(const eng::Ref<eng::GameObject>& o) { return o && o->activeInHierarchy(); }
    // The button's parent is the area that gives way to the countdown. activeSelf is asked, so the
    // answer does not depend on whether the panel itself is shown.
    bool claimAreaShown() const {
        return panel->ClaimButton->transform()->parent()->gameObject()->activeSelf();
    }
    const std::vector<QuestConditionsScroll::ConditionModel>& models() const {
        return panel->ConditonScroll->adapterParams.data;
    }
    // The live cell bound to the model at `index`.
    ConditionBox* cell(int index) const {
        // Rows are matched by itemIndex and not by their place among the holders, which need not
        // follow the order of the data. A row that is not laid out gives null.
        for (const auto& holder : panel->ConditonScroll->_Adapter->visibleHolders()) {
            if (holder->itemIndex == index) {
                return holder->root->GetComponent<ConditionBox>();
            }
        }
        return nullptr;
    }
    // Runs the click handlers directly, even on a button that is hidden or not interactable, so a
    // test can see whether the handler itself refuses.
    void click(eng::Button& button) { button.onClick.Invoke(); }

    QuestInfoPanel* panel = nullptr;
    test::QuestEvents events;
};

// Countdown and claim area take turns: one shows exactly when the other does not. Full progress is
// not enough for a live claim button; the quest must also stand in the completed list and be
// unclaimed.
TEST_F(QuestInfoPanelTest, ProgressShowsTheClaimOnlyForADoneUnclaimedQuestAndTheCountdownWhileTimeRuns) {
    struct Case {
        const char* name;
        bool completedList;
        bool claimed;
        float logged;     // of 100 wood
        float timeLimit;  // 0: none
        float played;     // seconds of the limit gone
        const char* percent;
        bool countdown;
        bool activeClaim;
    };
    const Case cases[] = {
        {"Done and unclaimed", true, false, 100, 0, 0, "100%", false, true},
        {"Done but already paid", true, true, 100, 0, 0, "100%", false, false},
        {"All there, not yet completed", false, false, 100, 0, 0, "100%", false, false},
        {"Nearly there with time left", false, false, 99, 600, 10, "99%", true, false},
        {"Time is up", false, false, 40, 600, 700, "40%", false, false},
        {"Half way, no limit", false, false, 50, 0, 0, "50%", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logged<Veldrin::Incendent::AtomicGet>("Wood", c.logged);
        auto q = inList(c.completedList ? completed() : started(), c.name, {gets("Wood", 100)});
        q->Quest->Claimed = c.claimed;
        if (c.timeLimit > 0) {
            limit(*q, c.timeLimit);
            // The time passes after the timer was made: 10 of 600 seconds leave 590 and a
            // countdown, while 700 go past the limit, so the claim area returns though the quest
            // is only at 40%.
            countSeconds(c.played);
        }
        panel->Show(q);
        EXPECT_EQ(text(panel->ProgressPercent), c.percent);
        EXPECT_EQ(shown(panel->TimerBack), c.countdown);
        EXPECT_EQ(claimAreaShown(), !c.countdown);
        EXPECT_EQ(panel->ClaimButton->interactable(), c.activeClaim);
        EXPECT_EQ(shown(panel->ActiveClaimText), c.activeClaim && !c.countdown);
        EXPECT_EQ(panel->Glow->_isGlow, c.activeClaim);
        if (c.countdown) {
            // The expected text comes from the checker's own formatting, so the test does not
            // depend on how a time is written.
            EXPECT_EQ(text(panel->TimerText), checker->ParseTimer(*q));
        }
        panel->Hide();
        // Without this the wood of earlier cases would add up, and the last case's 50 of 100 would
        // read as full.
        slotLog().clear();
    }
}

TEST_F(QuestInfoPanelTest, TheGlowStartsOnceAndTheTickerFollowsProgressOnlyWhileShown) {
    EXPECT_TRUE(panel->Glow->Stars.empty()) << "the shipped panel glows without stars";
    // Stars of the test's own, to see them hand over.
    for (int i = 0; i < 3; ++i) {
        eng::GameObject* star = eng::GameObject::Create("Star" + std::to_string(i));
        star->transform()->SetParent(panel->Glow->transform(), false);
        star->AddComponent<eng::RectTransform>();
        auto* image = star->AddComponent<eng::Image>();
        // Stars start transparent and inactive, so one found active later was switched on by the
        // glow.
        image->color = eng::Color(1, 1, 1, 0);
        star->SetActive(false);
        panel->Glow->Stars.emplace_back(image);
    }
    auto done = inList(completed(), "Done", {checked()});
    panel->Show(done);
    ASSERT_TRUE(panel->Glow->_isGlow);
    const int star = panel->Glow->_currentStar;
    // No time passes between the two readings of _currentStar, so a different number could only
    // come from a restart.
    panel->UpdatePercentage();
    panel->Show(done);
    EXPECT_EQ(panel->Glow->_currentStar, star) << "a later refresh does not start the stars again";
    step(2.5f);
    EXPECT_TRUE(panel->Glow->_isGlow);
    // Counts the stars that are active at the same moment; two or more mean that the next one sets
    // off before the last has finished.
    int flying = 0;
    for (const auto& s : panel->Glow->Stars) {
        flying += s->gameObject()->activeSelf() ? 1 : 0;
    }
    EXPECT_GE(flying, 2) << "each star hands over to the next";
    EXPECT_TRUE(panel->Glow->GlowEffect->gameObject()->activeSelf());

    auto open = inList(started(), "Open", {gets("Wood", 4)});
    // Showing an unfinished quest has to undo what the glow switched on, including the stars still
    // in flight.
    panel->Show(open);
    EXPECT_FALSE(panel->Glow->_isGlow);
    EXPECT_FALSE(panel->Glow->GlowEffect->gameObject()->activeSelf());
    for (const auto& s : panel->Glow->Stars) {
        EXPECT_FALSE(s->gameObject()->activeSelf());
    }
    EXPECT_EQ(text(panel->ProgressPercent), "0%");
    frames(6);
    ConditionBox* row = cell(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->ConditionCountText->text(), "0/4");
    logged<Veldrin::Incendent::AtomicGet>("Wood", 1);
    // The panel is not called here: one of four wood is logged and a little over a second goes by,
    // so 25% and 1/4 can come from the ticker alone.
    step(1.1f);
    EXPECT_EQ(text(panel->ProgressPercent), "25%") << "the ticker refreshes every second";
    EXPECT_EQ(cell(0), row) << "the row is refreshed where it stands";
    EXPECT_EQ(row->ConditionCountText->text(), "1/4") << "and so do the actions' counts";

    // Hidden by its window directly, as the HUD does: the ticker goes all the same.
    panel->gameObject()->SetActive(false);
    logged<Veldrin::Incendent::AtomicGet>("Wood", 1);
    step(2);
    // Two of four are logged by now, so a ticker still running would have written 50%. The next
    // Show reads the log afresh and does so.
    EXPECT_EQ(text(panel->ProgressPercent), "25%");
    panel->Show(open);
    EXPECT_EQ(text(panel->ProgressPercent), "50%");
    panel->Hide();
    logged<Veldrin::Incendent::AtomicGet>("Wood", 1);
    step(2);
    // Three of four would be 75%; the old number shows that Hide stops the ticker too.
    EXPECT_EQ(text(panel->ProgressPercent), "50%");

    // A chest without stars glows all the same.
    panel->Glow->Stars.clear();
    panel->Show(done);
    step(1);
    EXPECT_TRUE(panel->Glow->_isGlow);
    EXPECT_TRUE(panel->Glow->GlowEffect->gameObject()->activeSelf());
}

TEST_F(QuestInfoPanelTest, OneClickClaimsOnceHoweverOftenThePanelWasShown) {
    auto open = inList(started(), "Open", {gets("Wood", 4)});
    panel->Show(open);
    // The button is not interactable for a running quest, but click goes past that, so the refusal
    // has to come from the claim handler.
    click(*panel->ClaimButton);
    EXPECT_EQ(events.claims, 0) << "a running quest is not paid";
    EXPECT_TRUE(panel->gameObject()->activeSelf());

    auto done = inList(completed(), "Done", {checked()});
    done->Aftermaths.emplace().emplace_back().Money.emplace_back("GOLD", Currency::GOLD, 30);
    window->gameObject()->SetActive(true);
    // If each Show added one more click handler, the single click below would claim three times.
    for (int i = 0; i < 3; ++i) {
        panel->Show(done);
    }
    // Starting from zero makes the balance count the payments: 30 is one reward, 60 would be two.
    Balance::golds(0);
    click(*panel->ClaimButton);
    EXPECT_EQ(events.claims, 1);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(window->gameObject()->activeSelf()) << "the window closes for the reward panel";
    ASSERT_EQ(PendingRewards::instance().Rewards.size(), 1u);
    // The claim leaves its reward in the pending queue, so the test takes the head itself before
    // it reads the balance.
    PendingRewards::instance().ClaimHead();
    EXPECT_EQ(Balance::golds(), 30);

    // Tried once on the hidden panel and once after it is shown again: the quest's own claimed
    // state has to stop both clicks.
    click(*panel->ClaimButton);
    panel->Show(done);
    click(*panel->ClaimButton);
    EXPECT_EQ(events.claims, 1) << "a claimed quest pays nothing more";
    EXPECT_FALSE(panel->ClaimButton->interactable());
}

TEST_F(QuestInfoPanelTest, RewardSlotsShowItemsThenMoneyThenPetsAndAtMostSix) {
    struct Case {
        const char* name;
        int extraItems;
        std::vector<std::pair<std::string, std::string>> slots;  // icon, amount; empty name: hidden
    };
    const Case cases[] = {
        {"Mixed",
         0,
         {{"icon/Fiber", "5"},
          {"icon/Stone", "3"},
          {"icon/GOLD", "20"},
          {"icon/Dodo", "1"},
          {"", ""},
          {"", ""}}},
        {"Eight lines",
         4,
         {{"icon/Fiber", "5"},
          {"icon/Stone", "3"},
          {"icon/Wood", "1"},
          {"icon/Wood", "2"},
          {"icon/Wood", "3"},
          {"icon/Wood", "4"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto q = inList(started(), c.name, {gets("Wood", 4)});
        q->Aftermaths.emplace();
        Aftermath& first = q->Aftermaths->emplace_back();
        // Pet, money and items are added in the reverse of the order expected, and the items are
        // split between two aftermaths. The slots are right only if each kind is gathered over all
        // aftermaths first: Fiber and Stone, then GOLD, then Dodo.
        first.Pet.emplace_back("Dodo", NPCColorEnum::NORMAL);
        first.Money.emplace_back("GOLD", Currency::GOLD, 20);
        first.Items.emplace_back("Fiber", 5);
        Aftermath& second = q->Aftermaths->emplace_back();
        second.Items.emplace_back("Stone", 3);
        // With 4 extra lines there are six items, which fill the six slots, so GOLD and Dodo drop
        // out. The amounts 1 to 4 tell the wood slots apart and show that equal items are not
        // merged.
        for (int i = 1; i <= c.extraItems; ++i) {
            second.Items.emplace_back("Wood", i);
        }
        panel->Show(q);
        for (std::size_t i = 0; i < c.slots.size(); ++i) {
            SCOPED_TRACE(i);
            eng::Image* icon = panel->RewardImages[i].get();
            // The frame is the icon's parent. An empty slot switches its icon off and makes the
            // frame transparent with alpha 0.
            const auto* frame = icon->transform()->parent()->gameObject()->GetComponent<eng::Image>();
            const bool filled = !c.slots[i].first.empty();
            EXPECT_EQ(icon->gameObject()->activeSelf(), filled);
            EXPECT_FLOAT_EQ(frame->color.a, filled ? 1.0f : 0.0f);
            EXPECT_EQ(text(panel->RewardCountText[i]), c.slots[i].second);
            if (filled) {
                ASSERT_TRUE(icon->sprite);
                EXPECT_EQ(icon->sprite->path(), c.slots[i].first);
            }
        }
        panel->Hide();
    }
}

TEST_F(QuestInfoPanelTest, TheDescriptionNamesTheFirstCompletionConditionsEntitiesOnly) {
    auto both = gets("Fiber", 2);
    // A second entity in the same action: each &what& in the text must then be replaced by the
    // words for both.
    both->Whats->push_back(std::make_shared<ActionEntityWhatItem>("Stone"));
    auto q = inList(started(), "Placed", {both});
    q->Completes.push_back(condition({gets("Crystal", 1)}));
    q->Quest->Properties->Description = "Bring &what& and &what& home";
    std::string whats, froms, withs;
    // The expected words come from the checker itself, so the test does not depend on how names
    // are translated or joined.
    IncendentChecker::CheckSinglePlacer(*both, whats, froms, withs);
    ASSERT_FALSE(whats.empty());
    std::string crystal, unused1, unused2;
    IncendentChecker::CheckSinglePlacer(*q->Completes[1].Actions[0], crystal, unused1, unused2);

    panel->Show(q);
    const std::string shown = text(panel->QuestDescriptionText);
    EXPECT_EQ(shown, "Bring " + whats + " and " + whats + " home");
    EXPECT_EQ(shown.find(crystal), std::string::npos);

    // This quest has no completion condition to take names from, so its placers stay in the text.
    auto bare = quest("Bare");
    bare->Quest->Properties.emplace();
    bare->Quest->Properties->Description = "Keep &what& as written";
    started().Add(bare);
    panel->Show(bare);
    EXPECT_EQ(text(panel->QuestDescriptionText), "Keep &what& as written");
}

TEST_F(QuestInfoPanelTest, ActionModelsOfferSkipsOnlyForUncheckedChargeableActionsOfRunningQuests) {
    logged<Veldrin::Incendent::AtomicGet>("Wood", 3);
    auto button = std::make_shared<ButtonAction>();
    // This action has a gold price as well, yet None is expected for it: a button action offers no
    // skip. The ADS action below gets none either, while gold and sapphire do.
    button->CurrencySkip = Currency::GOLD;
    button->Cost = 5;
    // A fractional need keeps its fraction in the count: 0/2.5.
    auto half = gets("Clay", 2.5f);
    auto done = checked();
    done->CurrencySkip = Currency::SAPPHIRE;
    // Priced by the units still missing: 3 of 5 crystals at 2.5 each.
    logged<Veldrin::Incendent::AtomicGet>("Crystal", 2);
    auto perUnit = priced(Currency::SAPPHIRE, 2.5f, "Crystal");
    // With formula the skip costs 2.5 for each of the 5 - 2 = 3 crystals missing, 7.5 in all.
    perUnit->Switch = SkipSwitch::formula;
    // The done action goes in first, so finding it last shows that it was moved; the others keep
    // their order.
    auto q = inList(started(), "Mixed",
                    {done, priced(Currency::GOLD, 12.9f), half, button, priced(Currency::ADS, 4), perUnit});
    panel->Show(q);
    frames(6);
    ASSERT_EQ(models().size(), 6u);
    // Prices are cut to whole numbers and not rounded: 12.9 becomes 12 and 7.5 becomes 7.
    struct Want {
        State state;
        int cost;
        const char* count;
    };
    // The checked action reads as done whatever its logged count (a skip checks it without one).
    const Want wants[] = {{State::Cost, 12, "3/5"}, {State::None, 0, "0/2.5"}, {State::None, 0, "0/1"},
                          {State::None, 0, "3/5"},  {State::Cost, 7, "2/5"},   {State::Check, 0, "1/1"}};
    for (std::size_t i = 0; i < models().size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(models()[i].Index, static_cast<int>(i));
        EXPECT_EQ(models()[i].CheckState, wants[i].state);
        EXPECT_EQ(models()[i].Cost, wants[i].cost);
        EXPECT_EQ(models()[i].ConditionCount, wants[i].count);
    }
    EXPECT_EQ(models()[0].ImagePath, "Wood") << "the first what-entity names the icon";
    EXPECT_EQ(models().back().Action, done) << "the checked action last";
    ConditionBox* first = cell(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ConditionCountText->text(), "3/5");
    EXPECT_EQ(first->CheckCostText->text(), "12");

    // A count past what is needed stops at it.
    auto over = inList(started(), "Over", {gets("Wood", 2)});
    panel->Show(over);
    frames(6);
    ASSERT_EQ(models().size(), 1u);
    // Three wood are logged against a need of 2, so without the limit this would read 3/2.
    EXPECT_EQ(models()[0].ConditionCount, "2/2");
    panel->Show(q);
    frames(6);

    // A completed quest's actions cannot be skipped any more.
    started().Remove(q);
    completed().Add(q);
    // Only the list is refreshed, without a new Show, so the offers must follow the slot list the
    // quest stands in now.
    panel->UpdateConditionScroll();
    for (const auto& m : models()) {
        EXPECT_NE(m.CheckState, State::Cost);
    }
}

TEST_F(QuestInfoPanelTest, OneTouchOnTheSkipButtonPaysOnceAfterAnyRebinding) {
    auto skip = priced(Currency::SAPPHIRE, 10);
    auto q = inList(started(), "Skip", {skip, priced(Currency::GOLD, 3, "Stone")});
    Balance::Set(Currency::SAPPHIRE, 100);
    panel->Show(q);
    frames(6);
    // Each refresh binds the same cells again. If a binding left its click handler behind, the one
    // click below could pay 10 more than once and end below 90.
    for (int i = 0; i < 4; ++i) {
        panel->UpdateConditionScroll();
        frames(1);
    }
    ConditionBox* box = cell(0);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->Action, skip);
    click(*box->SkipButton);
    EXPECT_FLOAT_EQ(Balance::Get(Currency::SAPPHIRE), 90);
    EXPECT_TRUE(skip->Check);
    // The rebuilt list puts the done action last and shows its mark.
    ASSERT_EQ(models().back().Action, skip);
    // Of the two actions the skipped one now stands at index 1, and the Stone action has moved up
    // to 0.
    ConditionBox* doneCell = cell(1);
    ASSERT_NE(doneCell, nullptr);
    EXPECT_TRUE(shown(doneCell->CheckImage.get()));
    EXPECT_FALSE(shown(doneCell->SkipButton.get()));
    click(*doneCell->SkipButton);
    // The checked action is tried through its hidden button and through SkipAction itself. Either
    // one paying again would bring the balance down to 80.
    panel->SkipAction(*skip);
    EXPECT_FLOAT_EQ(Balance::Get(Currency::SAPPHIRE), 90) << "paid once";
}

TEST_F(QuestInfoPanelTest, ACellsCurrencyIconFollowsEveryRebinding) {
    auto q = inList(started(), "Icons", {priced(Currency::GOLD, 3)});
    panel->Show(q);
    frames(6);
    QuestConditionsScroll& list = *panel->ConditonScroll;
    // Models made by hand go straight into the list, so the cell's binding is tested apart from
    // the rules that choose a state.
    auto model = [](State state, Currency currency) {
        QuestConditionsScroll::ConditionModel m;
        m.CheckState = state;
        m.Currency = currency;
        m.Cost = 7;
        m.MainText = "Skip me";
        return m;
    };
    struct Case {
        State state;
        Currency currency;
        bool skip;
        bool mark;
        const char* icon;  // null: hidden
    };
    // The order of the rows matters, since one cell goes through them all: sapphire follows gold
    // and then ADS, which has no icon, so a picture left from the row before or an icon left
    // hidden would be caught.
    const Case cases[] = {
        {State::Cost, Currency::GOLD, true, false, "icon/coin_little"},
        {State::Cost, Currency::SAPPHIRE, true, false, "icon/SAPPHIRE_little"},
        {State::Cost, Currency::ADS, true, false, nullptr},
        {State::Cost, Currency::SAPPHIRE, true, false, "icon/SAPPHIRE_little"},
        {State::Check, Currency::GOLD, false, true, nullptr},
        {State::None, Currency::GOLD, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.currency) * 10 + static_cast<int>(c.state));
        list.UpdateQuests({model(c.state, c.currency)});
        ConditionBox* box = cell(0);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(shown(box->SkipButton.get()), c.skip);
        EXPECT_EQ(shown(box->CheckImage.get()), c.mark);
        EXPECT_EQ(box->ConditionText->text(), "Skip me") << "a text without placers as it is";
        if (c.skip) {
            EXPECT_EQ(box->CheckCostText->text(), "7");
            EXPECT_EQ(shown(box->CurrencyImage.get()), c.icon != nullptr);
        }
        if (c.icon) {
            ASSERT_TRUE(box->CurrencyImage->sprite);
            EXPECT_EQ(box->CurrencyImage->sprite->path(), c.icon);
        }
    }
}

}  // namespace

namespace {

TEST_F(QuestInfoPanelTest, TheEntranceSlidesInAndLeavesEveryPartWhereTheLayoutPutsIt) {
    auto q = inList(started(), "Slide", {gets("Wood", 4)});
    eng::RectTransform* parts[] = {eng::rectOf(panel->gameObject()), panel->RewardContainer.get(),
                                   panel->GrayBack.get(), panel->RewardCaptionImage.get(),
                                   eng::rectOf(panel->ConditonScroll->gameObject())};
    // The panel is switched on without Show and laid out at once, so home holds the resting
    // positions, untouched by the slide.
    panel->gameObject()->SetActive(true);
    eng::UISystem::instance().layoutIfDirty();
    std::vector<eng::Vector2> home;
    for (eng::RectTransform* part : parts) {
        ASSERT_NE(part, nullptr);
        home.push_back(part->position());
    }
    eng::Transform* captionParent = panel->RewardCaptionImage->transform()->parent();
    // Off again, so that the first Show starts from a hidden panel like the second.
    panel->gameObject()->SetActive(false);

    // A second round is needed because an offset left over from the first slide, or from the Hide
    // after it, would show only in where the next one ends.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        panel->Show(q);
        step(0.3f);
        EXPECT_GT(parts[0]->position().x, home[0].x + 1) << "still sliding in";
        // 1.5 seconds after Show the slide must be over, with each part within half a unit of
        // where it was measured.
        step(1.2f);
        for (std::size_t i = 0; i < home.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(parts[i]->position().x, home[i].x, 0.5f);
            EXPECT_NEAR(parts[i]->position().y, home[i].y, 0.5f);
        }
        // The caption must hang under the same parent after the slide as before it, or later
        // layouts would place it by another one.
        EXPECT_EQ(panel->RewardCaptionImage->transform()->parent(), captionParent);
        panel->Hide();
    }
}

}  // namespace

namespace {

TEST_F(QuestInfoPanelTest, AQuestMissingItsPictureRewardOrTextsShowsWhatItCanAndNamesItself) {
    auto broken = inList(started(), "Broken", {gets("Wood", 4)});
    // Icon, reward picture and name text are all missing at once. Each gap has its own log line
    // with the quest's name, and the panel still fills in the amount and the progress.
    broken->Quest->Properties->Icon = "NoSuchPicture";
    broken->Aftermaths.emplace().emplace_back().Items.emplace_back("NoSuchItem", 2);
    panel->Show(broken);
    EXPECT_EQ(text(panel->QuestCaptionText), "Broken") << "the key itself";
    EXPECT_EQ(text(panel->RewardCountText[0]), "2");
    EXPECT_EQ(text(panel->ProgressPercent), "0%");
    EXPECT_TRUE(log.contains("quest \"Broken\" has no picture icon/NoSuchPicture"));
    EXPECT_TRUE(log.contains("quest \"Broken\" has a reward without picture icon/NoSuchItem"));
    EXPECT_TRUE(log.contains("quest \"Broken\" has no name text"));

    // Only the name is set, so card, conditions and rewards are all absent. Show has to get past
    // each of them and still leave the panel open, with an empty action list.
    auto cardless = std::make_shared<Incendent>();
    cardless->Name = "Cardless";
    started().Add(cardless);
    panel->Show(cardless);
    frames(6);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(models().empty());
    EXPECT_TRUE(log.contains("quest \"Cardless\" has no icon"));
    EXPECT_TRUE(log.contains("quest \"Cardless\" has no description"));
}

}  // namespace
