// The repeat and extra-time popups over the real quest engine, and the light beside a quest's timer.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/Balance.h"
#include "game/player/MyPlayer.h"
#include "game/quests/AddTimePanel.h"
#include "game/quests/RepeatPanel.h"
#include "game/quests/TimerAlarm.h"
#include "tests/engine/ui/UiBuild.h"
#include "tests/game/quests/QuestEngineFixture.h"

namespace {

using namespace Veldrin::Incendent;

// Each entry is a separate object, so a test that compares shared pointers can tell one sprite
// from another by identity alone.
std::vector<std::shared_ptr<eng::Sprite>> sprites(int count) {
    std::vector<std::shared_ptr<eng::Sprite>> made;
    for (int i = 0; i < count; ++i) {
        made.push_back(std::make_shared<eng::Sprite>());
    }
    return made;
}

// Both popups sit on one canvas and share the checker of the base fixture. The helpers bring a
// quest to the point where its popup makes sense: completed and claimed with no run left, or
// started with its limit used up. A test then calls Show, presses a popup method, and reads the
// result from the balances, the quest lists and the count of commits.
class QuestPopupsTest : public test::QuestEngineTest {
protected:
    // The base set-up comes first because the canvas needs engine() and build() hands the checker
    // to Init.
    void SetUp() override {
        QuestEngineTest::SetUp();
        MyPlayer::NewGame();
        eng::GameObject* canvas = uitest::canvas(engine(), "Popups");
        repeat = build<RepeatPanel>(canvas, "RepeatPanel");
        addTime = build<AddTimePanel>(canvas, "AddTimePanel");
    }

    // A popup as the content builds it: a price text and a currency icon, gold and sapphire sprites.
    template <class Popup>
    Popup* build(eng::GameObject* canvas, const std::string& name) {
        eng::GameObject* root = uitest::rect(canvas, name);
        auto* popup = root->AddComponent<Popup>();
        popup->RepeatCostText = uitest::rect(root, "Cost")->AddComponent<eng::Text>();
        popup->CurrencyImage = uitest::imageRect(root, "Icon")->template GetComponent<eng::Image>();
        popup->CurrencySprites = currencies;
        popup->Init(checker);
        // Starts hidden, so the first active check after Show can pass only if Show itself
        // switches the popup on.
        root->SetActive(false);
        return popup;
    }

    // A completed, claimed quest that sells one more run, and a started one whose 10 s are up and
    // that sells extra time.
    std::shared_ptr<Incendent> claimedRepeatable(std::optional<float> cost, Currency currency) {
        auto more = quest("More");
        IncendentRepeatProperties& rules = more->Properties->Repeats.emplace();
        // No run is left, so the quest can start again only through a bought repeat.
        rules.Repeats = 0;
        rules.Cost = cost;
        rules.Ratio = 1;
        rules.Currency = currency;
        // Nothing here logs 1000 Wood, so a bought run stays in the started list where the test
        // looks for it.
        more->Completes.push_back(condition({gets("Wood", 1000)}));
        list("First").Incindents = {more};
        publish();
        // The record is fetched again after publish(), so the claimed flag lands on the very
        // record that goes into the completed list and on to the popup.
        std::shared_ptr<Incendent> record = def("More");
        record->Quest->Claimed = true;
        completed().Add(record);
        return record;
    }
    std::shared_ptr<Incendent> timeUp(std::optional<float> cost, Currency currency) {
        auto hunt = quest("Hunt");
        IncendentTimerProperties& limit = hunt->Properties->Timer.emplace();
        // The limit is 10 s and one purchase is worth 60 s. The two differ so that a test can tell
        // extra time from a restarted limit.
        limit.Timer = 10;
        limit.Cost = cost;
        limit.Ratio = 1;
        limit.Count = 60;
        limit.Currency = currency;
        hunt->Completes.push_back(condition({gets("Wood", 1000)}));
        list("First").Incindents = {hunt};
        publish();
        std::shared_ptr<Incendent> record = def("Hunt");
        // The quest has to start before the seconds are counted: 11 s then pass on a limit of 10,
        // which puts it one second over.
        checker->StartIncendent(record);
        countSeconds(11);
        return record;
    }

    // The abbreviated template accepts either popup class, as both name these fields alike.
    std::string costText(const auto* popup) { return popup->RepeatCostText->text(); }
    bool iconShown(const auto* popup) { return popup->CurrencyImage->gameObject()->activeSelf(); }

