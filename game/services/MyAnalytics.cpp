#include "game/services/MyAnalytics.h"

#include "game/core/MyDebug.h"
#include "game/services/DevToDevAnalytics.h"

void MyAnalytics::ErrorAds(const std::string& type) {
    DevToDevAnalytics::CustomEvent("ADS_ERROR", {{"type", type}});
}

void MyAnalytics::EndSession() {}

void MyAnalytics::PlayerEnter(Veldrin::Save::ABTestVersion abCategory) {
    // The trailing blank of the A label is what the reports have always carried.
    LogEvent("Shop and bank", "ABTest",
             abCategory == Veldrin::Save::ABTestVersion::B ? "Player_B_Enter" : "Player_A_Enter ");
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
