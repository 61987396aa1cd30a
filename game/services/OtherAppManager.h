#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/MarketName.h"
#include "game/services/OtherAppTemplate.h"

// The other-apps feed, read once a process from the content server. One instance lives across scene
// loads; a second one destroys its own object.
class OtherAppManager : public eng::Component {
    ENGINE_COMPONENT(OtherAppManager)
public:
    static void reflect(eng::Reflector& r);

    // Off: the list does not exist and the menu's button stays disabled.
    bool enable = true;
    bool isInit = false;
    MarketName MarketID = MarketName::ios;
    std::string BundleID;
    std::vector<std::shared_ptr<OtherAppTemplate>> OtherApps;

    // The manager among the loaded objects, found on first use and kept while it lives.
    static OtherAppManager* instance();

    void Awake() override;

    // The apps of `market` in a feed text, numbered from 1 in the order kept; elements without a name,
    // an icon or a web store link are skipped with a warning. `usable` as PromoFeed::Read sets it.
    static std::vector<std::shared_ptr<OtherAppTemplate>> ReadFeed(std::string_view text, MarketName market,
                                                                   std::string_view source,
                                                                   bool* usable = nullptr);

private:
    void OnFeed(const std::string& error, const std::string& text);
};
