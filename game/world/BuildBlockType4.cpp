/*
 * Places a piece beside its snap target, or at the raw aim point without one, with a height that
 * depends on the target's name.
 */
#include "game/world/BuildBlockType4.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Building::BuildBlockType4, Veldrin::Building::BuildBlock,
                                "BuildBlockType4")

namespace Veldrin::Building {

void BuildBlockType4::reflect(eng::Reflector& r) {
    r.field("NotBuildOn", &BuildBlockType4::NotBuildOn);
}

bool BuildBlockType4::Checks() {
    return !CheckCollision() && CheckDown(NotBuildOn) >= 0;
}

eng::Vector3 BuildBlockType4::GetCellPos(eng::Vector3 point) {
    BuildBlock* under = snapTarget();
    // Beside a Roof the height passed is 0; for other targets it is the target's full height.
    return under ? cellBeside(*under, point, nameHas(*under, "Roof") ? 0 : under->blockSize().y) : point;
}

}  // namespace Veldrin::Building
