#include "game/economy/RewardPanel.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/animals/NPCCollection.h"
#include "game/core/Balance.h"
#include "game/core/ParseObjects.h"
#include "game/persistence/SaveGeneration.h"
#include "game/player/MyPlayer.h"
#include "game/quests/ActionEntityWhereFrom.h"
#include "game/quests/ActionReports.h"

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
                       const Veldrin::Incendent::ActionEntityWhereFrom& from) {
    if (items.empty() && moneys.empty() && pets.empty()) {
        return;
    }
    shown.push_back({items, moneys, pets, currency, from.kind(), from.Name});
    // The caller's generation holds the cause (a claimed flag, a gift's timer) and commits with it;
    // without one, the reward commits on its own, but never the money apart from the goods.
    std::optional<Veldrin::SaveGeneration> own;
    if (!Veldrin::SaveGeneration::isOpen()) {
        own.emplace();
    }
    // Paid as a claim pressed at once would pay it, so that a reward is never lost for want of the
    // window.
    Balance::Add(moneys);
    MyPlayer& player = MyPlayer::instance();
    {
        // The quest log hears where these came from ("incendent" for a quest's reward, ...).
        const Veldrin::Incendent::ActionReports::ItemSource source(from);
        player.AddItem(items, "Reward");
    }
    std::shared_ptr<NPCCollection> npcs = ParseObjects::instance().npcs();
    for (const ShopTemplateActionsPet& line : pets) {
        std::shared_ptr<NPCTemplate> species = npcs ? npcs->GetTemplateByName(line.name) : nullptr;
        if (!species) {
            eng::Log::warning("reward panel: no creature \"" + line.name +
                              "\" to give; the pet line is left out");
            continue;
        }
        player.petCollection.BuyPet(species, line.color);
    }
    if (own) {
        player.SaveAllInGame();
    }
}
