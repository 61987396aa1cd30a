#include "game/economy/PanelShop.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/core/Balance.h"
#include "game/core/Localization.h"
#include "game/core/OptionTabs.h"
#include "game/core/PanelOption.h"
#include "game/core/SceneOption.h"
#include "game/core/WorldEvents.h"
#include "game/economy/ShopTemplate.h"
#include "game/persistence/SaveGeneration.h"
#include "game/player/MyPlayer.h"
#include "game/quests/ActionEntityWhereFromShop.h"
#include "game/quests/ActionReports.h"
#include "game/services/MyAnalytics.h"

namespace Veldrin::Interface::Game::Shop {

namespace {
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { PanelShop::Instance() = PanelShop{}; }), true);
}  // namespace

PanelShop& PanelShop::Instance() {
    static PanelShop shop;
    return shop;
}

void PanelShop::BuyItem(const std::shared_ptr<ShopTemplate>& entry, const std::string& place) {
    if (!entry) {
        eng::Log::warning("PanelShop.BuyItem: no entry to buy");
        return;
    }
    MyPlayer& player = MyPlayer::instance();
    for (const ShopTemplateActionsItems& line : entry->items) {
        if (!player.CheckAddItem(line.name, line.amount)) {
            WorldEvents::SystemMsg(Localization::GetText("#InventoryIsFull"));
            return;
        }
    }
    MyAnalytics::ResourceSelect(entry.get());
    if (entry->currency != Currency::GOLD && entry->currency != Currency::SAPPHIRE) {
        eng::Log::info("PanelShop.BuyItem: " + entry->name + " is paid in " + eng::enumName(entry->currency) +
                       ", which the shop window takes; nothing bought");
        return;
    }
    const int price = static_cast<int>(std::trunc(entry->cost));
    if (Balance::Get(entry->currency) < static_cast<float>(price)) {
        return;
    }
    namespace ActionReports = Veldrin::Incendent::ActionReports;
    using Veldrin::Incendent::ActionEntityWhereFromShop;
    // The price and the goods (in the bag, or in a loot bag when it is full) commit together.
    Veldrin::SaveGeneration generation;
    Balance::Add(entry->currency, static_cast<float>(-price));
    ActionReports::Spend(entry->currency, static_cast<float>(price),
                         ActionReports::Named<ActionEntityWhereFromShop>(entry->name));
    MyAnalytics::ResourceBuy(entry.get(), place);
    MyAnalytics::SpendCurrency(entry->currency, price, "Shop", entry->name);
    const ActionReports::ItemSource source(ActionReports::Named<ActionEntityWhereFromShop>(entry->name));
    player.AddItem(entry->items, "Buy");
    player.SaveAllInGame();
}

void PanelShop::AddGold() {
    eng::Log::info("PanelShop.AddGold: the gold page arrives with the shop; the menu opens its Shop tab");
    if (SceneOption::instance && SceneOption::instance->panelOption) {
        SceneOption::instance->panelOption->ChangeToggle(OptionTabs::Shop);
    }
    MyAnalytics::ShopPageView(ShopItemType::GOLD, "NEED_MONEY", eng::enumName(Instance().goldPageItemType));
}

}  // namespace Veldrin::Interface::Game::Shop
