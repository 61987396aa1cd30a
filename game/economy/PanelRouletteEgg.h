#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/Currency.h"
#include "game/economy/RouletteAwards.h"
#include "game/economy/RouletteAwardsTemplate.h"

namespace eng {
class Animator;
class GameObject;
class Text;
}  // namespace eng

class EventUpdateBalance;
class PanelRoulette;
class PanelRouletteDay;
class PanelRouletteEggInfo;
class PanelRouletteTake;

// One egg's page of the roulette window: opens one or ten eggs for the table's prices, cracks the egg
// and, 3 s of real time later, shows the prizes in the reward panel. The price and the queued reward
// commit in one save generation at the click; the reward panel holds the reward back while the egg
// cracks, and closing the window lets it show at once.
class PanelRouletteEgg : public eng::Component {
    ENGINE_COMPONENT(PanelRouletteEgg)
public:
    static void reflect(eng::Reflector& r);

    static constexpr int ROULETTE_DAY = 86400;
    static constexpr int COUNT_1 = 1;
    static constexpr int COUNT_2 = 10;
    static constexpr float ANIM_TIME = 3.0f;

    Currency currency = Currency::GOLD;
    eng::Ref<PanelRoulette> panelRoulette;
    eng::Ref<PanelRouletteDay> dayAward;
    eng::Ref<PanelRouletteTake> panelTake;
    eng::Ref<PanelRouletteEggInfo> eggInfo;
    eng::Ref<eng::Text> textGoldCost1;
    eng::Ref<eng::Text> textGoldCost10;
    // The draw buttons: hidden for good when the egg has no table.
    eng::Ref<eng::GameObject> controls;
    eng::Ref<eng::Animator> anim;
    bool isInit = false;
    int maxCount = 0;
    std::shared_ptr<RouletteAwardsTemplate> award;
    RouletteAwards crashAwards;

    // The eggs opened on this egg in its roulette day.
    int count() const;
    void count(int value);
    // The device-clock second of this egg's next daily reset.
    std::int64_t rouletteTime() const;
    void rouletteTime(std::int64_t value);

    void Init();
    void BtnCrash1Egg();
    void BtnCrash10Egg();
    void ShowEggInfo();
    // The "Crash" animation's events.
    void StartCrackling();
    void AddCrashAwards();
    // The prize overlay closed: the egg rests again (the prizes come through the reward panel).
    void Take();
    void UpdateRouletteTime();
    void ResetRouletteTime();

    // Whether a draw's reveal is running.
    bool isDrawing() const { return holding_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void crash(int eggs, int price, const char* place);
    eng::Routine WaitAndShow();
    // The reveal is over (or cut short): the reward panel may show the draw, the controls come back.
    void endDraw();
    void UpdateBalanceListener(EventUpdateBalance& e);

    bool holding_ = false;
};
