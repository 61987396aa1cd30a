/*
 * Holds the shared part of the reward lines: construction, the common XML fields and the weight's
 * log text. Derived lines pull these fields in through base<ShopTemplateAction>().
 */
#include "game/economy/ShopTemplateAction.h"

#include <utility>

#include "platform/text/Numbers.h"

// Though pure virtual, the destructor needs this body because derived destructors call it.
ShopTemplateAction::~ShopTemplateAction() = default;

ShopTemplateAction::ShopTemplateAction(std::string name, bool bonus) : name(std::move(name)), Bonus(bonus) {}

void ShopTemplateAction::xml(plat::XmlMap<ShopTemplateAction>& m) {
    m.attribute("name", &ShopTemplateAction::name);
    m.attribute("int_number", &ShopTemplateAction::IntervalNumber);
    m.attribute("weight", &ShopTemplateAction::Weight);
    m.element("Bonus", &ShopTemplateAction::Bonus);
}

std::string ShopTemplateAction::WeightText() const {
    // Tests presence, not value, so a weight of 0 is still printed.
    return Weight ? plat::formatFloat(*Weight) : std::string();
}

void ShopTemplateActionsSpecial::xml(plat::XmlMap<ShopTemplateActionsSpecial>& m) {
    m.base<ShopTemplateAction>();
    m.attribute("special", &ShopTemplateActionsSpecial::special);
    m.attribute("is_active", &ShopTemplateActionsSpecial::is_active);
}
