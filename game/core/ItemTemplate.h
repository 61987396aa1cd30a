#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/EquipedSlot.h"
#include "game/core/ItemInventoryType.h"
#include "game/core/WeaponType.h"
#include "game/player/StatEnum.h"

namespace eng {
class Sprite;
}  // namespace eng

namespace plat {
template <class R>
class XmlMap;
}  // namespace plat

// Flags of an item (element "properties" of an item).
struct ItemProperties {
    bool is_for_build = false;
    bool is_for_use = false;
    std::int64_t despawn_time = 0;

    static constexpr const char* xmlType = "properties";
    static void xml(plat::XmlMap<ItemProperties>& m);
};

// One of the item's own stat values (element "stat" under "stats").
struct ItemStat {
    StatEnum name = StatEnum::HP;
    float value = 0;

    static constexpr const char* xmlType = "stat";
    static void xml(plat::XmlMap<ItemStat>& m);
};

// A stat the item grants to its targets while worn (element "stat" under "extra").
struct ItemStatModify {
    StatEnum name = StatEnum::HP;
    float value = 0;
    // The targets: comma-separated item types and item names; empty means every item.
    std::string modify;

    static constexpr const char* xmlType = "stat";
    static void xml(plat::XmlMap<ItemStatModify>& m);

    bool CanModifyType(WeaponType type) const;
    bool CanModifyItem(const std::string& itemName) const;

    // A type list splits at commas only; an entry that is a WeaponType name (exact case) or the number
    // of one is a type, anything else an item name. Blanks around an entry are not part of it.
    static std::vector<WeaponType> PaseToWeaponTypeList(std::string_view text);
    static std::vector<std::string> PaseToStringList(std::string_view text);
};

// A stat change applied when the item is used (element "heal" under "actions").
struct ItemActions {
    StatEnum stat = StatEnum::HP;
    int value = 0;

    static constexpr const char* xmlType = "heal";
    static void xml(plat::XmlMap<ItemActions>& m);
};

// One item definition (element "item_template"); also stored whole inside saved stacks.
class ItemTemplate {
public:
    int itemId = 0;
    std::string itemName;
    EquipedSlot slot = EquipedSlot::Inventory;
    WeaponType type = WeaponType::None;
    bool remove_type = true;
    int max_stack = 0;
    int m_durability = 0;
    ItemProperties properties;
    std::vector<ItemStat> stats;
    std::vector<ItemStatModify> stats_modify;
    std::vector<ItemActions> actions;

    static constexpr const char* xmlType = "item_template";
    static void xml(plat::XmlMap<ItemTemplate>& m);

    // Filled and read by the inventory window: the item types of each filter page.
    static std::map<ItemInventoryType, std::vector<WeaponType>>& ItemInventoryCategory();

    bool is_for_equip() const { return slot != EquipedSlot::Inventory; }
    bool forShooting() const { return type == WeaponType::Bow; }
    // ArmorK when the type is in the "armor" list (tested first), WeaponK when in the "weapon" list,
    // else 1; 1 as well while the tuning values cannot be read.
    float durabilityMultiK() const;
    // The durability a new stack starts with: the base scaled by the factor.
    int durability() const;

    // The first stat of that name; 0 when none.
    float getStatValue(StatEnum stat) const;

    // Loaded on the first call and kept.
    std::shared_ptr<eng::Sprite> GetIcon();

    std::string GetNameLocalization() const;
    std::string GetDescriptionLocalization() const;
    std::string GetActionsLocalization() const;
    std::string GetStatsLocalization() const;
    std::string GetExtraLocalization() const;
    std::string GetDurabilityLocalization() const;
    // A stack's durability, shown on the unscaled base.
    std::string GetDurabilityLocalization(int stackDurability) const;
    std::string GetInfoLocalization() const;

    // "25%" for values up to 1, else the value itself.
    static std::string ValueText(float value);

private:
    std::shared_ptr<eng::Sprite> icon_;
    bool iconLoaded_ = false;
};
