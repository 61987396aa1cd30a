#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/economy/ShopTemplate.h"

// The shop catalogue (root "shop_templates"), one document per test group: "data/shop" followed by
// the group's name. Lookups run in document order and compare names exactly.
class ShopCollection {
public:
    static constexpr const char* kRoot = "shop_templates";

    std::vector<std::shared_ptr<ShopTemplate>> Templates;

    // Null, with data errors logged, when the document is missing, malformed or has another root; a
    // broken entry is reported and skipped.
    static std::shared_ptr<ShopCollection> LoadFromTextAsset(const std::string& path);
    static std::shared_ptr<ShopCollection> LoadFromText(std::string_view text, const std::string& source,
                                                        std::vector<std::string>& errors);

    // The entries of a tab; ignored ones only in debug builds.
    std::vector<std::shared_ptr<ShopTemplate>> GetTemplatesType(ShopItemType type) const;
    // The same, narrowed to one category (an item-tab section or a bank page).
    std::vector<std::shared_ptr<ShopTemplate>> GetTemplatesType(ShopItemType type,
                                                                ShopCategory category) const;
    // Every entry paid in that currency, ignored ones included: the store registers the REAL ones.
    std::vector<std::shared_ptr<ShopTemplate>> GetTemplatesFrom(Currency currency) const;
    // The first entry of that name on any tab, ignored ones included.
    std::shared_ptr<ShopTemplate> GetTemplate(const std::string& name) const;
    // The first item-tab entry with an item line of that name; null when none.
    std::shared_ptr<ShopTemplate> GetTemplateWithItem(const std::string& itemName) const;
    // As GetTemplateWithItem: the count does not narrow the search.
    std::shared_ptr<ShopTemplate> GetTemplateWithItemCount(const std::string& itemName, int count) const;
    bool HasItem(const std::string& itemName) const;

    // The entries, one line each, to the developer log.
    void PrintArray() const;
};
