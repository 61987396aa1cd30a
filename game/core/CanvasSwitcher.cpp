/*
 * Keeps the HUD and a full-screen canvas from showing together by toggling the two objects' active
 * state. The HUD root sits in one static reference that SetHudRoot fills and the engine's reset
 * hook clears.
 */
#include "game/core/CanvasSwitcher.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/fx/Observables.h"

namespace {

eng::Ref<eng::GameObject>& hudRoot() {
    static eng::Ref<eng::GameObject> root;
    return root;
}

[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook([] { hudRoot().reset(); }), true);

void setActive(eng::GameObject* object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

}  // namespace

void CanvasSwitcher::SetHudRoot(eng::GameObject* root) {
    hudRoot() = eng::Ref<eng::GameObject>(root);
}

eng::GameObject* CanvasSwitcher::HudRoot() {
    return hudRoot().get();
}

void CanvasSwitcher::SwitchOn(eng::GameObject* canvas) {
    // Checked before the HUD is hidden, or a null canvas would leave neither on screen.
    if (!canvas) {
        eng::Log::warning("CanvasSwitcher.SwitchOn without a canvas: the HUD stays");
        return;
    }
    setActive(HudRoot(), false);
    canvas->SetActive(true);
}

void CanvasSwitcher::SwitchOnCanvas(eng::GameObject* canvas, std::function<void()> show) {
    if (!canvas) {
        eng::Log::warning("CanvasSwitcher.SwitchOnCanvas without a canvas: nothing is shown");
        return;
    }
    SwitchOn(canvas);
    if (show) {
        // The action is moved into the subscription because it runs after this call has returned.
        eng::Observables::TimerFrame(kShowDelayFrames).Subscribe([show = std::move(show)](std::int64_t) {
            show();
        });
    }
}

void CanvasSwitcher::SwitchOffCanvas(eng::GameObject* canvas) {
    // A null canvas is skipped here, and the HUD still comes back.
    setActive(canvas, false);
    setActive(HudRoot(), true);
}
