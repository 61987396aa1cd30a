/*
 * Names ad placements as compile-time texts, so that code asking for an ad can share one spelling;
 * the struct has no state and is used without an instance.
 */
#pragma once

// The ad placements; callers may pass the same texts directly.
struct AdsPlacement {
    static constexpr const char* SAVE_AND_EXIT = "Save_And_Exit";
    static constexpr const char* REWARD_INTERSTITIONAL = "Reward_Interstitional";
    static constexpr const char* RESURRECT = "Resurrect";
    static constexpr const char* PARACHUTE = "Parachute";
    static constexpr const char* FREE_TEMPLATE = "Free_Template";
    static constexpr const char* ADD_HP = "Add_HP";
    static constexpr const char* ADD_FOOD = "Add_Food";
    static constexpr const char* ADD_DINO_HP = "Add_Dino_HP";
};
