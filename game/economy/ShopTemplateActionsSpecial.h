#pragma once

#include <string>

#include "game/economy/ShopTemplateAction.h"

// A special reward line. The economy carries it unchanged; nothing grants it.
struct ShopTemplateActionsSpecial : ShopTemplateAction {
    std::string special;
    bool is_active = false;

    ShopTemplateActionsSpecial() = default;

    static constexpr const char* xmlType = "add_special";
    static void xml(plat::XmlMap<ShopTemplateActionsSpecial>& m);
};
