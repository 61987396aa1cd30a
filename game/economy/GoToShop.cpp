/*
 * Runs the prompt for a missing currency and the move from it to the shop. PanelShow stores the
 * currency and SwitchToShop later reads it to choose the tab, so the stored value carries the
 * choice between the two calls. The move needs the in-game menu with both its shop and its option
 * panel; without them the prompt just closes.
 */
#include "game/economy/GoToShop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/core/Localization.h"
#include "game/core/OptionTabs.h"
#include "game/core/PanelOption.h"
#include "game/core/SceneOption.h"
#include "game/economy/PanelShop.h"
#include "game/economy/PanelShopGold.h"
#include "game/economy/ShopPageScroller.h"
#include "game/services/MyAnalytics.h"

ENGINE_REGISTER_COMPONENT(GoToShop, eng::Component)

void GoToShop::reflect(eng::Reflector& r) {
    r.field("MsgText", &GoToShop::MsgText)
        .field("PanelOffer", &GoToShop::PanelOffer)
        .method("SwitchToShop", &GoToShop::SwitchToShop)
        .method("PanelHide", &GoToShop::PanelHide);
}

void GoToShop::PanelShow(Currency currency) {
    _currentCurr = currency;
    const char* key = currency == Currency::SAPPHIRE ? "#NotEnoughSapphire"
                      : currency == Currency::GOLD   ? "#NotEnoughGold"
                                                     : nullptr;
    if (eng::Text* text = MsgText.get(); text && key) {
        text->setText(Localization::GetText(key));
    }
    gameObject()->SetActive(true);
}

void GoToShop::SwitchToShop() {
    using Veldrin::Interface::Game::Shop::PanelShop;
    using Veldrin::Interface::Game::Shop::PanelShopGold;
    using Veldrin::Interface::Game::Shop::ShopPageScroller;
    // Each link may be null, so the whole chain is resolved before anything on screen changes.
    SceneOption* menu = SceneOption::instance;
    PanelShop* shop = menu ? menu->panelShop.get() : nullptr;
    PanelOption* option = menu ? menu->panelOption.get() : nullptr;
    if (!shop || !option) {
        // The main menu has no shop: the prompt closes and nothing else changes.
        eng::Log::warning("GoToShop: no in-game menu with a shop is loaded");
        PanelHide();
        return;
    }
    // An empty optional equals no currency, so without an earlier PanelShow, or after one for
    // another currency, the shop keeps its present selection.
    if (_currentCurr == Currency::SAPPHIRE) {
        shop->SetSelectType(ShopItemType::SAPPHIRE);
    } else if (_currentCurr == Currency::GOLD) {
        shop->SetSelectType(ShopItemType::GOLD);
    }
    if (eng::GameObject* offers = PanelOffer.get()) {
        offers->SetActive(false);
    }
    gameObject()->SetActive(false);
    option->Show();
    option->ChangeToggle(OptionTabs::Shop);
    // The page view is reported even when the bank or its scroller is missing; GOLD then stands in
    // as the page type.
    const PanelShopGold* bank = shop->shopGold.get();
    const ShopPageScroller* pages = bank ? bank->PageScroller.get() : nullptr;
    MyAnalytics::ShopPageView(shop->selectType, "OTHER_TAB",
                              eng::enumName(pages ? pages->itemType() : ShopItemType::GOLD));
}

void GoToShop::PanelHide() {
    gameObject()->SetActive(false);
    eng::Canvas::ForceUpdateCanvases();
}
