#include "game/world/BuildBlockType7.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Building::BuildBlockType7, Veldrin::Building::BuildBlock,
                                "BuildBlockType7")

namespace Veldrin::Building {

void BuildBlockType7::reflect(eng::Reflector& r) {
    r.field("NotBuildOn", &BuildBlockType7::NotBuildOn);
}

bool BuildBlockType7::Checks() {
    return CheckBack(NotBuildOn) < 0;
}

// Follows the aim as it is; whether the aim found anything stays build mode's verdict.
eng::Vector3 BuildBlockType7::GetCellPos(eng::Vector3 point) {
    return point;
}

}  // namespace Veldrin::Building
