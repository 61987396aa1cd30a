#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/animals/NPCAIEnum.h"
#include "game/animals/NPCColorEnum.h"
#include "game/animals/NPCSkinEnum.h"
#include "game/animals/NPCTakeEnum.h"

class RouletteAwards;

namespace eng {
class Sprite;
}  // namespace eng

namespace plat {
template <class R>
class XmlMap;
}  // namespace plat

// The wild behaviour of a species (element "ai").
struct NPCAI {
    NPCAIEnum type = NPCAIEnum::AGGRESSIVE;

    static constexpr const char* xmlType = "ai";
    static void xml(plat::XmlMap<NPCAI>& m);

    // "AI: type AGGRESSIVE", for logs.
    std::string ToString() const;
};

// Hit points, speeds and bite of a species (element "stats").
struct NPCStats {
    int max_hp = 0;
    float walk_speed_anim_coef = 0;
    float walk_speed = 0;
    float run_speed_anim_coef = 0;  // carried only
    float run_speed = 0;
    float fly_speed = 0;
    int attack = 0;
    float attack_speed = 1000;  // carried only: the bite rhythm comes from the attack animation

    static constexpr const char* xmlType = "stats";
    static void xml(plat::XmlMap<NPCStats>& m);

    std::string ToString() const;
};

// Distances and times of a species (element "properties").
struct NPCSProperties {
    int respawn_time = 300;  // seconds of play time
    int spawn_radius = 0;
    float stopping_distance = 0;
    int danger_distance = 0;
    int despawn_delay = 0;  // seconds

    static constexpr const char* xmlType = "properties";
    static void xml(plat::XmlMap<NPCSProperties>& m);
};

// One loot entry (element "drop_item"): inside a group it is drawn by weight, on its own by chance.
struct NPCTemplateDropItem {
    std::string name;  // an item definition
    int amount = 0;
    float random = 1;  // chance 0..1 of an independent entry
    int weight = 0;    // weight inside a group

    static constexpr const char* xmlType = "drop_item";
    static void xml(plat::XmlMap<NPCTemplateDropItem>& m);

    std::string ToString() const;
};

// A weighted loot group (element "list"): one entry is drawn from it.
struct NPCTemplateDropItemList {
    std::vector<NPCTemplateDropItem> items;

    static constexpr const char* xmlType = "list";
    static void xml(plat::XmlMap<NPCTemplateDropItemList>& m);

    int GetWeight() const;
    // At most one entry. The draw runs over 1 .. total weight - 1, so the last unit of weight never
    // comes up: with weights 3 and 1 the second entry is never drawn.
    RouletteAwards GetReward() const;

    std::string ToString() const;
};

// A colour that can be bought for the pet (element "colors").
struct NPCTemplateTameColor {
    NPCColorEnum color = NPCColorEnum::NORMAL;
    int cost = 0;  // gold

    static constexpr const char* xmlType = "colors";
    static void xml(plat::XmlMap<NPCTemplateTameColor>& m);
};

// Taming, the pet's abilities and its colours (element "tame"). A species written without one still
// has this default record, so every species can be tamed.
struct NPCTemplateTame {
    std::string item;   // the taming item, an item definition
    int count = 0;      // taming items needed to tame
    int resurrect = 0;  // taming items needed to bring the dead pet back at once
    bool can_attack = true;
    bool can_ride = true;
    bool can_fly = false;
    bool canSwim = false;        // the water surface
    bool canUnderwater = false;  // under water
    bool canBottom = false;      // the sea bottom
    float ResTime = 0;           // seconds until a dead pet comes back by itself
    NPCSkinEnum skin = NPCSkinEnum::SKIN;
    std::vector<NPCTemplateTameColor> colors;

    static constexpr const char* xmlType = "tame";
    static void xml(plat::XmlMap<NPCTemplateTame>& m);
};

// One creature species (element "npc_template"). Shared and read-only once loaded.
class NPCTemplate {
public:
    int npc_id = 0;
    std::string name;
    NPCTakeEnum take = NPCTakeEnum::crystal_gacha;
    NPCAI ai;
    NPCStats stats;
    NPCSProperties properties;
    std::vector<NPCTemplateDropItemList> list;   // one entry drawn from each group
    std::vector<NPCTemplateDropItem> drop_item;  // each dropped by its own chance
    NPCTemplateTame tame;

    static constexpr const char* xmlType = "npc_template";
    static void xml(plat::XmlMap<NPCTemplate>& m);

    // The text of "#" + name.
    std::string GetNameLocalization() const;
    // "icon/<name>", not cached.
    std::shared_ptr<eng::Sprite> GetIcon() const;
    // "UI/Dinosaurs/<name>_<COLOR>".
    std::shared_ptr<eng::Sprite> GetColorSprite(NPCColorEnum color) const;
    // "UI/Dinosaurs/Color/<SKIN>_<COLOR>".
    std::shared_ptr<eng::Sprite> GetColorSkin(NPCColorEnum color) const;
    // The cost of the first offer of that colour; 0 when the species has none.
    int GetColorCost(NPCColorEnum color) const;

    // The independent entries that come up, each by its own chance.
    RouletteAwards GetReward() const;

    // " id 7 name Dodo" followed by the independent entries, for logs.
    std::string ToString() const;
};
