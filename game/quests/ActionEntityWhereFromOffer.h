/*
 * A where-from entity of kind "offer" that adds no data to the base's Name, so copying the kind
 * and the name, as ItemSource does, reproduces it in full.
 */
#pragma once

#include <string>
#include <utility>

#include "game/quests/ActionEntityWhereFrom.h"

namespace Veldrin::Incendent {

class ActionEntityWhereFromOffer : public ActionEntityWhereFrom {
public:
    static constexpr const char* xmlType = "offer";
    ActionEntityWhereFromOffer() = default;
    explicit ActionEntityWhereFromOffer(std::string name) { Name = std::move(name); }

    const char* kind() const override { return xmlType; }

    static void xml(plat::XmlMap<ActionEntityWhereFromOffer>& m) { m.base<ActionEntityWhereFrom>(); }
};

}  // namespace Veldrin::Incendent
