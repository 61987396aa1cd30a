#include "game/core/ItemCollection.h"

#include <string>

#include "game/core/DesignDocument.h"
#include "platform/xml/XmlSerializer.h"

namespace {

// The names the item reader knows. <properties> is the global list under the root and an item's own
// flags inside an item.
const DesignNames kNames{{
    {"item_templates", {}, {"properties", "item_template"}},
    {"properties", {"is_for_building", "is_for_use", "despawn_time"}, {"type_list"}},
    {"type_list", {"id", "type", "k"}, {}},
    {"item_template",
     {"item_id", "name", "slot", "type", "remove_type", "max_stack", "durability"},
     {"properties", "stats", "extra", "actions"}},
    {"stats", {}, {"stat"}},
    {"extra", {}, {"stat"}},
    {"stat", {"name", "value", "type"}, {}},
    {"actions", {}, {"heal"}},
    {"heal", {"stat", "value"}, {}},
}};

}  // namespace

std::shared_ptr<ItemCollection> ItemCollection::LoadFromTextAsset(const std::string& path) {
    return DesignDocument::LoadAsset<ItemCollection>(path);
}

std::shared_ptr<ItemCollection> ItemCollection::LoadFromText(std::string_view text, const std::string& source,
                                                             std::vector<std::string>& errors) {
    return DesignDocument::Read<ItemCollection>(
        text, source, kNames, errors, [&](ItemCollection& collection, const pugi::xml_node& root) {
            if (pugi::xml_node properties = root.child("properties")) {
                DesignDocument::ReadEntries<ItemGlobalPropertiesList>(
                    properties, "type_list", errors,
                    [&](ItemGlobalPropertiesList&& list, const pugi::xml_node&) {
                        collection.Properties.list.push_back(std::move(list));
                    });
            }
            DesignDocument::ReadEntries<ItemTemplate>(
                root, "item_template", errors, [&](ItemTemplate&& item, const pugi::xml_node& node) {
                    // A stack limit below 1 would make every stack of the item full at once.
                    if (item.max_stack < 1) {
                        errors.push_back(DesignDocument::Where(node) + "item \"" + item.itemName +
                                         "\": max_stack " + std::to_string(item.max_stack) +
                                         " is below 1, read as 1");
                        item.max_stack = 1;
                    }
                    // The first definition of a name or a number wins its lookups; a second one is kept
                    // but named, since a stack made by its name is saved by the number of another item.
                    if (collection.GetTemplate(item.itemName) || collection.GetTemplate(item.itemId)) {
                        errors.push_back(
                            DesignDocument::Where(node) + "item \"" + item.itemName + "\" (" +
                            std::to_string(item.itemId) +
                            ") repeats the name or number of an earlier item, which its lookups find");
                    }
                    collection.Add(std::make_shared<ItemTemplate>(std::move(item)));
                });
        });
}

void ItemCollection::Add(std::shared_ptr<ItemTemplate> item) {
    mendIndexes();
    Items.push_back(std::move(item));
    index(Items.back());
    indexed_ = Items.size();
}

void ItemCollection::Reindex() {
    rebuild();
}

void ItemCollection::rebuild() const {
    byName_.clear();
    byId_.clear();
    for (const auto& item : Items) {
        index(item);
    }
    indexed_ = Items.size();
}

void ItemCollection::index(const std::shared_ptr<ItemTemplate>& item) const {
    if (!item) {
        return;
    }
    // emplace keeps an existing entry: the first definition of a name or number wins.
    byName_.emplace(item->itemName, item);
    byId_.emplace(item->itemId, item);
}

void ItemCollection::mendIndexes() const {
    if (indexed_ != Items.size()) {
        rebuild();
    }
}

std::shared_ptr<ItemTemplate> ItemCollection::GetTemplate(const std::string& name) const {
    mendIndexes();
    auto found = byName_.find(name);
    return found != byName_.end() ? found->second : nullptr;
}

std::shared_ptr<ItemTemplate> ItemCollection::GetTemplate(int id) const {
    mendIndexes();
    auto found = byId_.find(id);
    return found != byId_.end() ? found->second : nullptr;
}

int ItemCollection::GetIdByName(const std::string& name) const {
    auto item = GetTemplate(name);
    return item ? item->itemId : 0;
}

std::string ItemCollection::GetNameById(int id) const {
    auto item = GetTemplate(id);
    return item ? item->itemName : std::string();
}
