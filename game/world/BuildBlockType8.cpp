#include "game/world/BuildBlockType8.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Building::BuildBlockType8, Veldrin::Building::BuildBlock,
                                "BuildBlockType8")

namespace Veldrin::Building {

void BuildBlockType8::reflect(eng::Reflector& r) {
    r.field("NotBuildOn", &BuildBlockType8::NotBuildOn);
}

bool BuildBlockType8::Checks() {
    return !CheckCollision() && CheckDown(NotBuildOn) > 0;
}

// Follows the aim as it is; whether the aim found anything stays build mode's verdict.
eng::Vector3 BuildBlockType8::GetCellPos(eng::Vector3 point) {
    return point;
}

}  // namespace Veldrin::Building
