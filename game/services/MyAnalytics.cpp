#include "game/services/MyAnalytics.h"

#include <map>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/math/Vector3.h"
#include "game/core/MyDebug.h"
#include "game/economy/ShopTemplateActionsMoney.h"
#include "game/services/DevToDevAnalytics.h"
#include "game/world/SceneIsland.h"
#include "game/world/WorldRooms.h"

namespace {

// "Island_1_7": the current region and the world cell of the position, -1 outside the grid or in a
// region without one.
std::string regionCell(float x, float y, float z) {
    const int cell = WorldRooms::instance ? WorldRooms::instance->PositionCellId(eng::Vector3{x, y, z}) : -1;
    return SceneIsland::CurrentRegion() + "_" + std::to_string(cell);
}

}  // namespace

void MyAnalytics::ErrorAds(const std::string& type) {
    DevToDevAnalytics::CustomEvent("ADS_ERROR", {{"type", type}});
}

void MyAnalytics::EndSession() {}

void MyAnalytics::PlayerEnter(Veldrin::Save::ABTestVersion abCategory) {
    // The trailing blank of the A label is what the reports have always carried.
    LogEvent("Shop and bank", "ABTest",
             abCategory == Veldrin::Save::ABTestVersion::B ? "Player_B_Enter" : "Player_A_Enter ");
}

void MyAnalytics::AddCurrency(const std::vector<ShopTemplateActionsMoney>& lines, const std::string& place) {
    for (const ShopTemplateActionsMoney& line : lines) {
        const char* kind = line.currency == Currency::GOLD       ? "_SOFT_GAINED"
                           : line.currency == Currency::SAPPHIRE ? "_HARD_GAINED"
                                                                 : nullptr;
        if (!kind) {
            return;
        }
        DevToDevAnalytics::CustomEvent(std::string("CURRENCY") + kind,
                                       {{"count", std::to_string(line.amount)}, {"place", place}});
    }
}

void MyAnalytics::AddCurrency(const std::vector<ShopTemplateActionsMoney>* lines, const std::string& place) {
    if (lines) {
        AddCurrency(*lines, place);
    }
}

void MyAnalytics::SpendCurrency(Currency currency, int count, const std::string& eventPlace,
                                const std::string& item) {
    if (currency != Currency::GOLD && currency != Currency::SAPPHIRE) {
        return;
    }
    std::map<std::string, std::string> params{{"count", std::to_string(count)}, {"place", eventPlace}};
    if (!item.empty()) {
        params.emplace("item", item);
    }
    DevToDevAnalytics::CustomEvent(
        currency == Currency::GOLD ? "CURRENCY_SOFT_RECIEVED" : "CURRENCY_HARD_RECIEVED", params);
}

void MyAnalytics::AddItem(const std::string& name, const std::string& place) {
    DevToDevAnalytics::CustomEvent("ITEM_COLLECTED", {{"place", place}, {"id", name}});
}

void MyAnalytics::BrokeItem(const std::string& name) {
    DevToDevAnalytics::CustomEvent("ITEM_BROKEN", {{"id", name}});
}

void MyAnalytics::EquipItem(const std::string& name) {
    DevToDevAnalytics::CustomEvent("ITEM_EQUIPED", {{"id", name}});
}

void MyAnalytics::ThrowItem(const std::string& name) {
    DevToDevAnalytics::CustomEvent("ITEM_THROWED", {{"id", name}});
}

void MyAnalytics::CraftRecipeCraft(const std::string& name) {
    DevToDevAnalytics::CustomEvent("CRAFT_RECIPE_CRAFT", {{"id", name}});
}

void MyAnalytics::DinoCollected(const std::string& name) {
    DevToDevAnalytics::CustomEvent("DINO_EGG_COLLECTED", {{"id", name}});
}

void MyAnalytics::DinoTame(const std::string& name) {
    DevToDevAnalytics::CustomEvent("DINO_TAME", {{"id", name}});
    LogEvent("Dinosaurs", "Tame", name);
}

void MyAnalytics::DinoDied(const std::string& name) {
    DevToDevAnalytics::CustomEvent("DINO_DIED", {{"id", name}});
    LogEvent("Dinosaurs", "Died", name);
}

void MyAnalytics::PlayerDie(float x, float y, float z, const std::string& place) {
    DevToDevAnalytics::CustomEvent("WORLD_LOCATION_DEATH", {{"in", regionCell(x, y, z)}, {"cause", place}});
}

void MyAnalytics::Purchase(const std::string& eventCategory, const std::string& receipt) {
    LogEvent("Purchases", eventCategory, receipt);
}

void MyAnalytics::SetDifficult(Difficult difficult) {
    LogEvent("Game", "Difficult", eng::FieldTraits<Difficult>::format(difficult));
}

void MyAnalytics::LogEvent(const std::string& eventCategory, const std::string& eventAction,
                           const std::string& eventLabel) {
    MyDebug::Log("LogEvent: " + eventCategory + " " + eventAction + " " + eventLabel);
}

void MyAnalytics::LogEvent(const std::string& eventCategory, const std::string& eventAction,
                           const std::string& eventLabel, const std::string& eventSubLabel) {
    LogEvent(eventCategory, eventAction, eventLabel + " " + eventSubLabel);
}

void MyAnalytics::LogEvent(const std::string& eventCategory, const std::string& eventAction,
                           const std::string& eventLabel, const std::string& eventSubLabel,
                           const std::string& eventLastSubLabel) {
    LogEvent(eventCategory, eventAction, eventLabel, eventSubLabel + " " + eventLastSubLabel);
}
