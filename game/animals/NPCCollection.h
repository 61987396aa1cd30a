#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/animals/NPCTemplate.h"

// The creature document (root "npc_templates"): every species in document order.
class NPCCollection {
public:
    static constexpr const char* kRoot = "npc_templates";

    std::vector<std::shared_ptr<NPCTemplate>> NPCs;

    // Reads the document at the resource path; its faults go to the log as data errors. Null when the
    // document is missing, malformed or has another root; a species that does not read, or lacks its
    // "ai", "stats" or "properties", is reported and skipped.
    static std::shared_ptr<NPCCollection> LoadFromTextAsset(const std::string& path);
    // The same over a text; `source` names it in the messages added to `errors`.
    static std::shared_ptr<NPCCollection> LoadFromText(std::string_view text, const std::string& source,
                                                       std::vector<std::string>& errors);

    // The first species with that id; null when none.
    std::shared_ptr<NPCTemplate> GetTemplateById(int id) const;
    // The first species of exactly that name (letter case counts); null when none.
    std::shared_ptr<NPCTemplate> GetTemplateByName(const std::string& name) const;
    // Every species with a taming record, which is every species, in document order.
    std::vector<std::shared_ptr<NPCTemplate>> GetTame() const;

    // The count and one line per species to the developers' log.
    void PrintArray() const;
};
