/*
 * Opens and closes a hint panel whose opt-out flag lives in the preferences: Hide stores the flag
 * and the next Show reads it.
 */
#include "game/player/PanelAfterResurrect.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Toggle.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::AfterResurrect::PanelAfterResurrect, eng::Component,
                                "PanelAfterResurrect")

namespace Veldrin::Interface::Game::AfterResurrect {

void PanelAfterResurrect::reflect(eng::Reflector& r) {
    r.field("toggleNotShow", &PanelAfterResurrect::toggleNotShow);
    r.method("Show", &PanelAfterResurrect::Show).method("Hide", &PanelAfterResurrect::Hide);
}

void PanelAfterResurrect::Show() {
    if (eng::Engine::instance().prefs().getInt(kNotShowKey, 0) != 1) {
        gameObject()->SetActive(true);
    }
}

void PanelAfterResurrect::Hide() {
    eng::Prefs& prefs = eng::Engine::instance().prefs();
    // A missing toggle counts as off and stores 0. The key is rewritten on each close, so closing
    // with the toggle off also clears an earlier 1.
    prefs.setInt(kNotShowKey, toggleNotShow && toggleNotShow->isOn() ? 1 : 0);
    prefs.save();
    gameObject()->SetActive(false);
}

}  // namespace Veldrin::Interface::Game::AfterResurrect
