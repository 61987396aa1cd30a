/*
 * Maps catalogue entries to XML and works out the picture, texts and amount shown for them. Most
 * getters branch on whether the entry has exactly one item line: if so they read that item's
 * definition, otherwise the entry's own properties. A single item with no definition gives null or
 * an empty string, with no fallback to the properties. GetShopIcon does not branch and uses
 * properties.icon for both kinds.
 */
#include "game/economy/ShopTemplate.h"

#include "game/core/ItemTemplate.h"
#include "game/core/Localization.h"
#include "game/core/MyLoad.h"
#include "platform/xml/XmlSerializer.h"

void ShopTemplateProperties::xml(plat::XmlMap<ShopTemplateProperties>& m) {
    m.attribute("icon", &ShopTemplateProperties::icon);
    m.attribute("type_view", &ShopTemplateProperties::view);
    m.attribute("name", &ShopTemplateProperties::name);
    m.attribute("text", &ShopTemplateProperties::text);
    m.attribute("description", &ShopTemplateProperties::description);
}

void ShopTemplate::xml(plat::XmlMap<ShopTemplate>& m) {
    m.attribute("category", &ShopTemplate::Category);
    m.attribute("name", &ShopTemplate::name);
    m.attribute("type", &ShopTemplate::type);
    m.attribute("currency", &ShopTemplate::currency);
    m.attribute("conduct", &ShopTemplate::conduct);
    m.attribute("time", &ShopTemplate::time);
    m.attribute("cost", &ShopTemplate::cost);
    m.attribute("isIgnore", &ShopTemplate::isIgnore);
    m.attribute("ribbon", &ShopTemplate::ribbon);
    m.element("properties", &ShopTemplate::properties);
    // The number of these lines alone decides whether the entry counts as a single item; money and
    // pet lines beside one item do not change that.
    m.flatList("add_item", &ShopTemplate::items);
    m.flatList("add_money", &ShopTemplate::money);
    m.flatList("add_pet", &ShopTemplate::pet);
    m.flatList("add_special", &ShopTemplate::special);
}

// The size test comes first, so front() is never called on an empty list.
std::shared_ptr<ItemTemplate> ShopTemplate::singleItem() const {
    return isSingleItem() ? items.front().itemInfo() : nullptr;
}

std::shared_ptr<eng::Sprite> ShopTemplate::GetShopIcon() const {
    return MyLoad::sprite("UI/Shop/" + properties.icon, true);
}

std::shared_ptr<eng::Sprite> ShopTemplate::GetIcon() const {
    if (!isSingleItem()) {
        return MyLoad::GetIcon(properties.icon, false);
    }
    const std::shared_ptr<ItemTemplate> definition = singleItem();
    return definition ? definition->GetIcon() : nullptr;
}

std::string ShopTemplate::GetName() const {
    if (!isSingleItem()) {
        return Localization::GetText(properties.name);
    }
    const std::shared_ptr<ItemTemplate> definition = singleItem();
    return definition ? definition->GetNameLocalization() : std::string();
}

std::string ShopTemplate::GetNameNotLocalization() const {
    if (!isSingleItem()) {
        return properties.name;
    }
    const std::shared_ptr<ItemTemplate> definition = singleItem();
    return definition ? definition->itemName : std::string();
}

std::string ShopTemplate::GetDescription() const {
    if (!isSingleItem()) {
        return Localization::GetText(properties.description);
    }
    const std::shared_ptr<ItemTemplate> definition = singleItem();
    return definition ? definition->GetDescriptionLocalization() : std::string();
}

std::string ShopTemplate::GetItemDescription() const {
    const std::shared_ptr<ItemTemplate> definition = singleItem();
    // Null here means either not a single item or an unknown one. GetDescription then gives the
    // description key's text for the first and an empty string for the second.
    if (!definition || !definition->is_for_equip()) {
        return GetDescription();
    }
    return definition->GetStatsLocalization() + definition->GetDurabilityLocalization();
}

// One line of 50 items gives 50; two such lines, or money alone, give 1.
int ShopTemplate::GetCount() const {
    return isSingleItem() ? items.front().amount : 1;
}
