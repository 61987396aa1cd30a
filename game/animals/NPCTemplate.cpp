/*
 * Maps a species' records to and from the creature document, and answers questions about its
 * names, pictures, colour prices and rewards. Each xml() binds an attribute or element name to a
 * member, and NPCTemplate::xml() ties the smaller records together. Rewards come in two forms:
 * NPCTemplate::GetReward() rolls for each direct drop on its own, while a drop list picks by
 * weight.
 */
#include "game/animals/NPCTemplate.h"

#include "engine/math/Random.h"
#include "game/core/Localization.h"
#include "game/core/MyLoad.h"
#include "game/economy/RouletteAwards.h"
#include "platform/text/Numbers.h"
#include "platform/xml/XmlSerializer.h"

void NPCAI::xml(plat::XmlMap<NPCAI>& m) {
    m.attribute("type", &NPCAI::type);
}

std::string NPCAI::ToString() const {
    return "AI: type " + eng::enumName(type);
}

void NPCStats::xml(plat::XmlMap<NPCStats>& m) {
    m.attribute("max_hp", &NPCStats::max_hp);
    m.attribute("walk_speed_anim_coef", &NPCStats::walk_speed_anim_coef);
    m.attribute("walk_speed", &NPCStats::walk_speed);
    m.attribute("run_speed_anim_coef", &NPCStats::run_speed_anim_coef);
    m.attribute("run_speed", &NPCStats::run_speed);
    m.attribute("fly_speed", &NPCStats::fly_speed);
    m.attribute("attack", &NPCStats::attack);
    m.attribute("attack_speed", &NPCStats::attack_speed);
}

std::string NPCStats::ToString() const {
    return "Stats: max_hp " + std::to_string(max_hp) + " walk_speed " + plat::formatFloat(walk_speed) +
           " run_speed " + plat::formatFloat(run_speed) + " attack " + std::to_string(attack) +
           " attack_speed " + plat::formatFloat(attack_speed);
}

// NPCCollection resets a negative radius or distance to 0 after these are read.
void NPCSProperties::xml(plat::XmlMap<NPCSProperties>& m) {
    m.attribute("respawn_time", &NPCSProperties::respawn_time);
    m.attribute("spawn_radius", &NPCSProperties::spawn_radius);
    m.attribute("stopping_distance", &NPCSProperties::stopping_distance);
    m.attribute("danger_distance", &NPCSProperties::danger_distance);
    m.attribute("despawn_delay", &NPCSProperties::despawn_delay);
}

void NPCTemplateDropItem::xml(plat::XmlMap<NPCTemplateDropItem>& m) {
    m.attribute("name", &NPCTemplateDropItem::name);
    m.attribute("amount", &NPCTemplateDropItem::amount);
    m.attribute("random", &NPCTemplateDropItem::random);
    m.attribute("weight", &NPCTemplateDropItem::weight);
}

std::string NPCTemplateDropItem::ToString() const {
    return "Drop Item: name " + name + " amount " + std::to_string(amount) + " random " +
           plat::formatFloat(random) + " weight " + std::to_string(weight);
}

// A flat list has no wrapper element: the "drop_item" entries stand directly under their "list".
void NPCTemplateDropItemList::xml(plat::XmlMap<NPCTemplateDropItemList>& m) {
    m.flatList("drop_item", &NPCTemplateDropItemList::items);
}

// An empty list gives 0. The sum has to cover the same entries that GetReward() walks.
int NPCTemplateDropItemList::GetWeight() const {
    int total = 0;
    for (const NPCTemplateDropItem& entry : items) {
        total += entry.weight;
    }
    return total;
}

RouletteAwards NPCTemplateDropItemList::GetReward() const {
    RouletteAwards awards;
    // The range excludes its end, and the walk takes the entry at which r reaches 0.
    int r = eng::Random::range(1, GetWeight());
    // Each entry covers a stretch as long as its weight. With weights 3 and 2, a draw of 3 falls
    // to 0 on the first entry and takes it, while a draw of 4 leaves 1 and goes to the second.
    for (const NPCTemplateDropItem& entry : items) {
        r -= entry.weight;
        if (r <= 0) {
            awards.AddItem(entry.name, entry.amount);
            // Stops at the first match, so a draw yields at most one entry.
            break;
        }
    }
    return awards;
}

std::string NPCTemplateDropItemList::ToString() const {
    std::string text;
    for (const NPCTemplateDropItem& entry : items) {
        text += entry.ToString();
    }
    return text;
}

