/*
 * Puts a banner picture on screen and moves on to the next scene. Showing waits for the manager's
 * feed, takes one banner, requests its picture until it arrives or the tries run out, then opens
 * the panels or goes to SkipBanner. An error event sets _noBanner, which keeps ShowInMenu from
 * opening the panels until a picture has been put in place. Several paths end in SkipBanner, and
 * steppedOn_ lets only the first of them start the scene load.
 */
#include "game/services/BannerLoader.h"

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WebRequest.h"
#include "engine/ui/Graphic.h"
#include "game/core/Events.h"
#include "game/core/QvEvents.h"
#include "game/services/BannerManager.h"
#include "game/services/MyBanner.h"

ENGINE_REGISTER_COMPONENT(BannerLoader, eng::Component)

void BannerLoader::reflect(eng::Reflector& r) {
    r.field("bannerManager", &BannerLoader::bannerManager)
        .field("PanelBanner", &BannerLoader::PanelBanner)
        .field("PanelBannerBig", &BannerLoader::PanelBannerBig)
        .field("ImageBannerSmall", &BannerLoader::ImageBannerSmall)
        .field("ImageBannerBig", &BannerLoader::ImageBannerBig)
        .field("ImageBannerBigBack", &BannerLoader::ImageBannerBigBack)
        .field("LogoBack", &BannerLoader::LogoBack)
        .field("ShowBanner", &BannerLoader::ShowBanner)
        .field("nextScene", &BannerLoader::nextScene)
        .method("Show", &BannerLoader::Show)
        .method("CloseBanner", &BannerLoader::CloseBanner)
        .method("ShowInMenu", &BannerLoader::ShowInMenu)
        .method("ClickBanner", &BannerLoader::ClickBanner)
        .method("ShowBigBanner", &BannerLoader::ShowBigBanner)
        .method("ContinueLoad", &BannerLoader::ContinueLoad);
}

void BannerLoader::OnEnable() {
    Events::instance().AddListener(this, &BannerLoader::ParseErrorAction);
}

void BannerLoader::OnDestroy() {
    // The listener was registered with this object's address, so it has to go before the object
    // does.
    Events::instance().RemoveListener(this, &BannerLoader::ParseErrorAction);
}

void BannerLoader::ParseErrorAction(EventsBannerError&) {
    eng::Log::info("BannerLoader Error");
    _noBanner = true;
}

void BannerLoader::setPanels(bool active) {
    if (PanelBanner) {
        PanelBanner->SetActive(active);
    }
    if (PanelBannerBig) {
        PanelBannerBig->SetActive(active);
    }
}

void BannerLoader::Show() {
    if (ShowBanner) {
        StartCoroutine(Showing());
    } else {
        CloseBanner();
    }
}

void BannerLoader::CloseBanner() {
    setPanels(false);
    // Done after the panels are closed and before the routine is started on this object.
    gameObject()->SetActive(true);
    StartCoroutine(SkipBanner());
}

void BannerLoader::ShowInMenu() {
    if (_noBanner) {
        return;
    }
    // This opens both panels; the lines below then leave the small picture on and the big one's
    // backing off.
    setPanels(true);
    if (ImageBannerBigBack) {
        ImageBannerBigBack->SetActive(false);
    }
    if (ImageBannerSmall) {
        ImageBannerSmall->gameObject()->SetActive(true);
    }
}

void BannerLoader::ClickBanner() {
    // Nothing can be opened until Showing has picked a banner.
    if (!thisBanner) {
        return;
    }
    eng::Engine::instance().device().openURL(thisBanner->bannerURL);
}

void BannerLoader::ShowBigBanner() {
    // Swaps small for big without touching the panels, which must already be open.
    if (ImageBannerBigBack) {
        ImageBannerBigBack->SetActive(true);
    }
    if (ImageBannerSmall) {
        ImageBannerSmall->gameObject()->SetActive(false);
    }
}

void BannerLoader::ContinueLoad() {
    StartCoroutine(SkipBanner());
}

eng::Routine BannerLoader::Showing() {
    isShow = false;
    setPanels(false);
    if (!bannerManager) {
        co_return;
    }
    eng::Ref<BannerManager> manager = bannerManager;
    // A feed that failed never comes: the routine ends there.
    // Awaiters are named: a temporary awaiter holding a capture that owns something is freed twice by GCC 12.
    eng::WaitUntil feedRead([manager] { return !manager || manager->isInit || manager->isFailed; });
    co_await feedRead;
    // The wait also ends when the feed fails or the manager goes away, so success is tested again
    // here.
    if (!manager || !manager->isInit) {
        co_return;
    }
    thisBanner = manager->GetBanner();
    if (!thisBanner) {
        co_return;
    }
    // Despite its name, IsLoading becomes true when the picture has arrived: LoadImage sets it on
    // success.
    while (!thisBanner->IsLoading) {
        // Tested before each request. The failures are counted in the banner itself, so tries from
        // an earlier run count too.
        if (thisBanner->GaveUp()) {
            eng::Log::warning("BannerLoader: the picture " + thisBanner->imageURL + " did not load in " +
                              std::to_string(MyBanner::kMaxLoadAttempts) + " tries; no banner is shown");
            StartCoroutine(SkipBanner());
            co_return;
        }
        // Each try gets its own flag, shared with the response callback, so a new wait never sees
        // an old answer.
        auto done = std::make_shared<bool>(false);
        LoadImage(thisBanner, done);
        eng::WaitUntil answered([done] { return *done; });
        co_await answered;
        // Leaves a frame between tries, so requests that fail at once cannot spin within one
        // frame.
        co_await eng::NextFrame{};
    }
    isShow = true;
    setPanels(false);
    if (ImageBannerSmall) {
        for (eng::Image* image : {ImageBannerSmall.get(), ImageBannerBig.get()}) {
            if (image) {
                image->setSprite(thisBanner->appSprite);
                image->preserveAspect = true;
                image->color = eng::Color::white();
            }
        }
    }
    // Must be cleared before ShowInMenu, which returns at once while it is set.
    _noBanner = false;
    if (CanShowInMenu()) {
        ShowInMenu();
    } else {
        StartCoroutine(SkipBanner());
    }
}

void BannerLoader::LoadImage(const std::shared_ptr<MyBanner>& banner, const std::shared_ptr<bool>& done) {
    // The callback holds the banner and the flag but not the loader, so an answer that comes after
    // the loader is gone still has valid objects to write to. The flag is set on failure as well,
    // which lets Showing go on to its next try.
    eng::WebRequests::Get(
        banner->imageURL, eng::WebResultKind::Picture, [banner, done](eng::WebResponse& response) {
            *done = true;
            if (!response.ok()) {
                ++banner->failedLoads;
                eng::Log::warning("BannerManager Load Image Error " + response.error);
                return;
            }
            // The sprite is stored before the flag that ends Showing's loop. The picture is moved
            // out of the response, which no longer holds it afterwards.
            banner->appSprite = eng::Sprite::fromPicture(std::move(*response.picture), banner->imageURL);
            banner->IsLoading = true;
        });
}

eng::Routine BannerLoader::SkipBanner() {
    // Set before the load begins, so closing the banner twice requests the scene once. An empty
    // nextScene loads nothing but still counts as stepped on.
    if (!steppedOn_) {
        steppedOn_ = true;
        if (!nextScene.empty()) {
            eng::Engine::instance().scenes().LoadSceneAsync(nextScene, eng::LoadSceneMode::Single);
        }
    }
    // The co_await also makes this function a coroutine, which its Routine result needs.
    co_await eng::NextFrame{};
}
