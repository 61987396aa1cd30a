#include "game/services/MyAnalytics.h"

#include "game/services/DevToDevAnalytics.h"

void MyAnalytics::ErrorAds(const std::string& type) {
    DevToDevAnalytics::CustomEvent("ADS_ERROR", {{"type", type}});
}

void MyAnalytics::EndSession() {}
