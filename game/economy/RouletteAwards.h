#pragma once

#include <string>
#include <vector>

#include "game/core/Currency.h"
#include "game/economy/ShopTemplateActionsItems.h"
#include "game/economy/ShopTemplateActionsMoney.h"

// An award bundle: what a drop roll, a roulette draw or a reward adds up to before it is granted.
// At most one line per item name and one per currency while lines go in through the Add
// operations, so repeated rolls of the same thing add up instead of multiplying lines. The bundle
// grants nothing itself.
class RouletteAwards {
public:
    // Item lines in the order each name was first added; holders may edit amounts in place.
    std::vector<ShopTemplateActionsItems> items;
    // Money lines in the order each currency was first added.
    std::vector<ShopTemplateActionsMoney> moneys;

    // Adds to the first line of that name (letter case counts), else appends a line.
    void AddItem(const std::string& name, int amount);
    // Adds to the line of that currency, else appends a line named "sample".
    void AddMoney(Currency currency, int amount);
    // Merges the other bundle's lines in their order; the other bundle is left as it was.
    void AddAward(const RouletteAwards& award);

    // "name - amount\n" per item line, then "CURRENCY amount\n" per money line.
    std::string ToString() const;
};
