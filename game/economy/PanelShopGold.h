#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/economy/EssenceSourceEnum.h"
#include "game/economy/ShopCategory.h"
#include "game/economy/ShopItemType.h"
#include "game/economy/ShopTemplateActionsItems.h"
#include "game/economy/ShopTemplateActionsMoney.h"
#include "game/economy/ShopTemplateActionsPet.h"

namespace eng {
class GameObject;
class RectTransform;
}  // namespace eng

class EventBuyItem;
class EventReceiptCommitted;
class ShopTemplate;

namespace Veldrin::Interface::Game::Offer {
class Offer;
}

namespace Veldrin::Interface::Game::Sales {
class SalesPanelAddon;
}

namespace Veldrin::Interface::Game::Shop {

class PanelShopSlotTemplate;
using Veldrin::Interface::Game::Sales::SalesPanelAddon;
class ShopPageScroller;

// The card tabs of the shop (gold bank, sapphire bank, special bundles): their entries as cards in the
// page scroller. It also grants the store's purchases, for the whole life of the menu scene, so that a
// purchase finished while the shop is closed is granted too.
class PanelShopGold : public eng::Component {
    ENGINE_COMPONENT(PanelShopGold)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::GameObject> panelLoading;
    eng::Ref<eng::RectTransform> panelContentRectTransform;
    eng::Ref<eng::RectTransform> panelTemplateRectTransform;
    std::vector<eng::Ref<PanelShopSlotTemplate>> cards;
    // The entries of the tab shown.
    std::shared_ptr<const std::vector<std::shared_ptr<ShopTemplate>>> selectItems;
    eng::Ref<SalesPanelAddon> SalesAddon;
    eng::Ref<ShopPageScroller> PageScroller;
    ShopItemType selectType = ShopItemType::GOLD;

    // Subscribes the store grant; the menu scene calls it once, when it is created.
    void Init();
    void OnDisable() override;
    void OnDestroy() override;

    void Show(ShopItemType type);
    void Hide();
    void SetChild();
    // Starts the store purchase of a real-money entry.
    void BuyItem(const ShopTemplate& entry);
    // Grants a finished store purchase: a catalogue entry, else an offer, of the product's name. For a
    // receipt, the grant and the receipt commit together, and only then is the purchase `granted`.
    void BuyItemListener(EventBuyItem& event);
    // A receipt this shop has already granted, committed on disk.
    void ReceiptListener(EventReceiptCommitted& event);
    std::shared_ptr<ShopTemplate> TryGetTemplate(const std::string& name) const;
    std::shared_ptr<Veldrin::Interface::Game::Offer::Offer> TryGetOffer(const std::string& name) const;
    // The running category bonus sale's coefficient for `category`; none without one.
    static std::optional<float> CheckBonus(ShopCategory category);
    // A one-time entry (conduct PURCHASED) keeps a purchase row once bought, which its card reads as
    // bought; in the caller's generation, with the price or the receipt.
    static void RecordPurchase(const ShopTemplate& entry);

private:
    bool _subscribed = false;

    void unsubscribe();
    static void hidePreviews();
    // The lines, granted with their bonus awards and the receipt in one generation; true once that
    // generation is on disk.
    bool grant(const std::vector<ShopTemplateActionsItems>& items,
               const std::vector<ShopTemplateActionsMoney>& moneys,
               const std::vector<ShopTemplateActionsPet>& pets, EssenceSourceEnum bonusSource,
               const std::string& receipt, const std::string& sourceName, const ShopTemplate* bought);
};

}  // namespace Veldrin::Interface::Game::Shop
