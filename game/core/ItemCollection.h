#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/ItemGlobalProperties.h"
#include "game/core/ItemTemplate.h"

// The item document (root "item_templates"): the global type lists and the definitions in document order.
class ItemCollection {
public:
    static constexpr const char* kRoot = "item_templates";

    ItemGlobalProperties Properties;
    std::vector<std::shared_ptr<ItemTemplate>> Items;

    // Reads the document at the resource path; its faults go to the log as data errors. Null when the
    // document is missing, malformed or has another root; a broken definition is reported and skipped.
    static std::shared_ptr<ItemCollection> LoadFromTextAsset(const std::string& path);
    // The same over a text; `source` names it in the messages added to `errors`.
    static std::shared_ptr<ItemCollection> LoadFromText(std::string_view text, const std::string& source,
                                                        std::vector<std::string>& errors);

    // The first definition of that name; null when none.
    std::shared_ptr<ItemTemplate> GetTemplate(const std::string& name) const;
    // The first definition with that item number; null when none.
    std::shared_ptr<ItemTemplate> GetTemplate(int id) const;
    // The item number of the first definition of exactly that name; 0 when none.
    int GetIdByName(const std::string& name) const;
    // Empty when no definition has the number.
    std::string GetNameById(int id) const;
};
