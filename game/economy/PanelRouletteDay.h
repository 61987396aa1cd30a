#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/Currency.h"
#include "game/economy/PanelRouletteDayAward.h"
#include "game/economy/RouletteAwardsTemplate.h"

namespace eng {
class GameObject;
class RectTransform;
class Slider;
}  // namespace eng

// An egg's daily milestone strip: a slider filled by the day's eggs, with a cell at each milestone.
class PanelRouletteDay : public eng::Component {
    ENGINE_COMPONENT(PanelRouletteDay)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Slider> slider;
    eng::Ref<eng::RectTransform> sliderTransform;
    eng::Ref<eng::GameObject> dayAwardTemplate;
    std::vector<eng::Ref<PanelRouletteDayAward>> childObject;
    // Names the claims; must be the egg page's currency.
    Currency currency = Currency::GOLD;
    std::shared_ptr<RouletteAwardsTemplate> award;
    int maxCount = 0;

    void UpdateData(int count);
    void ResetIsTake();
    PanelRouletteDayAward* GetChild(int index);
    void Set(Currency currency, std::shared_ptr<RouletteAwardsTemplate> table, int maximum);
};
