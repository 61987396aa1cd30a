#include "game/world/BuildBlockType0.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/world/SpawnBuildingController.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Building::BuildBlockType0, Veldrin::Building::BuildBlock,
                                "BuildBlockType0")

namespace Veldrin::Building {

void BuildBlockType0::reflect(eng::Reflector& r) {
    r.field("childObj", &BuildBlockType0::childObj).field("NotBuildOn", &BuildBlockType0::NotBuildOn);
}

namespace {

// The cell of `point` on an axis of cell size `size`, cut toward zero; a piece without a size on that
// axis does not snap on it.
float cell(float point, float size) {
    return size == 0 ? point : size * std::trunc(point / size);
}

}  // namespace

void BuildBlockType0::InitObjectAction() {
    if (eng::GameObject* child = childObj.get()) {
        child->SetActive(false);
    }
}

void BuildBlockType0::DestroyObjectAction() {
    BuildBlock::DestroyObjectAction();
    eng::GameObject* child = childObj.get();
    if (!child) {
        return;
    }
    const SpawnBuildingController* spawner = SpawnBuildingController::instance();
    if (!spawner || !spawner->CheckPosition(-1, child->transform()->position())) {
        child->SetActive(true);
    }
}

bool BuildBlockType0::Checks() {
    return !CheckCollision() && CheckGround() > 0;
}

// The grid puts the piece's top anywhere within half a height of the ground under the aim, so a ray
// from the top alone misses ground that lies just above it: start half a height higher and end where
// the plain downward test ends.
int BuildBlockType0::CheckGround() {
    const eng::Vector3 size = blockSize();
    const eng::Vector3 up = GetRotation() * eng::Vector3::up();
    return CheckSide(GetRealPosition() + up * (size.y * 1.5f), -up, size.y * 2, NotBuildOn);
}

eng::Vector3 BuildBlockType0::GetCellPos(eng::Vector3 point) {
    const eng::Vector3 size = blockSize();
    eng::Vector3 snapped(cell(point.x, size.x), cell(point.y - size.y / 2, size.y), cell(point.z, size.z));
    BuildBlock* under = clickObject();
    if (under && nameHas(*under, "Floor")) {
        snapped.y -= under->blockSize().y / 2;
    }
    return snapped;
}

}  // namespace Veldrin::Building
