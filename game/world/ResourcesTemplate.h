#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/Currency.h"
#include "game/core/WeaponType.h"
#include "game/world/ResourcesTypeHP.h"

class RouletteAwards;

namespace plat {
template <class R>
class XmlMap;
}  // namespace plat

// An item drop of a resource (element "add_item"): fixed on every hit, or one entry of a weighted list.
struct ResourcesActionAddItem {
    std::string item_name;  // an item definition of "data/items"
    int amount = -1;        // 0 or less: computed from the hit when the resource has a base value
    int weight = 0;         // only inside a list

    static constexpr const char* xmlType = "add_item";
    static void xml(plat::XmlMap<ResourcesActionAddItem>& m);
};

// A money drop of a resource (element "add_money").
struct ResourcesActionAddMoney {
    Currency currency = Currency::GOLD;
    int amount = 0;  // 0 or less: computed from the hit when the resource has a base value
    int weight = 0;  // only inside a list

    static constexpr const char* xmlType = "add_money";
    static void xml(plat::XmlMap<ResourcesActionAddMoney>& m);
};

// A weighted drop list (element "list"): each hit draws at most one of its entries.
struct ResourcesAddItemList {
    std::vector<ResourcesActionAddItem> add_item;
    std::vector<ResourcesActionAddMoney> add_money;

    static constexpr const char* xmlType = "list";
    static void xml(plat::XmlMap<ResourcesAddItemList>& m);

    int GetWeight() const;
    // One draw of r over 1 .. W - 1 for the total weight W, money entries weighed before items: the
    // last unit of weight is never drawn, so with two entries of weight 1 the first always comes.
    RouletteAwards GetReward() const;
};

// One gatherable resource (element "resource_template"). Shared and read-only once loaded.
struct ResourcesTemplate {
    int resource_id = 0;
    std::string name;                    // "#" + name is the title key of the target bar
    WeaponType type = WeaponType::Hand;  // the tool kind that gathers it
    ResourcesTypeHP type_hp = ResourcesTypeHP::hp;
    float baseValue = 0;  // base of the drop-amount formula; 0 or less: no formula
    int count_min = 1;    // rolled amount, included
    int count_max = 1;    // rolled amount, excluded unless equal to count_min
    bool despawn = true;  // disappears when emptied
    int respawn = 0;      // seconds of play time until it returns; 0 = never

    std::vector<ResourcesAddItemList> list;
    std::vector<ResourcesActionAddItem> add_item;
    std::vector<ResourcesActionAddMoney> add_money;

    static constexpr const char* xmlType = "resource_template";
    static void xml(plat::XmlMap<ResourcesTemplate>& m);

    // The fixed drops as one bundle: every money line, then every item line.
    RouletteAwards GetReward() const;
};
