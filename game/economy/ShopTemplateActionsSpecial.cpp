/*
 * Maps a special line to XML: the shared fields first, then its own two.
 */
#include "game/economy/ShopTemplateActionsSpecial.h"

void ShopTemplateActionsSpecial::xml(plat::XmlMap<ShopTemplateActionsSpecial>& m) {
    m.base<ShopTemplateAction>();
    m.attribute("special", &ShopTemplateActionsSpecial::special);
    m.attribute("is_active", &ShopTemplateActionsSpecial::is_active);
}
