#include "game/world/BuildBlockType6.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Building::BuildBlockType6, Veldrin::Building::BuildBlock,
                                "BuildBlockType6")

namespace Veldrin::Building {

void BuildBlockType6::reflect(eng::Reflector& r) {
    r.field("NotBuildOn", &BuildBlockType6::NotBuildOn);
}

bool BuildBlockType6::Checks() {
    return BuildBlock::Checks();
}

}  // namespace Veldrin::Building
