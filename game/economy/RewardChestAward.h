#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Reflection.h"
#include "game/core/Currency.h"
#include "game/economy/ShopTemplateActionsItems.h"
#include "game/economy/ShopTemplateActionsMoney.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Interface::RewardedChest {

// The kind of an award group; the pick does not read it.
enum class ParachuteAwardType { Egg = 0, Resource = 1, Gold = 2 };

struct ParachuteRewardItem {
    std::string name;
    int amount = 0;
    int weight = 0;

    static constexpr const char* xmlType = "add_item";
    static void xml(plat::XmlMap<ParachuteRewardItem>& m) {
        m.attribute("name", &ParachuteRewardItem::name);
        m.attribute("amount", &ParachuteRewardItem::amount);
        m.attribute("weight", &ParachuteRewardItem::weight);
    }
};

struct ParachuteRewardMoney {
    Currency currency = Currency::GOLD;
    int amount = 0;
    int weight = 0;

    static constexpr const char* xmlType = "add_money";
    static void xml(plat::XmlMap<ParachuteRewardMoney>& m) {
        m.attribute("currency", &ParachuteRewardMoney::currency);
        m.attribute("amount", &ParachuteRewardMoney::amount);
        m.attribute("weight", &ParachuteRewardMoney::weight);
    }
};

// One award group: at most one of its items and one of its money lines are picked, each by weight.
struct ParachuteAwards {
    ParachuteAwardType Name = ParachuteAwardType::Egg;
    std::vector<ParachuteRewardItem> RewardItems;
    std::vector<ParachuteRewardMoney> RewardMoneys;

    static constexpr const char* xmlType = "awards";
    static void xml(plat::XmlMap<ParachuteAwards>& m) {
        m.attribute("name", &ParachuteAwards::Name);
        m.flatList("add_item", &ParachuteAwards::RewardItems);
        m.flatList("add_money", &ParachuteAwards::RewardMoneys);
    }
};

// The parachute chest's awards (root "rewarded_box_templates" of "data/rewardChestAward"), in
// document order.
class RewardChestAward {
public:
    static constexpr const char* kRoot = "rewarded_box_templates";

    std::vector<ParachuteAwards> Awards;

    // Null, with data errors logged, when the document is missing, malformed or has another root. A
    // group that does not read is reported and left out; a negative weight reads as 0, reported.
    static std::shared_ptr<RewardChestAward> LoadFromTextAsset(const std::string& path);
    static std::shared_ptr<RewardChestAward> LoadFromText(std::string_view text, const std::string& source,
                                                          std::vector<std::string>& errors);

    // One item line and one money line of each group, each picked over its float weights: r is drawn
    // from 0 to the group's total, both ends included, and the first candidate whose running total
    // reaches r wins (all weights 0: the first). `draw` gives r for a total.
    struct Pick {
        std::vector<std::shared_ptr<ShopTemplateActionsItems>> items;
        std::vector<std::shared_ptr<ShopTemplateActionsMoney>> moneys;
    };
    Pick PickRewards() const;
    template <class Draw>
    Pick PickRewards(Draw&& draw) const;
};

namespace detail {
// The index the float pick lands on for the running totals and a drawn r.
std::size_t pickIndex(const std::vector<float>& runningTotals, float r);
}  // namespace detail

template <class Draw>
RewardChestAward::Pick RewardChestAward::PickRewards(Draw&& draw) const {
    Pick pick;
    auto choose = [&](const auto& candidates) {
        std::vector<float> totals;
        float total = 0;
        for (const auto& candidate : candidates) {
            total += static_cast<float>(candidate.weight);
            totals.push_back(total);
        }
        return &candidates[detail::pickIndex(totals, draw(total))];
    };
    for (const ParachuteAwards& group : Awards) {
        if (!group.RewardItems.empty()) {
            const ParachuteRewardItem* item = choose(group.RewardItems);
            auto line = std::make_shared<ShopTemplateActionsItems>(item->name, item->amount);
            line->Weight = static_cast<float>(item->weight);
            pick.items.push_back(std::move(line));
        }
        if (!group.RewardMoneys.empty()) {
            const ParachuteRewardMoney* money = choose(group.RewardMoneys);
            auto line = std::make_shared<ShopTemplateActionsMoney>(money->currency, money->amount);
            line->Weight = static_cast<float>(money->weight);
            pick.moneys.push_back(std::move(line));
        }
    }
    return pick;
}

}  // namespace Veldrin::Interface::RewardedChest

template <>
struct eng::EnumNames<Veldrin::Interface::RewardedChest::ParachuteAwardType> {
    static constexpr std::pair<std::string_view, Veldrin::Interface::RewardedChest::ParachuteAwardType>
        entries[] = {{"Egg", Veldrin::Interface::RewardedChest::ParachuteAwardType::Egg},
                     {"Resource", Veldrin::Interface::RewardedChest::ParachuteAwardType::Resource},
                     {"Gold", Veldrin::Interface::RewardedChest::ParachuteAwardType::Gold}};
};
