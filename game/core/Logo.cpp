#include "game/core/Logo.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/core/MApplication.h"
#include "game/core/SceneLoader.h"
#include "game/services/GDPRCanvas.h"
#include "game/services/MyAppodeal.h"

ENGINE_REGISTER_COMPONENT(Logo, eng::Component)

namespace {

void startAdsAndLeave() {
    MyAppodeal::Instance().Init();
    eng::Engine::instance().scenes().LoadScene(SceneLoader::kSceneName, eng::LoadSceneMode::Single);
}

}  // namespace

void Logo::reflect(eng::Reflector& r) {
    r.method("LoadScene", &Logo::LoadScene);
}

void Logo::Start() {
    MApplication::instance();
    TRV::GDPR::GDPRCanvas::instance();
    TRV::GDPR::GDPRCanvas::Init();
    Invoke("LoadScene", SHOW_DELAY);
}

void Logo::LoadScene() {
    // The action does not need the logo: it may run after the logo scene is gone.
    TRV::GDPR::GDPRCanvas::Show(false, startAdsAndLeave);
}
