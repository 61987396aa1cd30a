#include "game/player/PanelInteraction.h"

#include "game/core/SceneSingleton.h"

ENGINE_REGISTER_COMPONENT(PanelInteraction, eng::Component)

PanelInteraction* PanelInteraction::instance() {
    return SceneSingleton<PanelInteraction>::find();
}
