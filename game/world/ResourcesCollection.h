#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/world/ResourcesTemplate.h"

class ItemCollection;

// The resource document (root "resource_templates"): every gatherable resource in document order.
class ResourcesCollection {
public:
    static constexpr const char* kRoot = "resource_templates";

    std::vector<std::shared_ptr<ResourcesTemplate>> resources;

    // Reads the document at the resource path, its drops checked against the item catalogue; its
    // faults go to the log as data errors. Null when the document is missing, malformed or has another
    // root.
    static std::shared_ptr<ResourcesCollection> LoadFromTextAsset(const std::string& path);
    // The same over a text; `source` names it in the messages added to `errors`. A definition that does
    // not read (an unknown tool or wear kind, a malformed number) or that holds a negative amount is
    // skipped; an inverted amount range reads as its minimum, a negative weight as 0, and a drop naming
    // an item that `items` lacks is dropped (no check without `items`).
    static std::shared_ptr<ResourcesCollection> LoadFromText(std::string_view text, const std::string& source,
                                                             std::vector<std::string>& errors,
                                                             const ItemCollection* items = nullptr);

    // The first definition with that id; null when none.
    std::shared_ptr<ResourcesTemplate> GetResource(int id) const;
};
