/*
 * Snaps a wall-like piece to another piece and switches its two optional beams: DisableBeam at
 * init, UpdateBeam after the base class's destroy action. GetCellPos supplies the position and,
 * while autorotat is set, the rotation; FindMaxValue picks the side it uses.
 */
#include "game/world/BuildBlockType1.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Building::BuildBlockType1, Veldrin::Building::BuildBlock,
                                "BuildBlockType1")

namespace Veldrin::Building {

void BuildBlockType1::reflect(eng::Reflector& r) {
    r.field("LeftBeam", &BuildBlockType1::LeftBeam)
        .field("RightBeam", &BuildBlockType1::RightBeam)
        .field("oldPossZ", &BuildBlockType1::oldPossZ);
}

void BuildBlockType1::InitObjectAction() {
    for (WallBeam* beam : {LeftBeam.get(), RightBeam.get()}) {
        if (beam) {
            beam->DisableBeam();
        }
    }
}

void BuildBlockType1::DestroyObjectAction() {
    BuildBlock::DestroyObjectAction();
    for (WallBeam* beam : {LeftBeam.get(), RightBeam.get()}) {
        if (beam) {
            beam->UpdateBeam();
        }
    }
}

bool BuildBlockType1::Checks() {
    if (CheckCollision()) {
        return false;
    }
    // Having no clicked piece is allowed here, unlike in BuildBlockType2.
    BuildBlock* under = clickObject();
    if (!under) {
        return true;
    }
    return under->buildType != 4 && !nameHas(*under, "Interior");
}

eng::Vector3 BuildBlockType1::GetCellPos(eng::Vector3 point) {
    BuildBlock* under = snapTarget();
    if (!under) {
        return point;
    }
    const eng::Vector3 base = under->GetRealPosition();
    const eng::Vector3 size = under->blockSize();
    if (under->buildType == 1) {
        // Stacked on the wall below, turned like it.
        if (autorotat) {
            transform()->setRotation(under->GetRotation());
        }
        return base + eng::Vector3(0, size.y, 0);
    }
    const eng::Vector3 side = FindMaxValue((point - base).normalized());
    if (autorotat && (side.z != 0 || side.x != 0)) {
        // The yaw is 90 for z = 1, -90 for z = -1, 180 for x = 1 and 0 for x = -1.
        const float yaw = side.z != 0 ? side.z * 90 : side.x * 90 + 90;
        transform()->setRotation(eng::Quaternion::euler(0, yaw, 0));
    }
    // A Floor piece 0.2 high gives 0.2 - 0.1 = 0.1 above its base position.
    float height = nameHas(*under, "Stairs") ? 0 : size.y;
    if (nameHas(*under, "Floor")) {
        height -= size.y / 2;
    }
    return base + eng::Vector3(size.x * side.x * 0.5f, height, size.z * side.z * 0.5f);
}

// Reduces a direction to one horizontal side; y is ignored and a tie goes to z. With x and z both
// 0 the last z side is reused, so (0, 1, 0) gives (0, 0, oldPossZ).
eng::Vector3 BuildBlockType1::FindMaxValue(eng::Vector3 v) {
    if (v.x != 0 && std::fabs(v.x) > std::fabs(v.z)) {
        return {v.x > 0 ? 1.0f : -1.0f, 0, 0};
    }
    if (v.z != 0) {
        oldPossZ = v.z > 0 ? 1.0f : -1.0f;
    }
    return {0, 0, oldPossZ};
}

}  // namespace Veldrin::Building
