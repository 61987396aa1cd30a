#pragma once

#include <optional>
#include <string>

#include "game/core/Currency.h"
#include "game/economy/ShopTemplateAction.h"

// A money grant line of a shop entry, offer or award bundle.
struct ShopTemplateActionsMoney : ShopTemplateAction {
    Currency currency = Currency::GOLD;
    int amount = 0;
    // Stock figure carried with the line; nothing reads it.
    std::optional<int> InStock;

    ShopTemplateActionsMoney() = default;
    ShopTemplateActionsMoney(Currency currency, int amount, bool bonus = false);
    ShopTemplateActionsMoney(std::string name, Currency currency, int amount, bool bonus = false);

    // "name currency amount weight" for developer logs; the weight is empty when absent.
    std::string ToString() const;

    static constexpr const char* xmlType = "add_money";
    static void xml(plat::XmlMap<ShopTemplateActionsMoney>& m);
};
