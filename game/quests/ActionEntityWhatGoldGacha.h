/*
 * A subject of kind gold_gacha, with the same shape as the crystal_gacha one; the type name is
 * what separates the two in data.
 */
#pragma once

#include <string>
#include <utility>

#include "game/quests/ActionEntityWhat.h"

namespace Veldrin::Incendent {

class ActionEntityWhatGoldGacha : public ActionEntityWhat {
public:
    static constexpr const char* xmlType = "gold_gacha";
    ActionEntityWhatGoldGacha() = default;
    explicit ActionEntityWhatGoldGacha(std::string name) { Name = std::move(name); }

    const char* kind() const override { return xmlType; }

    static void xml(plat::XmlMap<ActionEntityWhatGoldGacha>& m) { m.base<ActionEntityWhat>(); }
};

}  // namespace Veldrin::Incendent
