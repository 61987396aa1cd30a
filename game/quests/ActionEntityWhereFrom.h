#pragma once

#include <string>

#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Incendent {

// Where a quest action's or a logged record's thing came from: a creature, a resource, the shop, a craft, ...
// Each kind is written with its name in "xsi:type".
class ActionEntityWhereFrom {
public:
    static constexpr const char* xmlType = "ActionEntityWhereFrom";

    virtual ~ActionEntityWhereFrom() = default;

    std::string Name;

    // The kind's "xsi:type" name.
    virtual const char* kind() const = 0;

    static void xml(plat::XmlMap<ActionEntityWhereFrom>& m) {
        m.attribute("name", &ActionEntityWhereFrom::Name);
    }

protected:
    ActionEntityWhereFrom() = default;
    ActionEntityWhereFrom(const ActionEntityWhereFrom&) = default;
    ActionEntityWhereFrom& operator=(const ActionEntityWhereFrom&) = default;
};

}  // namespace Veldrin::Incendent
