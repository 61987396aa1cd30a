#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/MarketName.h"
#include "game/services/MyBanner.h"

// The banner feed, read once a process from the content server. One instance lives across scene loads;
// a second one destroys its own object.
class BannerManager : public eng::Component {
    ENGINE_COMPONENT(BannerManager)
public:
    static void reflect(eng::Reflector& r);

    // The feed has been read (also when it held no banners).
    bool isInit = false;
    // The feed could not be downloaded: no banner comes this process.
    bool isFailed = false;
    MarketName MarketID = MarketName::google;
    // Names the feed file.
    std::string BundleID;
    std::vector<std::shared_ptr<MyBanner>> Banners;

    void Awake() override;

    // A banner drawn uniformly from Banners; null when there are none.
    std::shared_ptr<MyBanner> GetBanner() const;

    // The banners of `market` in a feed text; elements without a picture name or a web store link are
    // skipped with a warning.
    static std::vector<std::shared_ptr<MyBanner>> ReadFeed(std::string_view text, MarketName market,
                                                           std::string_view source);
    static std::string MarketText(MarketName market);
    // The build's market as a feed section; other markets keep `current`.
    static MarketName MarketOfBuild(MarketName current);
    // The feed's address with a random query, so that no cache answers.
    static std::string FeedURL(const std::string& folder, const std::string& bundle);

private:
    void OnFeed(const std::string& error, const std::string& text);
};
