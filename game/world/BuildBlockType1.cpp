#include "game/world/BuildBlockType1.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Building::BuildBlockType1, Veldrin::Building::BuildBlock,
                                "BuildBlockType1")

namespace Veldrin::Building {

void BuildBlockType1::reflect(eng::Reflector& r) {
    r.field("LeftBeam", &BuildBlockType1::LeftBeam)
        .field("RightBeam", &BuildBlockType1::RightBeam)
        .field("oldPossZ", &BuildBlockType1::oldPossZ);
}

void BuildBlockType1::InitObjectAction() {
    BuildBlock::InitObjectAction();
}

void BuildBlockType1::DestroyObjectAction() {
    BuildBlock::DestroyObjectAction();
}

bool BuildBlockType1::Checks() {
    return BuildBlock::Checks();
}

eng::Vector3 BuildBlockType1::GetCellPos(eng::Vector3 point) {
    return BuildBlock::GetCellPos(point);
}

eng::Vector3 BuildBlockType1::FindMaxValue(eng::Vector3 v) {
    return BuildBlock::FindMaxValue(v);
}

}  // namespace Veldrin::Building
