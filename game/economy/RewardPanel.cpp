#include "game/economy/RewardPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/quests/ActionEntityWhereFromShop.h"

namespace {
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { RewardPanel::Instance().shown.clear(); }), true);
}  // namespace

RewardPanel& RewardPanel::Instance() {
    static RewardPanel panel;
    return panel;
}

void RewardPanel::Show(const std::vector<ShopTemplateActionsItems>& items,
                       const std::vector<ShopTemplateActionsMoney>& moneys,
                       const std::vector<ShopTemplateActionsPet>& pets, int currency,
                       const ActionEntityWhereFromShop&) {
    if (items.empty() && moneys.empty() && pets.empty()) {
        return;
    }
    shown.push_back({items, moneys, pets, currency, ActionEntityWhereFromShop::kind});
    eng::Log::info("reward panel: a reveal of " + std::to_string(items.size() + moneys.size() + pets.size()) +
                   " lines waits for the reward window");
}
