#pragma once

#include <string>

#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Incendent {

// What a quest action or a logged record was done with: a tool, a currency, a pet.
// Each kind is written with its name in "xsi:type".
class ActionEntityWhereWith {
public:
    static constexpr const char* xmlType = "ActionEntityWhereWith";

    virtual ~ActionEntityWhereWith() = default;

    std::string Name;

    // The kind's "xsi:type" name.
    virtual const char* kind() const = 0;

    static void xml(plat::XmlMap<ActionEntityWhereWith>& m) {
        m.attribute("name", &ActionEntityWhereWith::Name);
    }

protected:
    ActionEntityWhereWith() = default;
    ActionEntityWhereWith(const ActionEntityWhereWith&) = default;
    ActionEntityWhereWith& operator=(const ActionEntityWhereWith&) = default;
};

}  // namespace Veldrin::Incendent
