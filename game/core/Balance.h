#pragma once

#include <string>
#include <vector>

#include "game/core/Currency.h"

struct ShopTemplateActionsMoney;

// The wallet: a static view over the saved balance record of the registry. Every change writes the
// record's file at once and raises EventUpdateBalance with delta = old - new, truncated toward zero.
// Amounts are not bounded; only GOLD, SAPPHIRE and ANCILLARY are held.
class Balance {
public:
    Balance() = delete;

    static float golds();
    static void golds(float value);
    static float crystalEgg();
    static void crystalEgg(float value);
    static float ancillary();
    static void ancillary(float value);

    // 0 for a currency the wallet does not hold.
    static float Get(Currency currency);
    // Other currencies are ignored.
    static void Set(Currency currency, float value);
    static void Add(Currency currency, float value);
    // One change (one write, one event) per line, in order; nothing when there are no lines.
    static void Add(const std::vector<ShopTemplateActionsMoney>& moneys);
    static void Add(const std::vector<ShopTemplateActionsMoney>* moneys);

    static std::string GetNameLocalization(Currency currency);
    static std::string GetDescriptionLocalization(Currency currency);

    static std::string CurrencyName(Currency currency);
};
