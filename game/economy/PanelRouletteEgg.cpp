/*
 * Runs one egg's page: its draws, the timing of their reveal and the daily reset of the egg count.
 * Enabling the page loads the award table, updates the milestone strip and checks whether the day
 * is over. A draw goes through crash, which takes the price, queues the prizes and holds the
 * reward panel back; endDraw lifts that hold after ANIM_TIME, or sooner if the page is disabled.
 * Between the two, holding_ is set and blocks another draw.
 */
#include "game/economy/PanelRouletteEgg.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "game/core/Balance.h"
#include "game/core/Events.h"
#include "game/core/MenuSound.h"
#include "game/core/MyUtils.h"
#include "game/core/ParseObjects.h"
#include "game/core/WorldEvents.h"
#include "game/economy/EssencesBonusManager.h"
#include "game/economy/PanelRoulette.h"
#include "game/economy/PanelRouletteDay.h"
#include "game/economy/PanelRouletteEggInfo.h"
#include "game/economy/PanelRouletteTake.h"
#include "game/economy/RewardPanel.h"
#include "game/economy/RouletteCollection.h"
#include "game/economy/RouletteDayPrefs.h"
#include "game/economy/ShopTemplate.h"
#include "game/persistence/SaveGeneration.h"
#include "game/player/MyPlayer.h"
#include "game/quests/ActionEntityWhereFromCrystalGacha.h"
#include "game/quests/ActionEntityWhereFromGoldGacha.h"
#include "game/quests/ActionReports.h"
#include "game/services/MyAnalytics.h"

ENGINE_REGISTER_COMPONENT(PanelRouletteEgg, eng::Component)

namespace {

// Taking the sound as a member pointer keeps the null test in one place; without a MenuSound the
// page is simply silent.
void playSound(void (MenuSound::*play)()) {
    if (MenuSound* sound = MenuSound::instance()) {
        (sound->*play)();
    }
}

}  // namespace

void PanelRouletteEgg::reflect(eng::Reflector& r) {
    r.field("currency", &PanelRouletteEgg::currency)
        .field("panelRoulette", &PanelRouletteEgg::panelRoulette)
        .field("dayAward", &PanelRouletteEgg::dayAward)
        .field("panelTake", &PanelRouletteEgg::panelTake)
        .field("eggInfo", &PanelRouletteEgg::eggInfo)
        .field("textGoldCost1", &PanelRouletteEgg::textGoldCost1)
        .field("textGoldCost10", &PanelRouletteEgg::textGoldCost10)
        .field("controls", &PanelRouletteEgg::controls)
        .method("BtnCrash1Egg", &PanelRouletteEgg::BtnCrash1Egg)
        .method("BtnCrash10Egg", &PanelRouletteEgg::BtnCrash10Egg)
        .method("ShowEggInfo", &PanelRouletteEgg::ShowEggInfo)
        .method("StartCrackling", &PanelRouletteEgg::StartCrackling)
        .method("AddCrashAwards", &PanelRouletteEgg::AddCrashAwards)
        .method("Take", &PanelRouletteEgg::Take)
        .method("ResetRouletteTime", &PanelRouletteEgg::ResetRouletteTime);
}

int PanelRouletteEgg::count() const {
    return RouletteDayPrefs::Count(currency);
}

void PanelRouletteEgg::count(int value) {
    RouletteDayPrefs::Count(currency, value);
}

std::int64_t PanelRouletteEgg::rouletteTime() const {
    return RouletteDayPrefs::Time(currency);
}

void PanelRouletteEgg::rouletteTime(std::int64_t value) {
    RouletteDayPrefs::Time(currency, value);
}

void PanelRouletteEgg::OnEnable() {
    // Init has to come first: it gives the strip its table and maximum, without which UpdateData
    // returns at once.
    Init();
    Events::instance().AddListener(this, &PanelRouletteEgg::UpdateBalanceListener);
    if (dayAward) {
        // The stored count is drawn first; if the day has run out, UpdateRouletteTime then resets
        // it and draws the strip again at zero.
        dayAward->UpdateData(count());
        UpdateRouletteTime();
    }
}

