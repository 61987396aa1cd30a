#include "game/player/PanelUnderwater.h"

#include "game/core/SceneSingleton.h"

ENGINE_REGISTER_COMPONENT(PanelUnderwater, eng::Component)

PanelUnderwater* PanelUnderwater::instance() {
    return SceneSingleton<PanelUnderwater>::find();
}
