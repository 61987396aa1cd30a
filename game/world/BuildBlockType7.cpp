#include "game/world/BuildBlockType7.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Building::BuildBlockType7, Veldrin::Building::BuildBlock,
                                "BuildBlockType7")

namespace Veldrin::Building {

void BuildBlockType7::reflect(eng::Reflector& r) {
    r.field("NotBuildOn", &BuildBlockType7::NotBuildOn);
}

bool BuildBlockType7::Checks() {
    return BuildBlock::Checks();
}

}  // namespace Veldrin::Building
