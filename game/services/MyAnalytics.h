#pragma once

#include <string>

// The game's analytics reports.
class MyAnalytics {
public:
    // A rewarded video of kind `type` failed to show.
    static void ErrorAds(const std::string& type);
    // The run ends; nothing is reported in this build.
    static void EndSession();
};
