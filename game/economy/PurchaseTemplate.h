#pragma once

#include <string>

#include "platform/text/DateTime.h"
#include "platform/xml/XmlSerializer.h"

// The last purchase of one shop entry, for its cool-down.
class PurchaseTemplate {
public:
    std::string name;         // the shop entry's name
    plat::DateTime dateTime;  // network time of the last purchase

    static constexpr const char* xmlType = "purchase";
    static void xml(plat::XmlMap<PurchaseTemplate>& m) {
        m.attribute("name", &PurchaseTemplate::name);
        m.attribute("datetime", &PurchaseTemplate::dateTime);
    }
};
