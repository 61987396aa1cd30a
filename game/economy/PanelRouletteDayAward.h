#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/Currency.h"

namespace eng {
class Image;
class Sprite;
class Text;
}  // namespace eng

class PanelRouletteDayAwardInfo;
struct RouletteAwardsDaily;

// One milestone on the strip: locked, ready (it shines) or claimed.
class PanelRouletteDayAward : public eng::Component {
    ENGINE_COMPONENT(PanelRouletteDayAward)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<PanelRouletteDayAwardInfo> info;
    eng::Ref<eng::Text> textCount;
    eng::Ref<eng::Image> imgIcon;
    eng::Ref<eng::Image> imgShine;
    std::shared_ptr<eng::Sprite> spCantTake;
    std::shared_ptr<eng::Sprite> spCanTake;
    std::shared_ptr<eng::Sprite> spTaked;
    Currency currency = Currency::GOLD;
    // The milestone, sharing its table's ownership.
    std::shared_ptr<const RouletteAwardsDaily> day;
    int count = 0;
    int id = 0;

    bool isTaked() const;
    // Reached and not yet claimed.
    bool canTake() const;

    void Set(Currency currency, std::shared_ptr<const RouletteAwardsDaily> milestone, int id);
    void UpdateCount(int count);
    void UpdateSprite();
    void ShowAwardInfo();
};
