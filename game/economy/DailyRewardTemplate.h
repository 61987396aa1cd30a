#pragma once

#include <memory>

#include "game/core/Currency.h"
#include "platform/xml/XmlSerializer.h"

namespace eng {
class Sprite;
}

// The login reward of one day of the seven-day streak: an amount of a currency.
struct DailyRewardTemplate {
    Currency currency = Currency::GOLD;
    int amount = 0;

    static constexpr const char* xmlType = "daily_reward";
    static void xml(plat::XmlMap<DailyRewardTemplate>& m) {
        m.attribute("currency", &DailyRewardTemplate::currency);
        m.attribute("amount", &DailyRewardTemplate::amount);
    }

    // The currency's icon.
    std::shared_ptr<eng::Sprite> GetIcon() const;
};
