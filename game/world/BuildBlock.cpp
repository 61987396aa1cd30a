#include "game/world/BuildBlock.h"

ENGINE_REGISTER_COMPONENT(BuildBlock, UniqueObject)

void BuildBlock::reflect(eng::Reflector&) {}
