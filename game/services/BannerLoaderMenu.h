#pragma once

#include "engine/core/Ref.h"
#include "game/services/BannerLoader.h"

namespace eng {
class Scene;
}
class EventUILoaded;

// The start-up banner loader: shows the banner a second after it starts and, when no banner is up ten
// seconds later, steps on. It lives across scene loads with its large view's canvas; its banner shows in
// the main menu only.
class BannerLoaderMenu : public BannerLoader {
    ENGINE_COMPONENT(BannerLoaderMenu)
public:
    static void reflect(eng::Reflector& r);

    static constexpr float kShowDelay = 1;
    static constexpr float kCloseDelay = 10;
    static constexpr const char* kMenuScene = "Menu";

    eng::Ref<eng::GameObject> BigCanvas;

    // The loader last started.
    static BannerLoaderMenu* Instance();

    void Start() override;
    void OnDestroy() override;

    void HideAll();
    // Invoked by name after the delays above.
    void ShowAfterStart();
    void CloseCheck();

protected:
    bool CanShowInMenu() const override;

private:
    void OnUILoaded(EventUILoaded& e);

    int unloadedId_ = 0;
    bool listening_ = false;
};
