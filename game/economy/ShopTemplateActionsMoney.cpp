/*
 * Builds, maps and prints money grant lines, adding currency, amount and stock to the shared
 * fields.
 */
#include "game/economy/ShopTemplateActionsMoney.h"

#include <utility>

#include "game/core/Balance.h"

// Leaves name empty; the currency field alone identifies the money.
ShopTemplateActionsMoney::ShopTemplateActionsMoney(Currency currency, int amount, bool bonus)
    : ShopTemplateActionsMoney(std::string(), currency, amount, bonus) {}

ShopTemplateActionsMoney::ShopTemplateActionsMoney(std::string name, Currency currency, int amount,
                                                   bool bonus)
    : ShopTemplateAction(std::move(name), bonus), currency(currency), amount(amount) {}

std::string ShopTemplateActionsMoney::ToString() const {
    // The separators are fixed, so a line with neither name nor weight gives text that starts and
    // ends with a space.
    return name + " " + Balance::CurrencyName(currency) + " " + std::to_string(amount) + " " + WeightText();
}

void ShopTemplateActionsMoney::xml(plat::XmlMap<ShopTemplateActionsMoney>& m) {
    m.base<ShopTemplateAction>();
    m.attribute("currency", &ShopTemplateActionsMoney::currency);
    m.attribute("amount", &ShopTemplateActionsMoney::amount);
    m.attribute("in_stock", &ShopTemplateActionsMoney::InStock);
}
