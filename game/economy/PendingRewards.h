#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/core/Currency.h"
#include "game/economy/ShopTemplateActionsItems.h"
#include "game/economy/ShopTemplateActionsMoney.h"
#include "game/economy/ShopTemplateActionsPet.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Incendent {
class ActionEntityWhereFrom;
}

// One reward waiting for its claim: the lines, what the player paid with and where it comes from.
// Lines are held by pointer, so that one line listed twice is one box that is granted twice.
struct PendingReward {
    std::vector<std::shared_ptr<ShopTemplateActionsItems>> items;
    std::vector<std::shared_ptr<ShopTemplateActionsMoney>> moneys;
    std::vector<std::shared_ptr<ShopTemplateActionsPet>> pets;
    Currency currency = Currency::GOLD;
    std::shared_ptr<Veldrin::Incendent::ActionEntityWhereFrom> from;

    static constexpr const char* xmlType = "reward";
    static void xml(plat::XmlMap<PendingReward>& m);

    bool empty() const { return items.empty() && moneys.empty() && pets.empty(); }
};

// The rewards paid for and not yet claimed, oldest first, in data{P}/pendingRewards. Whatever took the
// price (or claimed the quest) queues the reward in the same save generation, and the claim grants the
// head and drops it in one generation with the player's save: after a kill a reward is either still
// queued or received, never both and never neither.
class PendingRewards {
public:
    std::vector<PendingReward> Rewards;

    static constexpr const char* xmlType = "pending_rewards";
    static void xml(plat::XmlMap<PendingRewards>& m) { m.flatList("reward", &PendingRewards::Rewards); }

    // data{P}/pendingRewards
    static std::string Path();
    // The queue of the running world type, read on first use (and again after a change of world type).
    // A queue file that does not read is set aside with a warning naming it; the queue then starts empty.
    static PendingRewards& instance();
    // Forgets the queue held in memory: the next instance() reads it again.
    static void forget();

    // Appends a reward and commits the queue, inside the caller's open generation when there is one.
    // An empty reward is not queued.
    void Push(PendingReward reward);
    // The oldest reward; null when none waits.
    const PendingReward* Head() const;
    // Grants the head (BuyHelper::Buy), drops it and saves the player, all in one generation.
    // False when nothing waits.
    bool ClaimHead();
    // In the main menu, where there is no island to put goods in: grants the money of the oldest
    // reward that has money and keeps its items and pets queued; a reward left with nothing is
    // dropped. All in one generation. False when no reward has money.
    bool ClaimMoney();

private:
    void save() const;
    std::string path_;
};