    // Index 0 is expected for gold and index 1 for sapphires, the same numbers as in the sprite
    // column of kPrices.
    std::vector<std::shared_ptr<eng::Sprite>> currencies = sprites(2);
    RepeatPanel* repeat = nullptr;
    AddTimePanel* addTime = nullptr;
};

// Shown one after another on the same popup, so that a price left from the case before would show.
struct PriceCase {
    // Unset is a case of its own: the text is empty, yet the icon of a gold or sapphire price
    // still shows.
    std::optional<float> cost;
    Currency currency;
    const char* text;
    int sprite;  // -1: no icon
};
// The icon has to come back as well as go: the ADS row hides it and the unset sapphire row right
// after needs it shown again.
const PriceCase kPrices[] = {
    {15, Currency::GOLD, "15", 0},
    {7.5f, Currency::SAPPHIRE, "7.5", 1},
    {9, Currency::ADS, "", -1},  // the engine charges nothing in it, so no price shows
    {std::nullopt, Currency::SAPPHIRE, "", 1},
    {12, Currency::ANCILLARY, "", -1},
    {std::nullopt, Currency::GOLD, "", 0},
};

TEST_F(QuestPopupsTest, BothPopupsShowThePriceInGoldOrSapphiresAndNothingStaleForAnotherCurrency) {
    for (const PriceCase& c : kPrices) {
        SCOPED_TRACE(std::string("price ") + (c.cost ? std::to_string(*c.cost) : "unset") + " in " +
                     eng::enumName(c.currency));
        // This record enters no quest list, so the price shown has to come from the record itself.
        auto quest = std::make_shared<Incendent>();
        quest->Name = "Priced";
        quest->Properties.emplace();
        // The repeat rule and the time limit get the same price, so one row checks both popups.
        quest->Properties->Repeats.emplace().Cost = c.cost;
        quest->Properties->Repeats->Currency = c.currency;
        quest->Properties->Timer.emplace().Cost = c.cost;
        quest->Properties->Timer->Currency = c.currency;

        repeat->Show(quest);
        addTime->Show(quest);
        for (const eng::Component* popup :
             {static_cast<eng::Component*>(repeat), static_cast<eng::Component*>(addTime)}) {
            EXPECT_TRUE(popup->gameObject()->activeSelf());
        }
        EXPECT_EQ(costText(repeat), c.text);
        EXPECT_EQ(costText(addTime), c.text);
        EXPECT_EQ(iconShown(repeat), c.sprite >= 0);
        EXPECT_EQ(iconShown(addTime), c.sprite >= 0);
        // Guards the index: -1 cast to std::size_t would become a huge number and read far outside
        // the two sprites.
        if (c.sprite >= 0) {
            EXPECT_EQ(repeat->CurrencyImage->sprite, currencies[static_cast<std::size_t>(c.sprite)]);
            EXPECT_EQ(addTime->CurrencyImage->sprite, currencies[static_cast<std::size_t>(c.sprite)]);
        }
    }
}

TEST_F(QuestPopupsTest, ARepeatIsBoughtOnceThenThePopupHides) {
    std::shared_ptr<Incendent> record = claimedRepeatable(10, Currency::SAPPHIRE);
    // 25 sapphires at a price of 10 leave 15. A second charge would also be affordable and would
    // show as 5.
    Balance::Set(Currency::SAPPHIRE, 25);
    repeat->Show(record);
    // Reset here so that only commits made by the purchase are counted.
    commits = 0;
    repeat->RepeatQuest();
    EXPECT_EQ(Balance::Get(Currency::SAPPHIRE), 15);
    EXPECT_EQ(commits, 1);
    EXPECT_TRUE(holds(started(), "More"));
    EXPECT_FALSE(repeat->gameObject()->activeSelf());
    frames(2);  // the lists' refresh on the next frame does not buy again
    EXPECT_EQ(Balance::Get(Currency::SAPPHIRE), 15);
}

TEST_F(QuestPopupsTest, ARepeatWithoutAPriceBuysNothingAndStillCloses) {
    std::shared_ptr<Incendent> record = claimedRepeatable(std::nullopt, Currency::GOLD);
    // The player has gold to spend, so the unchanged 25 comes from the unset price and not from an
    // empty purse.
    Balance::golds(25);
    repeat->Show(record);
    EXPECT_EQ(costText(repeat), "");
    commits = 0;
    repeat->RepeatQuest();
    EXPECT_EQ(Balance::golds(), 25);
    EXPECT_EQ(commits, 0);
    // An unset price is not a free repeat: the claimed record stays completed and no run starts.
    EXPECT_TRUE(holds(completed(), "More"));
    EXPECT_FALSE(repeat->gameObject()->activeSelf());
}

TEST_F(QuestPopupsTest, ExtraTimeIsBoughtOnceAndGivingUpFailsTheQuestOnce) {
    std::shared_ptr<Incendent> record = timeUp(5, Currency::GOLD);
    Balance::golds(12);
    addTime->Show(record);
    EXPECT_EQ(costText(addTime), "5");
    addTime->AddTime();
    // 12 gold less the price of 5.
    EXPECT_EQ(Balance::golds(), 7);
    // The time left is exactly the 60 s bought. The second by which the limit was overrun is not
    // taken off, and the old limit of 10 is not added.
    EXPECT_EQ(timers->LeftTime(record->Properties->Timer->TimerGuid, record->Properties->Timer->Timer), 60);
    EXPECT_FALSE(addTime->gameObject()->activeSelf());

    // Buying hid the popup, so it is shown again for the same record before giving up.
    addTime->Show(record);
    commits = 0;
    addTime->Fail();
    // Giving up neither charges again nor refunds the 5 gold already spent.
    EXPECT_EQ(Balance::golds(), 7);
    EXPECT_EQ(commits, 1);
    EXPECT_FALSE(holds(started(), "Hunt"));
    EXPECT_EQ(failed().count(), 1);
    EXPECT_FALSE(addTime->gameObject()->activeSelf());
}

TEST_F(QuestPopupsTest, ExtraTimeInAnotherCurrencyChargesNothing) {
    std::shared_ptr<Incendent> record = timeUp(5, Currency::ADS);
    // Both balances could cover the price of 5, so a charge in the wrong currency would show.
    Balance::golds(12);
    Balance::Set(Currency::SAPPHIRE, 12);
    addTime->Show(record);
    EXPECT_EQ(costText(addTime), "");
    EXPECT_FALSE(iconShown(addTime));
    addTime->AddTime();
    EXPECT_EQ(Balance::golds(), 12);
    EXPECT_EQ(Balance::Get(Currency::SAPPHIRE), 12);
}

// ---------------------------------------------------------------------------------------------------
// The timer's light

class TimerAlarmTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        eng::GameObject* canvas = uitest::canvas(engine(), "Alarms");
        // Set up before it wakes, as content sets its fields.
        eng::GameObject* light = uitest::imageRect(canvas, "Alarm");
        light->SetActive(false);
        alarm = light->AddComponent<TimerAlarm>();
        alarm->AlarmImage = light->GetComponent<eng::Image>();
        alarm->GraySprite = grey;
        alarm->RedSprite = red;
        alarm->GlowSprites = glow;
        alarm->_delay = 0.25f;
        light->SetActive(true);
        frames(1);
    }
    const std::shared_ptr<eng::Sprite>& shown() const { return alarm->AlarmImage->sprite; }
    // Finds the shown sprite among the glow frames by pointer; -1 means the grey or the red one is
    // up.
    int glowFrame() const {
        for (std::size_t i = 0; i < glow.size(); ++i) {
            if (shown() == glow[i]) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    std::shared_ptr<eng::Sprite> grey = std::make_shared<eng::Sprite>();
    std::shared_ptr<eng::Sprite> red = std::make_shared<eng::Sprite>();
    std::vector<std::shared_ptr<eng::Sprite>> glow = sprites(4);
    TimerAlarm* alarm = nullptr;
};

TEST_F(TimerAlarmTest, GreyThenRedThenFourGlowFramesAQuarterSecondEachOnRealTime) {
    EXPECT_EQ(shown(), grey) << "the first state is shown too";
    alarm->State.setValue(TimerAlarm::AlarmState::Alarm);
    // The sprite follows the state at once, with no frame in between.
    EXPECT_EQ(shown(), red);

    eng::Time::setTimeScale(0);  // the light flashes in a paused game
    alarm->State.setValue(TimerAlarm::AlarmState::FFFUUUUUUUU);
    EXPECT_EQ(glowFrame(), 0);
    std::vector<int> seen;
    // Shifts the samples away from the moments of change. They fall at 0.35, 0.60, 0.85 and 1.10
    // s, well inside frames 1, 2, 3 and 0, so small rounding errors in the time cannot change the
    // result.
    step(0.1f);
    for (int i = 0; i < 8; ++i) {
        step(0.25f);
        seen.push_back(glowFrame());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0, 1, 2, 3, 0}));

    // Leaving the state stops the flashing for good.
    alarm->State.setValue(TimerAlarm::AlarmState::Normal);
    // One second spans four delays, so a timer still running would have replaced the grey sprite.
    step(1);
    EXPECT_EQ(shown(), grey);
}

