#include "game/core/MusicController.h"

#include "game/core/SceneSingleton.h"

ENGINE_REGISTER_COMPONENT(MusicController, eng::Component)

MusicController* MusicController::instance() {
    return SceneSingleton<MusicController>::find();
}
