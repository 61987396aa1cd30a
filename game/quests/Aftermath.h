/*
 * Holds one reward group as separate lists of items, money and pets, each mapped to its own
 * element name, plus the way it is presented. Order is kept within a list but not between lists.
 */
#pragma once

#include <vector>

#include "game/economy/ShopTemplateActionsItems.h"
#include "game/economy/ShopTemplateActionsMoney.h"
#include "game/economy/ShopTemplateActionsPet.h"
#include "game/quests/ActionType.h"

namespace Veldrin::Incendent {

// One group of reward lines paid when the player claims an incident.
struct Aftermath {
    IncindentAfterMathUI Ui = IncindentAfterMathUI::Standart;
    std::vector<ShopTemplateActionsItems> Items;
    std::vector<ShopTemplateActionsMoney> Money;
    std::vector<ShopTemplateActionsPet> Pet;

    static constexpr const char* xmlType = "aftermath_item";
    static void xml(plat::XmlMap<Aftermath>& m) {
        m.attribute("ui", &Aftermath::Ui)
            .flatList("add_item", &Aftermath::Items)
            .flatList("add_money", &Aftermath::Money)
            .flatList("add_pet", &Aftermath::Pet);
    }
};

}  // namespace Veldrin::Incendent
