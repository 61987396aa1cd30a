#pragma once

#include <string>

#include "game/persistence/SaveUserData.h"

// The game's analytics reports.
class MyAnalytics {
public:
    // A rewarded video of kind `type` failed to show.
    static void ErrorAds(const std::string& type);
    // The run ends; nothing is reported in this build.
    static void EndSession();
    // The install's shop test group, reported once when it is drawn.
    static void PlayerEnter(Veldrin::Save::ABTestVersion abCategory);

    // A categorised event line: written to the developer log, nothing else is reported.
    static void LogEvent(const std::string& eventCategory, const std::string& eventAction,
                         const std::string& eventLabel);
    static void LogEvent(const std::string& eventCategory, const std::string& eventAction,
                         const std::string& eventLabel, const std::string& eventSubLabel);
    static void LogEvent(const std::string& eventCategory, const std::string& eventAction,
                         const std::string& eventLabel, const std::string& eventSubLabel,
                         const std::string& eventLastSubLabel);
};
