#include "game/world/RainController.h"

ENGINE_REGISTER_COMPONENT(RainController, eng::Component)

void RainController::reflect(eng::Reflector& r) {
    r.field("Intensity", &RainController::Intensity);
    r.field("intensity", &RainController::intensity);
    r.field("FogRange", &RainController::FogRange);
}
