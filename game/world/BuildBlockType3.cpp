/*
 * Places a piece beside its snap target, or at the raw aim point without one; Checks also accepts
 * a CheckDown result of exactly 0.
 */
#include "game/world/BuildBlockType3.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Building::BuildBlockType3, Veldrin::Building::BuildBlock,
                                "BuildBlockType3")

namespace Veldrin::Building {

void BuildBlockType3::reflect(eng::Reflector& r) {
    r.field("NotBuildOn", &BuildBlockType3::NotBuildOn);
}

bool BuildBlockType3::Checks() {
    return !CheckCollision() && CheckDown(NotBuildOn) >= 0;
}

eng::Vector3 BuildBlockType3::GetCellPos(eng::Vector3 point) {
    BuildBlock* under = snapTarget();
    // A target 3 high and a piece 0.2 high give 3 - 0.1 = 2.9.
    return under ? cellBeside(*under, point, under->blockSize().y - blockSize().y / 2) : point;
}

}  // namespace Veldrin::Building
