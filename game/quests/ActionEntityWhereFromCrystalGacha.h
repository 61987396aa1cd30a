/*
 * A where-from entity of kind "crystal_gacha" whose data is the inherited Name alone; its kind
 * string differs from "gold_gacha", so the two stay distinct even when their names are equal.
 */
#pragma once

#include <string>
#include <utility>

#include "game/quests/ActionEntityWhereFrom.h"

namespace Veldrin::Incendent {

class ActionEntityWhereFromCrystalGacha : public ActionEntityWhereFrom {
public:
    static constexpr const char* xmlType = "crystal_gacha";
    ActionEntityWhereFromCrystalGacha() = default;
    explicit ActionEntityWhereFromCrystalGacha(std::string name) { Name = std::move(name); }

    const char* kind() const override { return xmlType; }

    static void xml(plat::XmlMap<ActionEntityWhereFromCrystalGacha>& m) { m.base<ActionEntityWhereFrom>(); }
};

}  // namespace Veldrin::Incendent
