/*
 * Downloads the banner feed once, turns it into banners for the build's market and hands out one
 * on request. Awake settles which instance survives, fixes the market and starts the request; the
 * answer arrives later in OnFeed, which either fills Banners and sets isInit or sets isFailed and
 * raises an error event. Until then GetBanner returns null, so callers must look at the two flags
 * to tell waiting from failure.
 */
#include "game/services/BannerManager.h"

#include <random>

#include "engine/core/Engine.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/WebRequest.h"
#include "engine/math/Random.h"
#include "game/core/BuildSettings.h"
#include "game/core/Events.h"
#include "game/core/MarketSettings.h"
#include "game/core/QvEvents.h"
#include "game/services/PromoFeed.h"

ENGINE_REGISTER_COMPONENT(BannerManager, eng::Component)

void BannerManager::reflect(eng::Reflector& r) {
    r.field("BundleID", &BannerManager::BundleID);
}

std::string BannerManager::MarketText(MarketName market) {
    switch (market) {
        case MarketName::google:
            return "google";
        case MarketName::ios:
            return "ios";
        case MarketName::amazon:
            return "amazon";
    }
    // Reached only by a value outside the cases above; it then reads the google section.
    return "google";
}

MarketName BannerManager::MarketOfBuild(MarketName current) {
    switch (BuildSettings::Market()) {
        case TargetMarket::GOOGLE:
            return MarketName::google;
        case TargetMarket::AMAZON:
            return MarketName::amazon;
        case TargetMarket::IOS:
            return MarketName::ios;
    }
    return current;
}

// The folder must end with its own separator, since none is added: "cfg/" and "game" give
// "cfg/game.txt?" followed by a number from 0 to 2147483646.
std::string BannerManager::FeedURL(const std::string& folder, const std::string& bundle) {
    // Not from the game's random source: a query that only defeats caches must not move a seeded run's draws.
    static std::mt19937 cacheBuster{std::random_device{}()};
    return folder + bundle + ".txt?" +
           std::to_string(std::uniform_int_distribution<int>(0, 2147483646)(cacheBuster));
}

std::vector<std::shared_ptr<MyBanner>> BannerManager::ReadFeed(std::string_view text, MarketName market,
                                                               std::string_view source) {
    const std::string name = MarketText(market);
    const std::string prefix = MarketSettings::GetMarketPrefix(market);
    const std::string pictures = MarketSettings::Banners() + name + "/";
    std::vector<std::shared_ptr<MyBanner>> banners;
    PromoFeed::Members members{{"AppName", "AppURl"}, {}, {}};
    // The check sees the whole link, market prefix included, because that is what a click would
    // open. The lambda holds prefix by reference, so it must not outlive this call.
    members.refuse = [&prefix](const PromoFeed::Element& element) {
        return PromoFeed::LinkFault(prefix + element.at("AppURl"));
    };
    for (const auto& element : PromoFeed::Read(text, name, members, source)) {
        auto banner = std::make_shared<MyBanner>();
        // The name becomes one path segment of the picture's address, so it is escaped; the link
        // below is joined as it stands.
        banner->imageURL = pictures + PromoFeed::EscapeSegment(element.at("AppName")) + ".png";
        banner->bannerURL = prefix + element.at("AppURl");
        banners.push_back(std::move(banner));
    }
    return banners;
}

void BannerManager::Awake() {
    for (BannerManager* other : eng::FindObjectsOfType<BannerManager>(true)) {
        // Only an instance that has already run Awake counts. When two are loaded together, the
        // first to wake stays and the second gives way; one already marked for destruction does
        // not block a successor.
        if (other != this && other->awoken() && !other->gameObject()->destroyRequested()) {
            eng::Destroy(gameObject());
            return;
        }
    }
    eng::DontDestroyOnLoad(gameObject());
    // Settled before the request, since OnFeed picks the feed section by MarketID.
    MarketID = MarketOfBuild(MarketID);
    eng::Ref<BannerManager> self(this);
    eng::WebRequests::Get(FeedURL(MarketSettings::Config(), BundleID), eng::WebResultKind::Text,
                          [self](eng::WebResponse& response) {
                              // The answer may come after this object is destroyed; the reference
                              // then tests false and the answer is dropped.
                              if (self) {
                                  self->OnFeed(response.error, response.text);
                              }
                          });
}

void BannerManager::OnFeed(const std::string& error, const std::string& text) {
    if (!error.empty()) {
        isFailed = true;
        // isFailed is already set here, so a listener that looks at it sees the failure.
        Events::instance().Raise(EventsBannerError());
        eng::Log::warning("BannerManager ParseConfig don't load " + error);
        return;
    }
    Banners = ReadFeed(text, MarketID, "banner feed " + BundleID);
    isInit = true;
}

std::shared_ptr<MyBanner> BannerManager::GetBanner() const {
    if (Banners.empty()) {
        return nullptr;
    }
    // From a copy of the game's source: a seeded run shows the same banner, and the draws after it (loot,
    // rewards) stay the ones they were without banners.
    eng::Random draw = eng::Random::global();
    // The copy's advance is thrown away, so repeated calls give the same banner until the global
    // source moves or Banners changes.
    return Banners[static_cast<std::size_t>(draw.nextInt(0, static_cast<int>(Banners.size())))];
}
