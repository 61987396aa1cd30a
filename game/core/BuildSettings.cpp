/*
 * Answers configuration questions from two sources: atomics for the market and the debug flag, and
 * an XML document for text settings. The getters choose an element path, by market or debug flag
 * where it matters, and pass it to Setting, which reads the document once and remembers its
 * answers. A document that does not load is kept as an empty one, so lookups give empty text
 * instead of trying again. A reset hook puts the flags and the cache back to their start state.
 */
#include "game/core/BuildSettings.h"

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/XmlCheck.h"

#ifndef ISLAND_DEVELOPER_BUILD
#define ISLAND_DEVELOPER_BUILD 0
#endif

namespace {

// A developer build opens the admin panel, the test store products and the debug log from the start.
constexpr bool kDebugStart = ISLAND_DEVELOPER_BUILD != 0;

}  // namespace

std::atomic<bool> BuildSettings::debug_{kDebugStart};

bool BuildSettings::developerBuild() {
    return kDebugStart;
}

namespace {

// The settings document, read on first use. Readers may come from other threads (the log, the link
// timer), so the cache is locked.
struct SettingsCache {
    std::mutex lock;
    std::optional<pugi::xml_document> document;  // set once the read was tried
    // The transparent comparator lets find take a string_view without building a string first.
    std::map<std::string, std::string, std::less<>> values;
};

// Being a function-local static, the cache is built on first use, so static initialisers elsewhere
// can call in early.
SettingsCache& cache() {
    static SettingsCache settings;
    return settings;
}

// The caller holds the lock. The document is emplaced before anything can fail, so a failed read
// also counts as tried.
void readDocument(SettingsCache& settings) {
    settings.document.emplace();
    auto asset = eng::Resources::Load<eng::TextAsset>(BuildSettings::kDocument);
    if (!asset) {
        eng::Log::error(std::string("build settings: no document ") + BuildSettings::kDocument +
                        "; every setting is empty");
        return;
    }
    pugi::xml_parse_result result = settings.document->load_string(asset->text().c_str());
    if (!result) {
        eng::Log::error(std::string("build settings: ") + BuildSettings::kDocument + " at offset " +
                        std::to_string(result.offset) + ": " + result.description());
        // pugixml can leave a partly built tree after a parse error; clearing it stops half a
        // document from supplying settings.
        settings.document->reset();
        return;
    }
    // pugixml takes what XML refuses (control characters, '<' in attribute values, ...).
    if (std::optional<eng::XmlFault> fault = eng::checkXml(asset->text())) {
        eng::Log::error(std::string("build settings: ") + BuildSettings::kDocument + ":" +
                        std::to_string(fault->line) + ": " + fault->what + "; every setting is empty");
        settings.document->reset();
        return;
    }
    if (std::string_view(settings.document->document_element().name()) != "build_settings") {
        eng::Log::error(std::string("build settings: ") + BuildSettings::kDocument +
                        " has no root element build_settings");
        settings.document->reset();
    }
}

}  // namespace

// Stands outside the unnamed namespace because the class befriends the global name; inside, it
// would be another type without access to the private flags.
struct BuildSettingsReset {
    static void reset() {
        BuildSettings::market_ = BuildSettings::kMarket;
        BuildSettings::debug_ = kDebugStart;
        SettingsCache& settings = cache();
        std::lock_guard guard(settings.lock);
        // This resets the optional itself, so the next lookup reads again, while the arrow form in
        // readDocument only empties the document.
        settings.document.reset();
        settings.values.clear();
    }
};

namespace {
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { BuildSettingsReset::reset(); }), true);
}  // namespace

// Looks in the remembered values first and loads the document only when none was tried. A missing
// setting is remembered as empty too, so its warning comes once per path until a reset.
std::string BuildSettings::Setting(std::string_view path) {
    SettingsCache& settings = cache();
    std::lock_guard guard(settings.lock);
    if (auto it = settings.values.find(path); it != settings.values.end()) {
        return it->second;
    }
    if (!settings.document) {
        readDocument(settings);
    }
    const std::string key(path);
    // The path starts below the root: "MarketPrefixs/google" is the google element inside
    // MarketPrefixs. The key copy supplies the terminating null that a string_view may lack.
    pugi::xml_node node = settings.document->document_element().first_element_by_path(key.c_str());
    std::string value;
    if (node) {
        // An element that is present without text gives an empty value and no warning.
        value = node.text().get();
    } else {
        eng::Log::warning("build settings: " + std::string(kDocument) + " has no setting \"" + key + "\"");
    }
    settings.values.emplace(key, value);
    return value;
}

std::string BuildSettings::AppodealAppKey() {
    switch (Market()) {
        case TargetMarket::GOOGLE:
            return Setting("AppodealAppKeyGoogleFree");
        case TargetMarket::AMAZON:
            return Setting("AppodealAppKeyAmazonFree");
        case TargetMarket::IOS:
            return Setting("AppodealAppKeyIOSFree");
    }
    return {};
}

std::string BuildSettings::AppMetricaKey() {
    // The debug flag is tested before the market, so a debug run on IOS reads AppMetricaKeyTest.
    if (isDebug()) {
        return Setting("AppMetricaKeyTest");
    }
    switch (Market()) {
        case TargetMarket::GOOGLE:
            return Setting("AppMetricaKeyGoogleFree");
        case TargetMarket::AMAZON:
            return Setting("AppMetricaKeyAmazon");
        case TargetMarket::IOS:
            return Setting("AppMetricaKeyIOS");
    }
    return {};
}

std::string BuildSettings::bundle() {
    switch (Market()) {
        case TargetMarket::GOOGLE:
            return bundleGoogle();
        case TargetMarket::AMAZON:
            return bundleAmazon();
        case TargetMarket::IOS:
            return bundleIOS();
    }
    return {};
}

std::string BuildSettings::productName() {
    switch (Market()) {
        case TargetMarket::GOOGLE:
            return Setting("nameGoogleFree");
        case TargetMarket::AMAZON:
            return Setting("nameAmazonFree");
        case TargetMarket::IOS:
            return Setting("nameIOSFree");
    }
    return {};
}

std::string BuildSettings::promohubKey() {
    switch (Market()) {
        case TargetMarket::IOS:
            return Setting("PromoHubIOSFree");
        case TargetMarket::GOOGLE:
            return Setting("PromoHubGoogleFree");
        // AMAZON ends here without a lookup, so no missing-setting warning is logged.
        default:
            return {};
    }
}

std::string BuildSettings::bundleGoogle() {
    return Setting("bundleGoogleFree");
}

std::string BuildSettings::IAPBundleGoogle() {
    return Setting("IAPBundleGoogleFree");
}

std::string BuildSettings::bundleAmazon() {
    return Setting("bundleAmazonFree");
}

std::string BuildSettings::bundleIOS() {
    return Setting("bundleIOSFree");
}
