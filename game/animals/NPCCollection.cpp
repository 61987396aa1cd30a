/*
 * Turns the creature document into shared species templates and finds them by id or name.
 * LoadFromText() hands each entry through three stages: the required children are checked, repeats
 * are refused, and bad values are mended before the species is appended to NPCs. Faults are added
 * to the caller's errors and cost at most the one entry. An attribute or element added to a
 * species' xml() map belongs in kNames as well, which lists the names the reader knows.
 */
#include "game/animals/NPCCollection.h"

#include "game/animals/PetController.h"
#include "game/core/DesignDocument.h"
#include "game/core/MyDebug.h"
#include "platform/text/Numbers.h"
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

// A drop of less than one item would take items away; the entry is dropped.
template <class Entries>
void dropEmptyDrops(const std::string& species, const pugi::xml_node& parent, Entries& entries,
                    std::vector<std::string>& errors) {
    // The nodes are gathered only to give a message its place in the document: entry i is taken to
    // come from the i-th "drop_item" child.
    std::vector<pugi::xml_node> nodes;
    for (pugi::xml_node n : parent.children("drop_item")) {
        nodes.push_back(n);
    }
    // Survivors move into a new list in their old order. A rejected entry is not moved from, so
    // its name can still go into the message.
    Entries kept;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].amount >= 1) {
            kept.push_back(std::move(entries[i]));
            continue;
        }
        // If fewer nodes than entries were found, the message points at the parent instead of
        // reading past the end.
        const pugi::xml_node where = i < nodes.size() ? nodes[i] : parent;
        errors.push_back(DesignDocument::Where(where) + "creature \"" + species + "\" drops " +
                         std::to_string(entries[i].amount) + " \"" + entries[i].name + "\" (entry skipped)");
    }
    entries = std::move(kept);
}

// A negative (or unreadable) reach or radius would break the distance tests that square it.
template <class T>
void clampDistance(const std::string& species, const pugi::xml_node& properties, const char* name, T& value,
                   std::vector<std::string>& errors) {
    // The sign would vanish in the squaring: -3 gives 9, the same as a reach of 3.
    if (value >= 0) {  // false for not-a-number too
        return;
    }
    // The message is built before the value is overwritten, so it shows what the document said.
    errors.push_back(DesignDocument::Where(properties) + "creature \"" + species + "\" has " + name + " " +
                     plat::formatFloat(static_cast<float>(value)) + " (read as 0)");
    value = 0;
}

// Values no creature can live with are mended at read, each fault named with its line.
void mend(NPCTemplate& species, const pugi::xml_node& node, std::vector<std::string>& errors) {
    // Changes the species in place and reports each change. It has to run before the species is
    // moved into the collection.
    if (species.stats.max_hp < 1) {
        // A pet of no hit points would be dead the moment it is tamed.
        errors.push_back(DesignDocument::Where(node.child("stats")) + "creature \"" + species.name +
                         "\" has max_hp " + std::to_string(species.stats.max_hp) + " (read as 1)");
        species.stats.max_hp = 1;
    }
    const pugi::xml_node properties = node.child("properties");
    clampDistance(species.name, properties, "spawn_radius", species.properties.spawn_radius, errors);
    clampDistance(species.name, properties, "stopping_distance", species.properties.stopping_distance,
                  errors);
    clampDistance(species.name, properties, "danger_distance", species.properties.danger_distance, errors);
    // Written as a negated comparison so that not-a-number is caught along with zero and negative
    // speeds.
    if (species.tame.can_fly && !(species.stats.fly_speed > 0)) {
        // A flyer of no flying speed could neither go anywhere in the air nor come down to land.
        const float ground = species.stats.run_speed * PetController::SPEED_RIDE_MUL;
        errors.push_back(DesignDocument::Where(node.child("stats")) + "creature \"" + species.name +
                         "\" can fly with fly_speed " + plat::formatFloat(species.stats.fly_speed) +
                         " (flies at the riding speed " + plat::formatFloat(ground) + ")");
        species.stats.fly_speed = ground;
    }
    dropEmptyDrops(species.name, node, species.drop_item, errors);
    // Pairs the n-th "list" element with the n-th group read. The bound guards against more
    // elements than groups, and a group that loses all its entries stays in place, empty.
    std::size_t group = 0;
    for (pugi::xml_node list : node.children("list")) {
        if (group < species.list.size()) {
            dropEmptyDrops(species.name, list, species.list[group].items, errors);
        }
        ++group;
    }
}

// Pets are saved by species id and by name: a second species under either would be mistaken for the
// first, so only the first is kept.
bool isRepeat(const NPCCollection& collection, const NPCTemplate& species, const pugi::xml_node& node,
              std::vector<std::string>& errors) {
    // Compares only with species already accepted, so an entry skipped earlier does not reserve
    // its id or name. The id is tested first, and a species that repeats both gets one message.
    const std::string where = DesignDocument::Where(node) + "creature \"" + species.name + "\" ";
    if (auto first = collection.GetTemplateById(species.npc_id)) {
        errors.push_back(where + "repeats the npc_id " + std::to_string(species.npc_id) + " of \"" +
                         first->name + "\" (skipped)");
        return true;
    }
    if (collection.GetTemplateByName(species.name)) {
        errors.push_back(where + "repeats a name (skipped)");
        return true;
    }
    return false;
}

}  // namespace

std::shared_ptr<NPCCollection> NPCCollection::LoadFromTextAsset(const std::string& path) {
    return DesignDocument::LoadAsset<NPCCollection>(path);
}

std::shared_ptr<NPCCollection> NPCCollection::LoadFromText(std::string_view text, const std::string& source,
                                                           std::vector<std::string>& errors) {
    // The outer callback receives the collection and the root element, the inner one each species
    // with its own node. Both capture errors by reference, so all messages end up in the caller's
    // list.
    return DesignDocument::Read<NPCCollection>(
        text, source, kNames, errors, [&](NPCCollection& collection, const pugi::xml_node& root) {
            DesignDocument::ReadEntries<NPCTemplate>(
                root, "npc_template", errors, [&](NPCTemplate&& species, const pugi::xml_node& node) {
                    // Without these a creature would stand with no hit points, speeds or reach.
                    for (const char* required : {"ai", "stats", "properties"}) {
                        if (!node.child(required)) {
                            errors.push_back(DesignDocument::Where(node) + "creature \"" + species.name +
                                             "\" has no <" + required + "> (skipped)");
                            // Leaves the callback for this one species only, at the first missing
                            // child; the entries after it are still read.
                            return;
                        }
                    }
                    // Comes before mend(), so a species about to be skipped does not also report
                    // values that no longer matter.
                    if (isRepeat(collection, species, node, errors)) {
                        return;
                    }
                    mend(species, node, errors);
                    collection.NPCs.push_back(std::make_shared<NPCTemplate>(std::move(species)));
                });
        });
}

// A linear search that returns the shared template itself, not a copy: a change made through it is
// seen by every other holder.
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

// The list is a copy but the templates in it are shared, so a caller may sort or filter it without
// disturbing NPCs.
std::vector<std::shared_ptr<NPCTemplate>> NPCCollection::GetTame() const {
    return NPCs;
}

void NPCCollection::PrintArray() const {
    MyDebug::Log("NPCCollection Count:" + std::to_string(NPCs.size()));
    for (const auto& species : NPCs) {
        MyDebug::Log(species->ToString());
    }
}
