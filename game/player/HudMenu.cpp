/*
 * Opens a tab of the in-game menu and reports shop page views, coping with a menu or shop panel
 * that is not there.
 */
#include "game/player/HudMenu.h"

#include "engine/core/Log.h"
#include "game/core/PanelOption.h"
#include "game/core/SceneOption.h"
#include "game/economy/PanelShop.h"
#include "game/services/MyAnalytics.h"

bool OpenMenuTab(OptionTabs tab) {
    PanelOption* menu = SceneOption::instance ? SceneOption::instance->panelOption.get() : nullptr;
    if (!menu) {
        eng::Log::info("the in-game menu is not loaded: the HUD button opens nothing");
        return false;
    }
    menu->ShowGroup(tab);
    return true;
}

void ReportShopPageView(const std::string& place) {
    // With no current shop the view is still reported, as the ITEM page with GOLD as the type.
    const auto* shop = Veldrin::Interface::Game::Shop::PanelShop::Current();
    MyAnalytics::ShopPageView(
        shop ? shop->selectType : ShopItemType::ITEM, place,
        shop ? shop->PageScrollerTab() : std::string(eng::enumName(ShopItemType::GOLD)));
}
