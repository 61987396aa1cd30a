#include "game/economy/ShopCollection.h"

#include <algorithm>

#include "game/core/BuildSettings.h"
#include "game/core/DesignDocument.h"

std::shared_ptr<ShopCollection> ShopCollection::LoadFromTextAsset(const std::string& path) {
    return DesignDocument::LoadAsset<ShopCollection>(path);
}

std::shared_ptr<ShopCollection> ShopCollection::LoadFromText(std::string_view text, const std::string& source,
                                                             std::vector<std::string>& errors) {
    return DesignDocument::Read<ShopCollection>(
        text, source, errors, [&](ShopCollection& collection, const pugi::xml_node& root) {
            DesignDocument::ReadEntries<ShopTemplate>(
                root, "shop_template", errors, [&](ShopTemplate&& entry, const pugi::xml_node&) {
                    collection.Templates.push_back(std::make_shared<ShopTemplate>(std::move(entry)));
                });
        });
}

std::vector<std::shared_ptr<ShopTemplate>> ShopCollection::GetTemplatesType(ShopItemType type) const {
    std::vector<std::shared_ptr<ShopTemplate>> kept;
    for (const auto& entry : Templates) {
        if (entry->type == type && (!entry->isIgnore || BuildSettings::isDebug())) {
            kept.push_back(entry);
        }
    }
    return kept;
}

std::shared_ptr<ShopTemplate> ShopCollection::GetTemplate(const std::string& name) const {
    for (const auto& entry : Templates) {
        if (entry->name == name) {
            return entry;
        }
    }
    return nullptr;
}

std::shared_ptr<ShopTemplate> ShopCollection::GetTemplateWithItem(const std::string& itemName) const {
    for (const auto& entry : GetTemplatesType(ShopItemType::ITEM)) {
        if (std::any_of(entry->items.begin(), entry->items.end(),
                        [&](const ShopTemplateActionsItems& line) { return line.name == itemName; })) {
            return entry;
        }
    }
    return nullptr;
}

std::shared_ptr<ShopTemplate> ShopCollection::GetTemplateWithItemCount(const std::string& itemName,
                                                                       int /*count*/) const {
    return GetTemplateWithItem(itemName);
}

bool ShopCollection::HasItem(const std::string& itemName) const {
    return GetTemplateWithItem(itemName) != nullptr;
}
