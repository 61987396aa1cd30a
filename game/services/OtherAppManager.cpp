/*
 * Downloads the feed of other apps and keeps it as a list with complete store and icon addresses.
 * Awake first settles which manager stays, then sends the request; the answer passes through
 * OnFeed to ReadFeed, which builds the entries. isInit turns true only after a usable feed, so it
 * has to be checked before the list is relied on.
 */
#include "game/services/OtherAppManager.h"

#include "engine/core/Engine.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/WebRequest.h"
#include "game/core/MarketSettings.h"
#include "game/services/BannerManager.h"
#include "game/services/PromoFeed.h"

ENGINE_REGISTER_COMPONENT(OtherAppManager, eng::Component)

namespace {

eng::Ref<OtherAppManager>& instanceSlot() {
    static eng::Ref<OtherAppManager> instance;
    return instance;
}

[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { instanceSlot() = nullptr; }), true);

}  // namespace

void OtherAppManager::reflect(eng::Reflector& r) {
    r.field("enable", &OtherAppManager::enable).field("BundleID", &OtherAppManager::BundleID);
}

OtherAppManager* OtherAppManager::instance() {
    eng::Ref<OtherAppManager>& slot = instanceSlot();
    if (!slot) {
        for (OtherAppManager* manager : eng::FindObjectsOfType<OtherAppManager>(true)) {
            // A manager already marked for destruction can still be found, such as a duplicate
            // that Awake has just rejected; caching it would leave the slot with a dying object.
            if (!manager->gameObject()->destroyRequested()) {
                slot = manager;
                break;
            }
        }
    }
    return slot.get();
}

std::vector<std::shared_ptr<OtherAppTemplate>> OtherAppManager::ReadFeed(std::string_view text,
                                                                         MarketName market,
                                                                         std::string_view source,
                                                                         bool* usable) {
    const std::string name = BannerManager::MarketText(market);
    const std::string prefix = MarketSettings::GetMarketPrefix(market);
    const std::string icons = MarketSettings::Icon();
    std::vector<std::shared_ptr<OtherAppTemplate>> apps;
    PromoFeed::Members members{{"AppName", "AppURl", "AppIcon"}, {"AppDescription", "AppCost"}, {}};
    // The link is judged with the market's prefix in front, the same address that is stored in the
    // entry below.
    members.refuse = [&prefix](const PromoFeed::Element& element) {
        return PromoFeed::LinkFault(prefix + element.at("AppURl"));
    };
    for (const auto& element : PromoFeed::Read(text, name, members, source, usable)) {
        // The number comes from the rows kept so far, so refused elements leave no gap: with two
        // rows kept, the next one is "3. " and its name.
        apps.push_back(std::make_shared<OtherAppTemplate>(
            std::to_string(apps.size() + 1) + ". " + element.at("AppName"), element.at("AppDescription"),
            prefix + element.at("AppURl"), icons + PromoFeed::EscapeSegment(element.at("AppIcon")) + ".png",
            element.at("AppCost")));
    }
    return apps;
}

void OtherAppManager::Awake() {
    if (!enable) {
        return;
    }
    for (OtherAppManager* other : eng::FindObjectsOfType<OtherAppManager>(true)) {
        // Only a manager that is awake, enabled and not being destroyed counts as the owner. Of
        // two waking in turn, the first therefore stays and the second removes itself before it
        // sends a request.
        if (other != this && other->awoken() && other->enable && !other->gameObject()->destroyRequested()) {
            eng::Destroy(gameObject());
            return;
        }
    }
    eng::DontDestroyOnLoad(gameObject());
    instanceSlot() = this;
    // This has to be settled before the answer arrives, because OnFeed picks the entries by
    // MarketID.
    MarketID = BannerManager::MarketOfBuild(MarketID);
    // The answer may come after this object is gone; the Ref is then null and the answer is
    // dropped.
    eng::Ref<OtherAppManager> self(this);
    eng::WebRequests::Get(BannerManager::FeedURL(MarketSettings::OtherApp(), BundleID),
                          eng::WebResultKind::Text, [self](eng::WebResponse& response) {
                              if (self) {
                                  self->OnFeed(response.error, response.text);
                              }
                          });
}

void OtherAppManager::OnFeed(const std::string& error, const std::string& text) {
    if (!error.empty()) {
        eng::Log::warning("OtherAppManager: the list of other apps did not load: " + error);
        return;
    }
    // A feed that is not one is a failed download: the window keeps saying the list is not here.
    bool usable = true;
    OtherApps = ReadFeed(text, MarketID, "other-apps feed " + BundleID, &usable);
    isInit = usable;
}
