#pragma once

#include "game/core/Currency.h"

// A money grant line of a shop entry, offer or award bundle.
struct ShopTemplateActionsMoney {
    ShopTemplateActionsMoney() = default;
    ShopTemplateActionsMoney(Currency currency, int amount) : currency(currency), amount(amount) {}

    Currency currency = Currency::GOLD;
    int amount = 0;
};
