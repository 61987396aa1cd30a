#include "game/animals/NPCCollection.h"

#include "game/core/DesignDocument.h"
#include "game/core/MyDebug.h"
#include "platform/xml/XmlSerializer.h"

std::shared_ptr<NPCCollection> NPCCollection::LoadFromTextAsset(const std::string& path) {
    return DesignDocument::LoadAsset<NPCCollection>(path);
}

std::shared_ptr<NPCCollection> NPCCollection::LoadFromText(std::string_view text, const std::string& source,
                                                           std::vector<std::string>& errors) {
    return DesignDocument::Read<NPCCollection>(
        text, source, errors, [&](NPCCollection& collection, const pugi::xml_node& root) {
            DesignDocument::ReadEntries<NPCTemplate>(
                root, "npc_template", errors, [&](NPCTemplate&& species, const pugi::xml_node& node) {
                    // Without these a creature would stand with no hit points, speeds or reach.
                    for (const char* required : {"ai", "stats", "properties"}) {
                        if (!node.child(required)) {
                            errors.push_back(DesignDocument::Where(node) + "creature \"" + species.name +
                                             "\" has no <" + required + "> (skipped)");
                            return;
                        }
                    }
                    collection.NPCs.push_back(std::make_shared<NPCTemplate>(std::move(species)));
                });
        });
}

std::shared_ptr<NPCTemplate> NPCCollection::GetTemplateById(int id) const {
    for (const auto& species : NPCs) {
        if (species->npc_id == id) {
            return species;
        }
    }
    return nullptr;
}

std::shared_ptr<NPCTemplate> NPCCollection::GetTemplateByName(const std::string& name) const {
    for (const auto& species : NPCs) {
        if (species->name == name) {
            return species;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<NPCTemplate>> NPCCollection::GetTame() const {
    return NPCs;
}

void NPCCollection::PrintArray() const {
    MyDebug::Log("NPCCollection Count:" + std::to_string(NPCs.size()));
    for (const auto& species : NPCs) {
        MyDebug::Log(species->ToString());
    }
}
