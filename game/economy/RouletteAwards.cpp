/*
 * Collects item and money lines into one bundle, adding to an existing line where the name or
 * currency is already there. AddAward feeds another bundle's lines through AddItem and AddMoney,
 * so a merge follows the same rule as single additions, and sums pass through addAmounts, which
 * stops at the limits of int.
 */
#include "game/economy/RouletteAwards.h"

#include <cstddef>
#include <limits>

#include "engine/core/Log.h"
#include "game/core/Balance.h"

namespace {

// Amounts are plain ints; a sum past their range stops at the limit instead of wrapping round to
// a huge award of the opposite sign.
int addAmounts(int held, int added, const std::string& what) {
    // Widened before adding, so the sum itself cannot overflow: 2147483000 + 1000 gives
    // 2147484000, which is past the int maximum and is kept at 2147483647.
    long long sum = static_cast<long long>(held) + added;
    if (sum > std::numeric_limits<int>::max() || sum < std::numeric_limits<int>::min()) {
        eng::Log::warning("RouletteAwards: the amount of " + what + " leaves the whole-number range (" +
                          std::to_string(held) + " + " + std::to_string(added) + "); kept at the limit");
        return sum > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    }
    return static_cast<int>(sum);
}

}  // namespace

void RouletteAwards::AddItem(const std::string& name, int amount) {
    for (ShopTemplateActionsItems& line : items) {
        if (line.name == name) {
            line.amount = addAmounts(line.amount, amount, name);
            return;
        }
    }
    items.emplace_back(name, amount);
}

void RouletteAwards::AddMoney(Currency currency, int amount) {
    for (ShopTemplateActionsMoney& line : moneys) {
        if (line.currency == currency) {
            line.amount = addAmounts(line.amount, amount, Balance::CurrencyName(currency));
            return;
        }
    }
    moneys.emplace_back("sample", currency, amount);
}

void RouletteAwards::AddAward(const RouletteAwards& award) {
    // By index, with the name copied: the other bundle may be this one.
    for (std::size_t i = 0, n = award.items.size(); i < n; ++i) {
        const std::string name = award.items[i].name;
        AddItem(name, award.items[i].amount);
    }
    for (std::size_t i = 0, n = award.moneys.size(); i < n; ++i) {
        AddMoney(award.moneys[i].currency, award.moneys[i].amount);
    }
}

std::string RouletteAwards::ToString() const {
    std::string text;
    for (const ShopTemplateActionsItems& line : items) {
        text += line.name + " - " + std::to_string(line.amount) + "\n";
    }
    for (const ShopTemplateActionsMoney& line : moneys) {
        text += Balance::CurrencyName(line.currency) + " " + std::to_string(line.amount) + "\n";
    }
    return text;
}
