#include "game/animals/PanelInteractionRide.h"

ENGINE_REGISTER_COMPONENT(PanelInteractionRide, eng::Component)
