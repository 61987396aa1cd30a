#pragma once

#include <string>

#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Incendent {

// What a quest action or a logged record is about: an item, a creature, a currency, a button, ...
// Each kind is written with its name in "xsi:type".
class ActionEntityWhat {
public:
    static constexpr const char* xmlType = "ActionEntityWhat";

    virtual ~ActionEntityWhat() = default;

    std::string Name;
    float Amount = 1;

    // The kind's "xsi:type" name.
    virtual const char* kind() const = 0;

    static void xml(plat::XmlMap<ActionEntityWhat>& m) {
        m.attribute("name", &ActionEntityWhat::Name).attribute("amount", &ActionEntityWhat::Amount);
    }

protected:
    ActionEntityWhat() = default;
    ActionEntityWhat(const ActionEntityWhat&) = default;
    ActionEntityWhat& operator=(const ActionEntityWhat&) = default;
};

}  // namespace Veldrin::Incendent
