#pragma once

#include <string>
#include <vector>

#include "game/core/Currency.h"
#include "game/persistence/GameDifficult.h"
#include "game/persistence/SaveUserData.h"

struct ShopTemplateActionsMoney;

// The game's analytics reports.
class MyAnalytics {
public:
    // A rewarded video of kind `type` failed to show.
    static void ErrorAds(const std::string& type);
    // The run ends; nothing is reported in this build.
    static void EndSession();
    // The install's shop test group, reported once when it is drawn.
    static void PlayerEnter(Veldrin::Save::ABTestVersion abCategory);

    // Money granted from `place`: gold and sapphire lines in order, up to the first line of any other
    // currency. No lines, no report.
    static void AddCurrency(const std::vector<ShopTemplateActionsMoney>& lines, const std::string& place);
    static void AddCurrency(const std::vector<ShopTemplateActionsMoney>* lines, const std::string& place);
    // Gold or sapphires spent at `eventPlace` (on `item` when not empty); other currencies are not
    // reported.
    static void SpendCurrency(Currency currency, int count, const std::string& eventPlace,
                              const std::string& item);
    // An item known to the definitions went into the inventory from `place`.
    static void AddItem(const std::string& name, const std::string& place);
    static void BrokeItem(const std::string& name);
    static void EquipItem(const std::string& name);
    static void ThrowItem(const std::string& name);
    static void CraftRecipeCraft(const std::string& name);
    // The player holds enough eggs of the species to tame it.
    static void DinoCollected(const std::string& name);
    // A species tamed or bought as a pet; an active pet died.
    static void DinoTame(const std::string& name);
    static void DinoDied(const std::string& name);
    // Where (region and world cell) and of what the player died.
    static void PlayerDie(float x, float y, float z, const std::string& place);
    static void Purchase(const std::string& eventCategory, const std::string& receipt);
    static void SetDifficult(Difficult difficult);

    // A categorised event line: written to the developer log, nothing else is reported.
    static void LogEvent(const std::string& eventCategory, const std::string& eventAction,
                         const std::string& eventLabel);
    static void LogEvent(const std::string& eventCategory, const std::string& eventAction,
                         const std::string& eventLabel, const std::string& eventSubLabel);
    static void LogEvent(const std::string& eventCategory, const std::string& eventAction,
                         const std::string& eventLabel, const std::string& eventSubLabel,
                         const std::string& eventLastSubLabel);
};
