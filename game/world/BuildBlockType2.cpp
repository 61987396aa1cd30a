/*
 * Fits a door or window into the wall piece it is aimed at: GetCellPos copies that wall's rotation
 * and position, and Checks accepts the pair by matching words in the two names. The parts in
 * disableObject are hidden at init and shown again after the base class's destroy action.
 */
#include "game/world/BuildBlockType2.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Building::BuildBlockType2, Veldrin::Building::BuildBlock,
                                "BuildBlockType2")

namespace Veldrin::Building {

void BuildBlockType2::reflect(eng::Reflector& r) {
    r.field("disableObject", &BuildBlockType2::disableObject);
}

void BuildBlockType2::showParts(bool show) {
    for (const auto& part : disableObject) {
        if (eng::GameObject* object = part.get()) {
            object->SetActive(show);
        }
    }
}

void BuildBlockType2::InitObjectAction() {
    showParts(false);
}

void BuildBlockType2::DestroyObjectAction() {
    BuildBlock::DestroyObjectAction();
    showParts(true);
}

bool BuildBlockType2::Checks() {
    BuildBlock* wall = clickObject();
    if (!wall || CheckCollision()) {
        return false;
    }
    // Window is tested before Door, so a name with both words needs a WallWindow wall; a name with
    // neither is never valid.
    if (nameHas(*this, "Window")) {
        return nameHas(*wall, "WallWindow");
    }
    if (nameHas(*this, "Door")) {
        return nameHas(*wall, "WallDoor");
    }
    return false;
}

eng::Vector3 BuildBlockType2::GetCellPos(eng::Vector3 point) {
    BuildBlock* wall = snapTarget();
    if (!wall) {
        return point;
    }
    // The opening sits exactly in the wall piece.
    transform()->setRotation(wall->GetRotation());
    return wall->GetRealPosition();
}

// The door's own triggers open it; build mode leaves them alone.
void BuildBlockType2::SetTriggerEnable(bool) {}

}  // namespace Veldrin::Building
