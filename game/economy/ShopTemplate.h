#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/core/Currency.h"
#include "game/economy/Conduct.h"
#include "game/economy/ShopCategory.h"
#include "game/economy/ShopItemType.h"
#include "game/economy/ShopRibbon.h"
#include "game/economy/ShopTemplateAction.h"
#include "game/economy/ShopTemplateActionsItems.h"
#include "game/economy/ShopTemplateActionsMoney.h"
#include "game/economy/ShopTemplateActionsPet.h"
#include "game/economy/TypeView.h"

namespace eng {
class Sprite;
}  // namespace eng

namespace plat {
template <class R>
class XmlMap;
}  // namespace plat

// How a catalogue entry looks: its picture, view and texts.
struct ShopTemplateProperties {
    // Picture name: "UI/Shop/" for the card, "icon/" for an entry of several lines, and for a
    // MODEL view the pet preview "prefab/NPC_UI/" + icon + "Shop".
    std::string icon;
    TypeView view = TypeView::ART;
    // Localisation key of the entry's title (bank cards show it as written).
    std::string name;
    // Localisation key of the card's short line; empty for none.
    std::string text;
    // Localisation key of the long description.
    std::string description;

    static void xml(plat::XmlMap<ShopTemplateProperties>& m);
};

// A shop catalogue entry (element "shop_template"): its tab, price, what the card does once bought,
// how it looks and what it grants. Held by shared ownership: cards, timers and the reward panel keep
// their entry alive after the catalogue is dropped at the shop's close.
class ShopTemplate {
public:
    // The item tab's section, or GOLD / SAPPHIRE for bank packs.
    ShopCategory Category = ShopCategory::Resources;
    // Unique key of the entry; for a real-money entry also the store product id; key of its purchase row.
    std::string name;
    ShopItemType type = ShopItemType::GOLD;
    Currency currency = Currency::GOLD;
    Conduct conduct = Conduct::STATIC;
    // Cool-down of a TIMER entry, in minutes.
    float time = 0;
    // In gold or sapphires; not used for real-money and video entries.
    float cost = 0;
    // Listed only in debug builds.
    bool isIgnore = false;
    ShopRibbon ribbon = ShopRibbon::NONE;
    ShopTemplateProperties properties;
    std::vector<ShopTemplateActionsItems> items;
    std::vector<ShopTemplateActionsMoney> money;
    std::vector<ShopTemplateActionsPet> pet;
    std::vector<ShopTemplateActionsSpecial> special;

    static void xml(plat::XmlMap<ShopTemplate>& m);

    // The card's picture, "UI/Shop/" + properties.icon; null when there is none.
    std::shared_ptr<eng::Sprite> GetShopIcon() const;
    // A one-item entry shows its item's icon (none when the item is not defined), any other the
    // "icon/" picture its properties name.
    std::shared_ptr<eng::Sprite> GetIcon() const;
    // A one-item entry goes by its item's localised name, any other by its title key's text.
    std::string GetName() const;
    // The name a report uses: a one-item entry goes by its item definition's own name (empty when
    // no definition has that name), any other by its title key.
    std::string GetNameNotLocalization() const;
    // A one-item entry's item description, any other the text of its description key.
    std::string GetDescription() const;
    // As GetDescription, but an equippable single item shows its stats and durability instead.
    std::string GetItemDescription() const;
    // The amount of a one-item entry's line; 1 for any other.
    int GetCount() const;
    int GetItemsCount() const { return static_cast<int>(items.size()); }

private:
    // The definition of a one-item entry's item; null for other entries and for unknown items.
    std::shared_ptr<ItemTemplate> singleItem() const;
    bool isSingleItem() const { return items.size() == 1; }
};
