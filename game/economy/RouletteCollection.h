#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/economy/RouletteAwardsTemplate.h"

// The egg roulette's tables ("data/roulette", root "roulette_templates"), one per paying currency.
class RouletteCollection {
public:
    static constexpr const char* kRoot = "roulette_templates";

    std::vector<std::shared_ptr<RouletteAwardsTemplate>> Awards;

    // Null, with one data error naming the document (and its line), when the document is missing,
    // malformed or has another root: the roulette is then off. A table that does not read is left out
    // with a data error; a negative weight reads as 0, with a data error.
    static std::shared_ptr<RouletteCollection> LoadFromTextAsset(const std::string& path);
    static std::shared_ptr<RouletteCollection> LoadFromText(std::string_view text, const std::string& source,
                                                            std::vector<std::string>& errors);

    // The first table paid with `currency`; null when there is none.
    std::shared_ptr<RouletteAwardsTemplate> GetAwardType(Currency currency) const;
    // "GOLD 3 2 1 \n" per table: its currency, then its item lines, money lines and milestones.
    std::string ToString() const;
};
