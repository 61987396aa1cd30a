#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/core/Currency.h"
#include "game/economy/ShopItemType.h"
#include "game/economy/ShopTemplateActionsItems.h"

namespace eng {
class Sprite;
}  // namespace eng

namespace plat {
template <class R>
class XmlMap;
}  // namespace plat

// A shop catalogue entry (element "shop_template"). What the shop window alone reads (category,
// conduct, ribbons, money and pet lines) arrives with that window.
class ShopTemplate {
public:
    struct Properties {
        // Picture name under "icon/" for an entry of several lines.
        std::string icon;
        // Localisation key of the entry's title.
        std::string name;

        static void xml(plat::XmlMap<Properties>& m);
    };

    // Unique key of the entry; for a real-money entry also the store product id.
    std::string name;
    ShopItemType type = ShopItemType::GOLD;
    Currency currency = Currency::GOLD;
    // In gold or sapphires; not used for real-money and video entries.
    float cost = 0;
    // Listed only in debug builds.
    bool isIgnore = false;
    Properties properties;
    std::vector<ShopTemplateActionsItems> items;

    static void xml(plat::XmlMap<ShopTemplate>& m);

    // The name a report uses: a one-item entry goes by its item definition's own name (empty when
    // no definition has that name), any other by its title key.
    std::string GetNameNotLocalization() const;
    // A one-item entry shows its item's icon (none when the item is not defined), any other the
    // "icon/" picture its properties name.
    std::shared_ptr<eng::Sprite> GetIcon() const;
    // The amount of a one-item entry's line; 1 for any other.
    int GetCount() const;
};
