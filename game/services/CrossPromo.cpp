/*
 * Keeps one promotion canvas across scene loads and opens a store link when it is clicked. Awake
 * claims the shared slot and finds the canvas that Hide later switches off; a click opens the link
 * and then hides the canvas.
 */
#include "game/services/CrossPromo.h"

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

ENGINE_REGISTER_COMPONENT(CrossPromo, eng::Component)

namespace {

eng::Ref<CrossPromo>& instanceSlot() {
    static eng::Ref<CrossPromo> instance;
    return instance;
}

[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { instanceSlot() = nullptr; }), true);

}  // namespace

void CrossPromo::reflect(eng::Reflector& r) {
    r.field("UrlIOS", &CrossPromo::UrlIOS)
        .field("UrlGoogle", &CrossPromo::UrlGoogle)
        .method("Show", &CrossPromo::Show)
        .method("Hide", &CrossPromo::Hide)
        .method("OnClick", &CrossPromo::OnClick);
}

CrossPromo* CrossPromo::Instance() {
    return instanceSlot().get();
}

void CrossPromo::Awake() {
    CrossPromo* other = Instance();
    // An instance already marked for destruction does not count, so a new one can take its place.
    if (other && other != this && !other->gameObject()->destroyRequested()) {
        eng::Destroy(gameObject());
        return;
    }
    instanceSlot() = this;
    eng::DontDestroyOnLoad(gameObject());
    _canvas = gameObject()->GetComponent<eng::Canvas>();
}

void CrossPromo::Hide() {
    if (_canvas) {
        // Disables only the canvas component; the object stays active and remains the shared
        // instance.
        _canvas->setEnabled(false);
    }
}

void CrossPromo::OnClick() {
    eng::Engine::instance().device().openURL(UrlGoogle);
    Hide();
}
