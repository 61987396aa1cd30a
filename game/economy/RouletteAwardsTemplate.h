#pragma once

#include <string>
#include <vector>

#include "game/core/Currency.h"
#include "game/economy/RouletteAwards.h"
#include "game/economy/ShopTemplateActionsItems.h"
#include "game/economy/ShopTemplateActionsMoney.h"
#include "platform/xml/XmlSerializer.h"

// An item line of an egg's table: `amount` of the item `name`, drawn with `weight`.
struct RouletteAwardsItems {
    std::string name;
    int amount = 0;
    int weight = 0;
    // Highlighted in the egg's information list; plays no part in the draw.
    bool special = false;

    static constexpr const char* xmlType = "add_item";
    static void xml(plat::XmlMap<RouletteAwardsItems>& m);
};

// A money line of an egg's table.
struct RouletteAwardsMoney {
    Currency currency = Currency::GOLD;
    int amount = 0;
    int weight = 0;
    bool special = false;

    static constexpr const char* xmlType = "add_money";
    static void xml(plat::XmlMap<RouletteAwardsMoney>& m);
};

// A daily milestone: `count` eggs opened in one roulette day unlock its lines.
struct RouletteAwardsDaily {
    int count = 0;
    std::vector<ShopTemplateActionsItems> add_item;
    std::vector<ShopTemplateActionsMoney> add_money;

    static constexpr const char* xmlType = "daily";
    static void xml(plat::XmlMap<RouletteAwardsDaily>& m);
};

// The table of one egg: what it costs in its currency and what a draw can give.
class RouletteAwardsTemplate {
public:
    Currency type = Currency::GOLD;
    int cost1 = 0;
    int cost10 = 0;
    std::vector<RouletteAwardsItems> items;
    std::vector<RouletteAwardsMoney> money;
    std::vector<RouletteAwardsDaily> daily;

    static constexpr const char* xmlType = "awards";
    static void xml(plat::XmlMap<RouletteAwardsTemplate>& m);

    // The sum of all line weights.
    int GetWeight() const;
    // `count` weighted draws merged into one bundle. A draw takes r from 1 to W - 1 and walks the
    // money lines, then the item lines, subtracting weights until r reaches 0: so the last weighted
    // line has one unit less than its weight, and a table of weight 1 always gives its line.
    RouletteAwards GetAwards(int count) const;
    // The largest milestone count; 0 without milestones.
    int GetDaylyCountMax() const;
};
