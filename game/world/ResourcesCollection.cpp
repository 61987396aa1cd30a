/*
 * Reads the resource document into definitions, mending or skipping faulty ones and collecting a
 * message for each fault. LoadFromTextAsset supplies the text and the item catalogue, then reports
 * the messages; LoadFromText does the reading and passes each entry through check before it joins
 * the collection. The checks keep the later weighted draw in ResourcesAddItemList within valid
 * numbers.
 */
#include "game/world/ResourcesCollection.h"

#include <algorithm>
#include <limits>

#include "game/core/DesignDocument.h"
#include "game/core/ItemCollection.h"
#include "game/core/ParseObjects.h"
#include "platform/xml/XmlSerializer.h"

namespace {

// Collects the faults of one definition with the line and the resource named.
struct Checker {
    // These are references, so a Checker must not outlive the check call that builds it.
    const pugi::xml_node& node;
    const ResourcesTemplate& resource;
    std::vector<std::string>& errors;

    void add(const std::string& what) const {
        errors.push_back(DesignDocument::Where(node) + "resource " + std::to_string(resource.resource_id) +
                         " \"" + resource.name + "\": " + what);
    }

    // Mended in place. A negative weight would raise the running number in GetReward instead of
    // lowering it, and would shrink the list's total.
    void weight(int& weight) const {
        if (weight < 0) {
            add("weight " + std::to_string(weight) + " is negative, read as 0");
            weight = 0;
        }
    }

    // An item the catalogue lacks would reach the inventory as a stack without a definition.
    void items(std::vector<ResourcesActionAddItem>& lines, const ItemCollection* catalogue) const {
        // Weights are mended before lines are removed, so a line with both faults gives two
        // messages.
        for (ResourcesActionAddItem& line : lines) {
            weight(line.weight);
        }
        if (!catalogue) {
            return;
        }
        // A removed line no longer counts in the list's total, so the remaining lines share its
        // chance.
        std::erase_if(lines, [&](const ResourcesActionAddItem& line) {
            if (catalogue->GetTemplate(line.item_name)) {
                return false;
            }
            add("drop item \"" + line.item_name + "\" has no item definition (drop skipped)");
            return true;
        });
    }

    void moneys(std::vector<ResourcesActionAddMoney>& lines) const {
        for (ResourcesActionAddMoney& line : lines) {
            weight(line.weight);
        }
    }
};

// False when the definition is to be skipped; otherwise mends what can be mended.
bool check(ResourcesTemplate& resource, const pugi::xml_node& node, std::vector<std::string>& errors,
           const ItemCollection* catalogue) {
    const Checker checker{node, resource, errors};
    // Tested ahead of the order of the bounds, because a negative amount rejects the whole
    // definition while inverted bounds can be mended.
    if (resource.count_min < 0 || resource.count_max < 0) {
        checker.add("negative amount " + std::to_string(resource.count_min) + ".." +
                    std::to_string(resource.count_max) + " (skipped)");
        return false;
    }
    // For example, 5 and 2 become 5 and 5, and the roll then gives 5. The message is built first,
    // while count_max still holds the value read.
    if (resource.count_min > resource.count_max) {
        checker.add("count_min " + std::to_string(resource.count_min) + " is above count_max " +
                    std::to_string(resource.count_max) + ", read as " + std::to_string(resource.count_min));
        resource.count_max = resource.count_min;
    }
    for (ResourcesAddItemList& list : resource.list) {
        checker.items(list.add_item, catalogue);
        checker.moneys(list.add_money);
        // A hit draws over the list's total weight, an int.
        long long total = 0;
        for (const auto& line : list.add_money) {
            total += line.weight;
        }
        for (const auto& line : list.add_item) {
            total += line.weight;
        }
        if (total > std::numeric_limits<int>::max()) {
            checker.add("the weights of a drop list add up to " + std::to_string(total) + ", above " +
                        std::to_string(std::numeric_limits<int>::max()) + " (skipped)");
            // One such list rejects the whole definition, not just the list.
            return false;
        }
    }
    // The resource's own lines need no total: GetReward grants them all without a draw. Their
    // items and weights are still checked.
    checker.items(resource.add_item, catalogue);
    checker.moneys(resource.add_money);
    return true;
}

// The names the resource reader knows.
const DesignNames kNames{{
    {"resource_templates", {}, {"resource_template"}},
    {"resource_template",
     {"resource_id", "name", "type", "type_hp", "base", "count_min", "count_max", "despawn", "respawn"},
     {"list", "add_item", "add_money"}},
    {"list", {}, {"add_item", "add_money"}},
    {"add_item", {"item_name", "amount", "weight"}, {}},
    {"add_money", {"currency", "amount", "weight"}, {}},
}};

}  // namespace

std::shared_ptr<ResourcesCollection> ResourcesCollection::LoadFromTextAsset(const std::string& path) {
    auto text = DesignDocument::LoadText(path);
    if (!text) {
        return nullptr;
    }
    std::vector<std::string> errors;
    // Held here for the whole read, since LoadFromText receives only a plain pointer. When there
    // is no catalogue, the item check is left out.
    const std::shared_ptr<ItemCollection> catalogue = ParseObjects::instance().items();
    auto collection = LoadFromText(*text, path, errors, catalogue.get());
    // Runs even if the collection is null, so the reasons for a failed read are reported as well.
    DesignDocument::Report(errors);
    return collection;
}

std::shared_ptr<ResourcesCollection> ResourcesCollection::LoadFromText(std::string_view text,
                                                                       const std::string& source,
                                                                       std::vector<std::string>& errors,
                                                                       const ItemCollection* items) {
    return DesignDocument::Read<ResourcesCollection>(
        text, source, kNames, errors, [&](ResourcesCollection& collection, const pugi::xml_node& root) {
            DesignDocument::ReadEntries<ResourcesTemplate>(
                root, "resource_template", errors,
                [&](ResourcesTemplate&& resource, const pugi::xml_node& node) {
                    // check may alter the resource, so it must run before the move into the
                    // collection.
                    if (check(resource, node, errors, items)) {
                        collection.resources.push_back(
                            std::make_shared<ResourcesTemplate>(std::move(resource)));
                    }
                });
        });
}

// A linear search in document order; the returned pointer shares ownership with the collection.
std::shared_ptr<ResourcesTemplate> ResourcesCollection::GetResource(int id) const {
    for (const auto& resource : resources) {
        if (resource->resource_id == id) {
            return resource;
        }
    }
    return nullptr;
}