void NPCTemplateTameColor::xml(plat::XmlMap<NPCTemplateTameColor>& m) {
    m.attribute("color", &NPCTemplateTameColor::color);
    m.attribute("cost", &NPCTemplateTameColor::cost);
}

// Some members are spelled unlike their attributes, such as canSwim for "can_swim" and ResTime for
// "res_time". The quoted text is what documents must use, so a member can be renamed without
// touching them.
void NPCTemplateTame::xml(plat::XmlMap<NPCTemplateTame>& m) {
    m.attribute("item", &NPCTemplateTame::item);
    m.attribute("count", &NPCTemplateTame::count);
    m.attribute("resurrect", &NPCTemplateTame::resurrect);
    m.attribute("can_attack", &NPCTemplateTame::can_attack);
    m.attribute("can_ride", &NPCTemplateTame::can_ride);
    m.attribute("can_fly", &NPCTemplateTame::can_fly);
    m.attribute("can_swim", &NPCTemplateTame::canSwim);
    m.attribute("can_underwater", &NPCTemplateTame::canUnderwater);
    m.attribute("can_bottom", &NPCTemplateTame::canBottom);
    m.attribute("res_time", &NPCTemplateTame::ResTime);
    m.attribute("skin", &NPCTemplateTame::skin);
    m.flatList("colors", &NPCTemplateTame::colors);
}

void NPCTemplate::xml(plat::XmlMap<NPCTemplate>& m) {
    m.attribute("npc_id", &NPCTemplate::npc_id);
    m.attribute("name", &NPCTemplate::name);
    m.attribute("take", &NPCTemplate::take);
    m.element("ai", &NPCTemplate::ai);
    m.element("stats", &NPCTemplate::stats);
    m.element("properties", &NPCTemplate::properties);
    // "list" holds groups of drops and "drop_item" the species' own direct drops; they fill
    // separate members and are rewarded by separate methods.
    m.flatList("list", &NPCTemplate::list);
    m.flatList("drop_item", &NPCTemplate::drop_item);
    m.element("tame", &NPCTemplate::tame);
}

// The species name doubles as the text key: a species called "rex" looks up "#rex". Changing a
// name therefore also affects its translation and its pictures.
std::string NPCTemplate::GetNameLocalization() const {
    return Localization::GetText("#" + name);
}

std::shared_ptr<eng::Sprite> NPCTemplate::GetIcon() const {
    return MyLoad::sprite("icon/" + name, false);
}

// Each species has its own picture per colour: "rex" in RED is "UI/Dinosaurs/rex_RED".
std::shared_ptr<eng::Sprite> NPCTemplate::GetColorSprite(NPCColorEnum color) const {
    return MyLoad::sprite("UI/Dinosaurs/" + name + "_" + eng::enumName(color), false);
}

// Depends on the skin family, not on the species, so species with the same family share swatches:
// WOOL in BLUE is "UI/Dinosaurs/Color/WOOL_BLUE".
std::shared_ptr<eng::Sprite> NPCTemplate::GetColorSkin(NPCColorEnum color) const {
    return MyLoad::sprite("UI/Dinosaurs/Color/" + eng::enumName(tame.skin) + "_" + eng::enumName(color),
                          false);
}

// The first offer for the colour wins. A colour that is not offered gives 0, the same answer as an
// offer priced at 0, so the cost alone does not tell whether it is on sale.
int NPCTemplate::GetColorCost(NPCColorEnum color) const {
    for (const NPCTemplateTameColor& offer : tame.colors) {
        if (offer.color == color) {
            return offer.cost;
        }
    }
    return 0;
}

// Rolls for each direct drop separately, so one call may award several entries or none. The groups
// in list are not consulted.
RouletteAwards NPCTemplate::GetReward() const {
    RouletteAwards awards;
    for (const NPCTemplateDropItem& entry : drop_item) {
        // The chance is a fraction of one: a random of 0.25 becomes 25 on the 0 to 100 scale,
        // about one time in four.
        if (eng::Random::range(0.0f, 100.0f) <= entry.random * 100.0f) {
            awards.AddItem(entry.name, entry.amount);
        }
    }
    return awards;
}

// Describes the direct drops only; stats, taming data and grouped drops do not appear in the log
// line.
std::string NPCTemplate::ToString() const {
    std::string text = " id " + std::to_string(npc_id) + " name " + name;
    for (const NPCTemplateDropItem& entry : drop_item) {
        text += entry.ToString();
    }
    return text;
}
