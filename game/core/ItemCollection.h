#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/core/ItemGlobalProperties.h"
#include "game/core/ItemTemplate.h"

// The item document (root "item_templates"): the global type lists and the definitions in document order.
// Lookups by name and by number go through indexes built when the document is read; each keeps the
// first definition in document order, as a scan would find it.
class ItemCollection {
public:
    static constexpr const char* kRoot = "item_templates";

    ItemGlobalProperties Properties;
    // In document order. Append through Add; after any other change to the list call Reindex (a change
    // of its length alone is noticed and mended by the next lookup).
    std::vector<std::shared_ptr<ItemTemplate>> Items;

    // Reads the document at the resource path; its faults go to the log as data errors. Null when the
    // document is missing, malformed or has another root; a broken definition is reported and skipped.
    static std::shared_ptr<ItemCollection> LoadFromTextAsset(const std::string& path);
    // The same over a text; `source` names it in the messages added to `errors`.
    static std::shared_ptr<ItemCollection> LoadFromText(std::string_view text, const std::string& source,
                                                        std::vector<std::string>& errors);

    // Appends a definition and indexes it; a name or number already defined keeps its first owner.
    void Add(std::shared_ptr<ItemTemplate> item);
    // Rebuilds both indexes from Items.
    void Reindex();

    // The first definition of that name; null when none.
    std::shared_ptr<ItemTemplate> GetTemplate(const std::string& name) const;
    // The first definition with that item number; null when none.
    std::shared_ptr<ItemTemplate> GetTemplate(int id) const;
    // The item number of the first definition of exactly that name; 0 when none.
    int GetIdByName(const std::string& name) const;
    // Empty when no definition has the number.
    std::string GetNameById(int id) const;

private:
    void rebuild() const;
    void index(const std::shared_ptr<ItemTemplate>& item) const;
    // Rebuilds the indexes when Items was appended to or shortened directly.
    void mendIndexes() const;

    // Mutable only so that a lookup can mend them; the definitions themselves are never changed here.
    mutable std::unordered_map<std::string, std::shared_ptr<ItemTemplate>> byName_;
    mutable std::unordered_map<int, std::shared_ptr<ItemTemplate>> byId_;
    mutable std::size_t indexed_ = 0;  // how many entries of Items the indexes cover
};
