#include "game/player/ShootControllerCharacter.h"

ENGINE_REGISTER_COMPONENT(ShootControllerCharacter, eng::Component)
