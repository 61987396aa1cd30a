/*
 * Keeps the application object in a lazily filled slot and switches the global state behind
 * pausing and full-screen panels: time scale, sound effects and the main camera's far clip. An
 * object made by instance() goes through initialise(), which sets up engine time, the screen
 * centre and its resize listener, then the services, the language and the volumes. The pause and
 * panel switches are static and don't read the object, so they need no instance() call first.
 */
#include "game/core/MApplication.h"

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/core/AverageFPS.h"
#include "game/core/BuildSettings.h"
#include "game/core/Localization.h"
#include "game/core/MyGameManager.h"
#include "game/core/MyMusic.h"
#include "game/core/MySound.h"
#include "game/core/ParseObjects.h"
#include "game/core/RenderSeam.h"
#include "game/core/SceneLoading.h"
#include "game/economy/OffersCollections.h"
#include "game/services/DevToDevAnalytics.h"
#include "game/services/MyAnalytics.h"
#include "game/services/MyIAP.h"
#include "game/world/SceneIsland.h"

namespace {

std::unique_ptr<MApplication>& slot() {
    static std::unique_ptr<MApplication> application;
    return application;
}

// Kept apart from the application object, so setInstance() leaves the flag as it was; an engine
// reset clears it.
bool& fullMenuFlag() {
    static bool open = false;
    return open;
}

// Registered during static initialisation; the comma expression only gives the constant a value.
// After a reset the next instance() call makes a new object and runs the start-up settings again.
[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook([] {
                                                   slot().reset();
                                                   fullMenuFlag() = false;
                                               }),
                                               true);

}  // namespace

MApplication* MApplication::instance() {
    if (!slot()) {
        // Stored before the settings run, so that anything they reach that reads the application
        // object gets this one instead of making another.
        slot() = std::make_unique<MApplication>();
        slot()->initialise();
    }
    return slot().get();
}

// The old object is destroyed here. Passing null empties the slot, so the next instance() call
// builds and initialises a new object.
void MApplication::setInstance(std::unique_ptr<MApplication> application) {
    slot() = std::move(application);
}

void MApplication::initialise() {
    eng::Time::setTargetFrameRate(kTargetFrameRate);
    eng::Time::setSleepTimeout(-1);  // never
    eng::Time::setTimeScale(1);

    eng::Device& device = eng::Engine::instance().device();
    // Sets the centre from the current size; the listener below takes care of later changes.
    UpdateScreenCenter(device.screenWidth(), device.screenHeight());
    // Through the slot, not `this`: the device may outlive this object (a test installs another).
    device.addResizeListener([](int width, int height) {
        // The slot is empty after an engine reset, and a resize is then ignored.
        if (MApplication* application = slot().get()) {
            application->UpdateScreenCenter(width, height);
        }
    });

    MyAnalytics::StartSession();
    // The real-money offers sell through the store beside the shop's packs.
    MyIAP::SetOfferProducts([] {
        const auto offers = ParseObjects::instance().Offers();
        // Without an offers collection the store gets an empty list.
        return offers ? offers->StoreProducts() : std::vector<std::string>();
    });
    MyIAP::instance().Init(TRV::IAP::PlatformConfiguration::ForMarket(BuildSettings::Market()));
    DevToDevAnalytics::Initialize();
    // False applies the language without storing it as the preference.
    Localization::instance().SetLanguage(MyGameManager::language(), false);
    MySound::volume(MyGameManager::soundVolume());
    MyMusic::volume(MyGameManager::musicVolume());
    SceneLoading::InstallSettingsFlowSeams();
}

void MApplication::UpdateScreenCenter(int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    // The division is done on integers before the cast: 1281 by 721 gives 640 and 360, not 640.5
    // and 360.5.
    ScreenCenter = eng::Vector3(static_cast<float>(width / 2), static_cast<float>(height / 2), 0);
}

void MApplication::OnApplicationQuit() {
    MyAnalytics::EndSession();
}

bool MApplication::pause() {
    // The exact comparison holds because pausing writes exactly 0; a zero scale set elsewhere
    // reads as paused too.
    return eng::Time::timeScale() == 0;
}

void MApplication::pause(bool value) {
    // Resuming sets the scale to 1 whatever it was before the pause.
    eng::Time::setTimeScale(value ? 0.0f : 1.0f);
    if (value) {
        setFarClipThroughIsland(FarClip::Pause);
        MySound::pauseAll();
    } else {
        setFarClipThroughIsland(FarClip::Restore);
        MySound::resumeAll();
    }
}

bool MApplication::fullMenu() {
    return fullMenuFlag();
}

void MApplication::fullMenu(bool value) {
    fullMenuFlag() = value;
    setFarClipThroughIsland(value ? FarClip::FullMenu : FarClip::Restore);
}

void MApplication::setFarClipThroughIsland(FarClip clip) {
    SceneIsland* island = SceneIsland::instance;
    AverageFPS* view = island ? island->averageFPS.get() : nullptr;
    // Only the camera switch is skipped here; the callers' time scale, sound and flag changes
    // don't depend on it.
    if (!view || !RenderSeam::instance().hasMainCamera) {
        return;
    }
    switch (clip) {
        case FarClip::Pause:
            view->SetMainCameraFarClipPlane(kPauseFarClip);
            break;
        case FarClip::FullMenu:
            view->SetMainCameraFarClipPlane(kFullMenuFarClip);
            break;
        case FarClip::Restore:
            // Read at the moment of restoring, so a view distance changed in the meantime takes
            // effect now.
            view->SetMainCameraFarClipPlane(static_cast<float>(MyGameManager::cameraDistance()));
            break;
    }
}
