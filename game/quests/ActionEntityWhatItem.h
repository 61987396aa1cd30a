/*
 * A what entity of kind "item" that adds a weapon type to the base's data, written as "subtype"
 * next to whatever the base maps.
 */
#pragma once

#include <string>
#include <utility>

#include "game/core/WeaponType.h"
#include "game/quests/ActionEntityWhat.h"

namespace Veldrin::Incendent {

class ActionEntityWhatItem : public ActionEntityWhat {
public:
    static constexpr const char* xmlType = "item";
    ActionEntityWhatItem() = default;
    explicit ActionEntityWhatItem(std::string name) { Name = std::move(name); }
    // Stays None until set by hand, since the name constructor does not look it up.
    WeaponType Subtype = WeaponType::None;

    const char* kind() const override { return xmlType; }

    static void xml(plat::XmlMap<ActionEntityWhatItem>& m) {
        m.base<ActionEntityWhat>().attribute("subtype", &ActionEntityWhatItem::Subtype);
    }
};

}  // namespace Veldrin::Incendent