void PanelRouletteEgg::OnDisable() {
    Events::instance().RemoveListener(this, &PanelRouletteEgg::UpdateBalanceListener);
    // Closed while the egg cracks: the draw is queued already, and its reward panel shows now.
    if (holding_) {
        endDraw();
    }
    // Neither the overlay of this draw nor the rest of its clip (whose event opens the overlay) may
    // come back with the page.
    if (panelTake && panelTake->egg.get() == this && panelTake->gameObject()->activeSelf()) {
        // An overlay that belongs to another egg is left alone.
        panelTake->Hide();
    }
    if (anim) {
        anim->Play("Idle");
    }
}

void PanelRouletteEgg::Init() {
    if (isInit) {
        return;
    }
    // Set before the table is looked up, so a missing table is reported once and not searched for
    // again at each enable.
    isInit = true;
    anim = eng::Ref<eng::Animator>(gameObject()->GetComponent<eng::Animator>());
    if (std::shared_ptr<RouletteCollection> roulette = ParseObjects::instance().roulette()) {
        award = roulette->GetAwardType(currency);
    }
    if (!award) {
        eng::Log::warning("roulette: no table for the " + eng::enumName(currency) + " egg of page \"" +
                          gameObject()->name() + "\"; its controls are hidden");
        if (controls) {
            controls->SetActive(false);
        }
        return;
    }
    maxCount = award->GetDaylyCountMax();
    if (textGoldCost1) {
        textGoldCost1->setText(std::to_string(award->cost1));
    }
    if (textGoldCost10) {
        textGoldCost10->setText(std::to_string(award->cost10));
    }
    if (dayAward) {
        // The table and its maximum go in together, because the strip divides by maxCount both to
        // fill the slider and to place the cells.
        dayAward->award = award;
        dayAward->maxCount = maxCount;
    }
}

void PanelRouletteEgg::BtnCrash1Egg() {
    if (award) {
        crash(COUNT_1, award->cost1, "Roulette_1");
    }
}

void PanelRouletteEgg::BtnCrash10Egg() {
    if (award) {
        crash(COUNT_2, award->cost10, "Roulette_10");
    }
}

void PanelRouletteEgg::crash(int eggs, int price, const char* place) {
    if (holding_) {
        return;
    }
    // A balance equal to the price is enough. With less, the shop opens, and nothing is rolled,
    // charged or counted.
    if (Balance::Get(currency) < static_cast<float>(price)) {
        if (panelRoulette) {
            panelRoulette->BtnOpenShop(currency);
        }
        return;
    }
    const bool crystal = currency == Currency::SAPPHIRE;
    // The roll is kept in a member because the animation event passes it to the overlay later.
    // What the reward panel receives is granted, the result of the bonus check on this roll.
    crashAwards = award->GetAwards(eggs);
    const ShopTemplate granted = EssencesBonusManager::Instance().CheckForBonus(
        crashAwards.items, crashAwards.moneys, {},
        crystal ? EssenceSourceEnum::crystal_gacha : EssenceSourceEnum::gold_gacha);
    namespace ActionReports = Veldrin::Incendent::ActionReports;
    using Veldrin::Incendent::ActionEntityWhereFromCrystalGacha;
    using Veldrin::Incendent::ActionEntityWhereFromGoldGacha;
    {
        // The price and the draw waiting for its claim commit together; the reward panel waits for
        // the egg to crack. The day's count follows the commit, so that a kill cannot count an egg
        // that was not paid for.
        Veldrin::SaveGeneration generation;
        // The callback holds a Ref in place of a bare this, so it can tell whether the page still
        // exists. The currency and price are copied in, so the refund does not depend on the page.
        eng::Ref<PanelRouletteEgg> self(this);
        Veldrin::SaveGeneration::onClose([self, eggs, currency = currency, price](bool committed) {
            if (!committed) {
                // The queue is read back as it is on disk, without this draw: the price comes back.
                Balance::Add(currency, static_cast<float>(price));
                return;
            }
            if (self) {
                // The count is read again at this point: a ten-egg draw on a stored count of 7
                // stores 17.
                self->count(self->count() + eggs);
            }
        });
        // The callback above is registered before the price is taken, so the refund is ready if
        // the generation closes uncommitted.
        Balance::Add(currency, static_cast<float>(-price));
        // The hold must come before RewardPanel::Show, or the panel could open over the cracking
        // egg. The one Release in endDraw answers it.
        RewardPanel::Hold();
        holding_ = true;
        if (crystal) {
            ActionReports::Spend(currency, static_cast<float>(price),
                                 std::make_shared<ActionEntityWhereFromCrystalGacha>());
            RewardPanel::Show(granted.items, granted.money, granted.pet, currency,
                              ActionEntityWhereFromCrystalGacha());
        } else {
            ActionReports::Spend(currency, static_cast<float>(price),
                                 std::make_shared<ActionEntityWhereFromGoldGacha>());
            RewardPanel::Show(granted.items, granted.money, granted.pet, currency,
                              ActionEntityWhereFromGoldGacha());
        }
        MyPlayer::instance().SaveAllInGame();
    }
    if (dayAward) {
        // Placed after the generation's scope, so that the eggs added by its close callback can
        // show on the strip.
        dayAward->UpdateData(count());
    }
    if (anim) {
        anim->Play("Crash");
    }
    // The hold ends by this timer and not by the animation, so the reveal finishes even on a page
    // without an animator.
    StartCoroutine(WaitAndShow());
    if (panelRoulette) {
        panelRoulette->SetBtnActive(false);
    }
    playSound(&MenuSound::BackgroundPlay);
    MyAnalytics::SpinRoulette(currency, price, eggs);
    MyAnalytics::RouletteAwards(currency, crashAwards);
    MyAnalytics::AddCurrency(crashAwards.moneys, place);
    MyAnalytics::SpendCurrency(currency, price, place, "");
}

