/*
 * A where-from entity of kind "gold_gacha" with the inherited Name as its whole data; its xmlType
 * hides the base's constant, so kind() returns this kind's name and not the base's.
 */
#pragma once

#include <string>
#include <utility>

#include "game/quests/ActionEntityWhereFrom.h"

namespace Veldrin::Incendent {

class ActionEntityWhereFromGoldGacha : public ActionEntityWhereFrom {
public:
    static constexpr const char* xmlType = "gold_gacha";
    ActionEntityWhereFromGoldGacha() = default;
    explicit ActionEntityWhereFromGoldGacha(std::string name) { Name = std::move(name); }

    const char* kind() const override { return xmlType; }

    static void xml(plat::XmlMap<ActionEntityWhereFromGoldGacha>& m) { m.base<ActionEntityWhereFrom>(); }
};

}  // namespace Veldrin::Incendent
