#include "game/economy/ShopTemplate.h"

#include "game/core/ItemTemplate.h"
#include "game/core/MyLoad.h"
#include "platform/xml/XmlSerializer.h"

void ShopTemplate::Properties::xml(plat::XmlMap<Properties>& m) {
    m.attribute("icon", &Properties::icon);
    m.attribute("name", &Properties::name);
}

void ShopTemplate::xml(plat::XmlMap<ShopTemplate>& m) {
    m.attribute("name", &ShopTemplate::name);
    m.attribute("type", &ShopTemplate::type);
    m.attribute("currency", &ShopTemplate::currency);
    m.attribute("cost", &ShopTemplate::cost);
    m.attribute("isIgnore", &ShopTemplate::isIgnore);
    m.element("properties", &ShopTemplate::properties);
    m.flatList("add_item", &ShopTemplate::items);
}

std::string ShopTemplate::GetNameNotLocalization() const {
    if (items.size() != 1) {
        return properties.name;
    }
    const std::shared_ptr<ItemTemplate> definition = items.front().itemInfo();
    return definition ? definition->itemName : std::string();
}

std::shared_ptr<eng::Sprite> ShopTemplate::GetIcon() const {
    if (items.size() != 1) {
        return MyLoad::GetIcon(properties.icon, false);
    }
    const std::shared_ptr<ItemTemplate> definition = items.front().itemInfo();
    return definition ? definition->GetIcon() : nullptr;
}

int ShopTemplate::GetCount() const {
    return items.size() == 1 ? items.front().amount : 1;
}
