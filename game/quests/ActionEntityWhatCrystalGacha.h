/*
 * A subject of kind crystal_gacha that stores nothing of its own and relies on the base for its
 * data.
 */
#pragma once

#include <string>
#include <utility>

#include "game/quests/ActionEntityWhat.h"

namespace Veldrin::Incendent {

class ActionEntityWhatCrystalGacha : public ActionEntityWhat {
public:
    static constexpr const char* xmlType = "crystal_gacha";
    ActionEntityWhatCrystalGacha() = default;
    // Explicit, so a plain string never turns into this kind unnoticed.
    explicit ActionEntityWhatCrystalGacha(std::string name) { Name = std::move(name); }

    const char* kind() const override { return xmlType; }

    static void xml(plat::XmlMap<ActionEntityWhatCrystalGacha>& m) { m.base<ActionEntityWhat>(); }
};

}  // namespace Veldrin::Incendent
