#pragma once

#include <string>
#include <vector>

#include "game/economy/ShopItemType.h"
#include "game/economy/ShopTemplateActionsItems.h"

// A shop catalogue entry. Only what the analytics reports read is here yet; the catalogue brings the
// rest (price, currency, conduct, the other line kinds, the document mapping).
class ShopTemplate {
public:
    struct Properties {
        // Localisation key of the entry's title.
        std::string name;
    };

    // Unique key of the entry; for a real-money entry also the store product id.
    std::string name;
    ShopItemType type = ShopItemType::GOLD;
    Properties properties;
    std::vector<ShopTemplateActionsItems> items;

    // The name a report uses: a one-item entry goes by its item definition's own name (empty when
    // no definition has that name), any other by its title key.
    std::string GetNameNotLocalization() const;
};
