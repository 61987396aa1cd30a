/*
 * Builds pet grant lines and maps them to XML, adding colour and an optional stock figure to the
 * shared line fields.
 */
#include "game/economy/ShopTemplateActionsPet.h"

#include <utility>

ShopTemplateActionsPet::ShopTemplateActionsPet(std::string name, NPCColorEnum color, bool bonus)
    : ShopTemplateAction(std::move(name), bonus), color(color) {}

void ShopTemplateActionsPet::xml(plat::XmlMap<ShopTemplateActionsPet>& m) {
    m.base<ShopTemplateAction>();
    m.attribute("color", &ShopTemplateActionsPet::color);
    m.attribute("in_stock", &ShopTemplateActionsPet::InStock);
}
