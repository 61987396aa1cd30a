/*
 * Keeps one banner loader alive across scene loads and ties its banner to the menu scene. Start
 * claims the shared instance slot, subscribes to the UI event and to scene unloading, and begins a
 * timed chain that shows the banner and later checks whether it came up. The base class does the
 * showing; the code here decides when the menu may take it.
 */
#include "game/services/BannerLoaderMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "game/core/Events.h"
#include "game/core/WorldEvents.h"

ENGINE_REGISTER_COMPONENT(BannerLoaderMenu, BannerLoader)

namespace {

eng::Ref<BannerLoaderMenu>& instanceSlot() {
    static eng::Ref<BannerLoaderMenu> instance;
    return instance;
}

[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { instanceSlot() = nullptr; }), true);

}  // namespace

void BannerLoaderMenu::reflect(eng::Reflector& r) {
    r.field("BigCanvas", &BannerLoaderMenu::BigCanvas)
        .method("HideAll", &BannerLoaderMenu::HideAll)
        .method("ShowAfterStart", &BannerLoaderMenu::ShowAfterStart)
        .method("CloseCheck", &BannerLoaderMenu::CloseCheck);
}

BannerLoaderMenu* BannerLoaderMenu::Instance() {
    return instanceSlot().get();
}

void BannerLoaderMenu::Start() {
    BannerLoaderMenu* other = Instance();
    if (other && other != this && !other->gameObject()->destroyRequested()) {
        // The menu was loaded again: the first loader keeps its banner.
        eng::Destroy(gameObject());
        // Leaves before subscribing, so listening_ stays false and this copy's OnDestroy has
        // nothing to remove.
        return;
    }
    eng::DontDestroyOnLoad(gameObject());
    // A canvas on its own object must be kept separately; on this object the call above already
    // covers it.
    if (BigCanvas && BigCanvas.get() != gameObject()) {
        eng::DontDestroyOnLoad(BigCanvas.get());
    }
    instanceSlot() = this;
    Events::instance().AddListener(this, &BannerLoaderMenu::OnUILoaded);
    listening_ = true;
    // The banner belongs to the menu: it goes with it and comes back with its UI.
    eng::Ref<BannerLoaderMenu> self(this);
    unloadedId_ = eng::Engine::instance().scenes().sceneUnloaded.add([self](eng::Scene& scene) {
        if (self && scene.name() == kMenuScene) {
            self->setPanels(false);
        }
    });
    Invoke("ShowAfterStart", kShowDelay);
}

void BannerLoaderMenu::OnDestroy() {
    BannerLoader::OnDestroy();
    if (listening_) {
        Events::instance().RemoveListener(this, &BannerLoaderMenu::OnUILoaded);
        eng::Engine::instance().scenes().sceneUnloaded.remove(unloadedId_);
        listening_ = false;
    }
}

void BannerLoaderMenu::OnUILoaded(EventUILoaded&) {
    _gameLoaded = true;
    // Runs after _gameLoaded is set because CanShowInMenu reads it. A banner that became ready
    // before the UI is placed here.
    if (isShow && CanShowInMenu()) {
        ShowInMenu();
    }
}

bool BannerLoaderMenu::CanShowInMenu() const {
    // _gameLoaded records that the UI has loaded, not that the menu is still there, so the scene
    // is looked up as well.
    return _gameLoaded && eng::Engine::instance().scenes().GetSceneByName(kMenuScene) != nullptr;
}

void BannerLoaderMenu::ShowAfterStart() {
    Show();
    // Counted from here, not from Start: with delays of 1 and 10, the check runs 11 seconds after
    // Start.
    Invoke("CloseCheck", kCloseDelay);
}

void BannerLoaderMenu::CloseCheck() {
    if (!isShow) {
        CloseBanner();
    }
}

// Leaves isShow as it is, so a later UI event can still bring the banner back.
void BannerLoaderMenu::HideAll() {
    if (ImageBannerBigBack) {
        ImageBannerBigBack->SetActive(false);
    }
    if (ImageBannerSmall) {
        ImageBannerSmall->gameObject()->SetActive(false);
    }
}
