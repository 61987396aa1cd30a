#include "game/world/BuildBlockType2.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Building::BuildBlockType2, Veldrin::Building::BuildBlock,
                                "BuildBlockType2")

namespace Veldrin::Building {

void BuildBlockType2::reflect(eng::Reflector& r) {
    r.field("disableObject", &BuildBlockType2::disableObject);
}

void BuildBlockType2::InitObjectAction() {
    BuildBlock::InitObjectAction();
}

void BuildBlockType2::DestroyObjectAction() {
    BuildBlock::DestroyObjectAction();
}

bool BuildBlockType2::Checks() {
    return BuildBlock::Checks();
}

eng::Vector3 BuildBlockType2::GetCellPos(eng::Vector3 point) {
    return BuildBlock::GetCellPos(point);
}

void BuildBlockType2::SetTriggerEnable(bool) {}

}  // namespace Veldrin::Building
