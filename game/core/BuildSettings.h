#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "game/core/TargetMarket.h"

// The build's fixed configuration: the market and the flags are build constants; names, bundle ids,
// service keys and links are edition settings read once from the content document "data/build_settings".
class BuildSettings {
public:
    static TargetMarket Market() { return market_; }
    // The release configuration: debug logging, the admin panel and test store paths are off.
    static bool isDebug() { return debug_; }
    // A developer build (the build option): the debug flag's value at start and after a reset.
    static bool developerBuild();
    // The free edition: the ad service is started only when it is set.
    static bool isFree() { return true; }

    // By market; empty for a market without one.
    static std::string AppodealAppKey();
    // The test key in debug builds, else by market.
    static std::string AppMetricaKey();
    static std::string bundle();
    static std::string productName();
    static std::string promohubKey();

    static std::string bundleGoogle();
    static std::string IAPBundleGoogle();
    static std::string bundleAmazon();
    static std::string bundleIOS();

    // A setting of the document by element path ("nameGoogleFree", "MarketPrefixs/google"); empty, and a
    // warning naming it, when the document has no such element.
    static std::string Setting(std::string_view path);

    static void SetMarketForTests(TargetMarket market) { market_ = market; }
    static void SetDebugForTests(bool debug) { debug_ = debug; }

    static constexpr const char* kDocument = "data/build_settings";

private:
    static constexpr TargetMarket kMarket = TargetMarket::GOOGLE;
    // Fixed in a build; atomic only so a test may set them while other threads read. The debug flag's
    // start value is the build option's, known to BuildSettings.cpp alone, so flipping the option
    // rebuilds one file.
    static inline std::atomic<TargetMarket> market_{kMarket};
    static std::atomic<bool> debug_;
    friend struct BuildSettingsReset;
};
