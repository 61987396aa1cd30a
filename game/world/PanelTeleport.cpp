#include "game/world/PanelTeleport.h"

ENGINE_REGISTER_COMPONENT(PanelTeleport, eng::Component)