eng::Routine PanelRouletteEgg::WaitAndShow() {
    // Real time: the menu beneath holds game time still.
    co_await eng::WaitForSecondsRealtime{ANIM_TIME};
    endDraw();
}

void PanelRouletteEgg::endDraw() {
    // One draw takes one hold, so a second call for it must not release again.
    if (!holding_) {
        return;
    }
    holding_ = false;
    RewardPanel::Release();
    if (panelRoulette) {
        panelRoulette->SetBtnActive(true);
    }
    // The animator is tested for being active because this also runs from OnDisable.
    if (anim && anim->isActiveAndEnabled()) {
        anim->Play("Idle");
    }
}

void PanelRouletteEgg::ShowEggInfo() {
    if (eggInfo && award) {
        eggInfo->Show(*award);
    }
}

void PanelRouletteEgg::StartCrackling() {
    playSound(&MenuSound::CracklingPlay);
}

void PanelRouletteEgg::AddCrashAwards() {
    playSound(&MenuSound::FanfaraStartPlay);
    if (panelTake) {
        // The prizes were queued when the egg was paid for; the overlay is given the roll that
        // crash kept.
        panelTake->Show(this, crashAwards);
    }
}

void PanelRouletteEgg::Take() {
    if (anim && anim->isActiveAndEnabled()) {
        anim->Play("Idle");
    }
    playSound(&MenuSound::BackgroundStop);
    // If the overlay closes before ANIM_TIME is up, the buttons stay off here, and endDraw turns
    // them on.
    if (panelRoulette && !holding_) {
        panelRoulette->SetBtnActive(true);
    }
}

void PanelRouletteEgg::UpdateRouletteTime() {
    const std::int64_t now = MSystem::Utility::MyUtils::getTimeSec();
    // The stored value is the second at which the day ends: with 100000 stored, 99999 changes
    // nothing, while 100000 resets and stores 186400.
    if (now < rouletteTime()) {
        return;
    }
    count(0);
    // The next day is measured from now and not from the old deadline. A page opened two hours
    // late moves the reset two hours on, and several missed days make a single reset.
    rouletteTime(now + ROULETTE_DAY);
    if (dayAward) {
        // The claims must be cleared before the redraw, since UpdateData makes the cells look them
        // up.
        dayAward->ResetIsTake();
        dayAward->UpdateData(0);
    }
}

void PanelRouletteEgg::ResetRouletteTime() {
    // A deadline of zero lies behind the clock, so the check that follows goes through with the
    // reset.
    rouletteTime(0);
    UpdateRouletteTime();
}

void PanelRouletteEgg::UpdateBalanceListener(EventUpdateBalance&) {
    if (dayAward) {
        dayAward->UpdateData(count());
    }
}
