#include "game/world/BuildBlockType6.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Building::BuildBlockType6, Veldrin::Building::BuildBlock,
                                "BuildBlockType6")

namespace Veldrin::Building {

void BuildBlockType6::reflect(eng::Reflector& r) {
    r.field("NotBuildOn", &BuildBlockType6::NotBuildOn);
}

bool BuildBlockType6::Checks() {
    return !CheckCollision() && CheckDown(NotBuildOn) > 0;
}

// Follows the aim as it is; whether the aim found anything stays build mode's verdict.
eng::Vector3 BuildBlockType6::GetCellPos(eng::Vector3 point) {
    return point;
}

}  // namespace Veldrin::Building
