#include "game/services/PanelShare.h"

ENGINE_REGISTER_COMPONENT(PanelShare, eng::Component)
