/*
 * Registers the bed marker with the engine as an eng::Component.
 */
#include "game/persistence/SavePoint.h"

ENGINE_REGISTER_COMPONENT(SavePoint, eng::Component)