TEST_F(TimerAlarmTest, WithoutGlowFramesTheLightStaysRedAndAZeroDelayStepsOnceAFrame) {
    alarm->GlowSprites.clear();
    alarm->State.setValue(TimerAlarm::AlarmState::FFFUUUUUUUU);
    step(1);
    EXPECT_EQ(shown(), red);
    EXPECT_TRUE(log.contains("no glow sprites"));

    alarm->GlowSprites = glow;
    alarm->_delay = 0;
    // Passing through Normal makes the flashing state be entered afresh, now with glow sprites and
    // a delay of 0.
    alarm->State.setValue(TimerAlarm::AlarmState::Normal);
    alarm->State.setValue(TimerAlarm::AlarmState::FFFUUUUUUUU);
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        frames(1);
        seen.push_back(glowFrame());
    }
    // Frame 0 shows on entry, so the first frame counted is already 1, and the fifth is 1 again
    // after the wrap.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0, 1}));
}

TEST_F(TimerAlarmTest, ALightSwitchedOffWhileFlashingFlashesAgainWhenShown) {
    alarm->State.setValue(TimerAlarm::AlarmState::FFFUUUUUUUU);
    alarm->gameObject()->SetActive(false);
    step(1);
    EXPECT_EQ(glowFrame(), 0) << "no timer runs while it is off";
    alarm->gameObject()->SetActive(true);
    // 0.3 s holds one delay of 0.25 s but not two, so the light stands at frame 1.
    step(0.3f);
    EXPECT_EQ(glowFrame(), 1);
}

}  // namespace
