#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
class GameObject;
class Image;
}  // namespace eng
class BannerManager;
class EventsBannerError;
class MyBanner;

// Shows one banner of the feed, chosen at random, as a small banner with a larger view; steps on to
// `nextScene` (once) when it has nothing to show or the game's UI is not there yet.
class BannerLoader : public eng::Component {
    ENGINE_COMPONENT(BannerLoader)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<BannerManager> bannerManager;
    eng::Ref<eng::GameObject> PanelBanner;
    eng::Ref<eng::GameObject> PanelBannerBig;
    eng::Ref<eng::Image> ImageBannerSmall;
    eng::Ref<eng::Image> ImageBannerBig;
    eng::Ref<eng::GameObject> ImageBannerBigBack;
    eng::Ref<eng::GameObject> LogoBack;
    bool ShowBanner = true;
    // Empty: none.
    std::string nextScene = "Menu";

    void OnEnable() override;
    void OnDestroy() override;

    void Show();
    void CloseBanner();
    void ShowInMenu();
    void ClickBanner();
    void ShowBigBanner();
    void ContinueLoad();

    const std::shared_ptr<MyBanner>& banner() const { return thisBanner; }
    bool shown() const { return isShow; }
    bool noBanner() const { return _noBanner; }

protected:
    // Whether a ready banner may be put into the menu now.
    virtual bool CanShowInMenu() const { return _gameLoaded; }
    void setPanels(bool active);

    std::shared_ptr<MyBanner> thisBanner;
    bool isShow = false;
    bool _noBanner = true;
    bool _gameLoaded = false;

private:
    eng::Routine Showing();
    // Starts the picture's download; `done` is set once it has answered, the sprite kept on the banner.
    void LoadImage(const std::shared_ptr<MyBanner>& banner, const std::shared_ptr<bool>& done);
    eng::Routine SkipBanner();
    void ParseErrorAction(EventsBannerError& e);

    // The close check and a late picture both step on; the next scene loads once.
    bool steppedOn_ = false;
};
