#include "game/animals/NPCCollection.h"

#include "game/core/DesignDocument.h"
#include "game/core/MyDebug.h"
#include "platform/xml/XmlSerializer.h"

namespace {

// The names the animal reader knows.
const DesignNames kNames{{
    {"npc_templates", {}, {"npc_template"}},
    {"npc_template", {"npc_id", "name", "take"}, {"ai", "stats", "properties", "list", "drop_item", "tame"}},
    {"ai", {"type"}, {}},
    {"stats",
     {"max_hp", "walk_speed_anim_coef", "walk_speed", "run_speed_anim_coef", "run_speed", "fly_speed",
      "attack", "attack_speed"},
     {}},
    {"properties",
     {"respawn_time", "spawn_radius", "stopping_distance", "danger_distance", "despawn_delay"},
     {}},
    {"list", {}, {"drop_item"}},
    {"drop_item", {"name", "amount", "random", "weight"}, {}},
    {"tame",
     {"item", "count", "resurrect", "can_attack", "can_ride", "can_fly", "can_swim", "can_underwater",
      "can_bottom", "res_time", "skin"},
     {"colors"}},
    {"colors", {"color", "cost"}, {}},
}};

}  // namespace

std::shared_ptr<NPCCollection> NPCCollection::LoadFromTextAsset(const std::string& path) {
    return DesignDocument::LoadAsset<NPCCollection>(path);
}

std::shared_ptr<NPCCollection> NPCCollection::LoadFromText(std::string_view text, const std::string& source,
                                                           std::vector<std::string>& errors) {
    return DesignDocument::Read<NPCCollection>(
        text, source, kNames, errors, [&](NPCCollection& collection, const pugi::xml_node& root) {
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
