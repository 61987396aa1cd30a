/*
 * Maps an egg's table to XML and draws awards from it by weight. GetAwards takes its total from
 * GetWeight and then walks the same lines, so both must treat weights alike: negative ones count
 * as 0 in each. The lines won are merged in a RouletteAwards bundle.
 */
#include "game/economy/RouletteAwardsTemplate.h"

#include <algorithm>
#include <limits>

#include "engine/math/Random.h"

void RouletteAwardsItems::xml(plat::XmlMap<RouletteAwardsItems>& m) {
    m.attribute("name", &RouletteAwardsItems::name);
    m.attribute("amount", &RouletteAwardsItems::amount);
    m.attribute("weight", &RouletteAwardsItems::weight);
    m.attribute("special", &RouletteAwardsItems::special);
}

void RouletteAwardsMoney::xml(plat::XmlMap<RouletteAwardsMoney>& m) {
    m.attribute("currency", &RouletteAwardsMoney::currency);
    m.attribute("amount", &RouletteAwardsMoney::amount);
    m.attribute("weight", &RouletteAwardsMoney::weight);
    m.attribute("special", &RouletteAwardsMoney::special);
}

void RouletteAwardsDaily::xml(plat::XmlMap<RouletteAwardsDaily>& m) {
    m.attribute("count", &RouletteAwardsDaily::count);
    // These lines are the shop's plain types without a weight: a milestone's lines take no part in
    // the draw, though they share element names with the table's own.
    m.flatList("add_item", &RouletteAwardsDaily::add_item);
    m.flatList("add_money", &RouletteAwardsDaily::add_money);
}

void RouletteAwardsTemplate::xml(plat::XmlMap<RouletteAwardsTemplate>& m) {
    m.attribute("type", &RouletteAwardsTemplate::type);
    m.attribute("cost_1", &RouletteAwardsTemplate::cost1);
    m.attribute("cost_10", &RouletteAwardsTemplate::cost10);
    m.flatList("add_item", &RouletteAwardsTemplate::items);
    m.flatList("add_money", &RouletteAwardsTemplate::money);
    m.flatList("daily", &RouletteAwardsTemplate::daily);
}

int RouletteAwardsTemplate::GetWeight() const {
    // Summed wide: a table of huge weights must not wrap into a negative total.
    long long total = 0;
    for (const RouletteAwardsItems& line : items) {
        total += std::max(line.weight, 0);
    }
    for (const RouletteAwardsMoney& line : money) {
        total += std::max(line.weight, 0);
    }
    // Capped because the total becomes an int bound for the random draw.
    return static_cast<int>(std::min<long long>(total, std::numeric_limits<int>::max()));
}

RouletteAwards RouletteAwardsTemplate::GetAwards(int count) const {
    RouletteAwards bundle;
    const int total = GetWeight();
    for (int draw = 0; draw < count; ++draw) {
        int r = eng::Random::range(1, total);
        // A line is chosen when r falls to 0 or below, so an r that starts there would pick the
        // first line even at weight 0. With a total of 0 no line can win.
        if (r <= 0) {
            continue;
        }
        bool chosen = false;
        for (const RouletteAwardsMoney& line : money) {
            // With money of weight 3 and items of 5 and 2, r runs from 1 to 9: 1 to 3 give the
            // money, 4 to 8 the first item, 9 the second. For r = 6 the money leaves 3 and the
            // first item -2, so that item is added.
            r -= std::max(line.weight, 0);
            if (r <= 0) {
                bundle.AddMoney(line.currency, line.amount);
                chosen = true;
                break;
            }
        }
        if (chosen) {
            continue;
        }
        for (const RouletteAwardsItems& line : items) {
            r -= std::max(line.weight, 0);
            if (r <= 0) {
                bundle.AddItem(line.name, line.amount);
                break;
            }
        }
    }
    return bundle;
}

int RouletteAwardsTemplate::GetDaylyCountMax() const {
    int most = 0;
    for (const RouletteAwardsDaily& milestone : daily) {
        most = std::max(most, milestone.count);
    }
    return most;
}
