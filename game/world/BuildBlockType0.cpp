#include "game/world/BuildBlockType0.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Building::BuildBlockType0, Veldrin::Building::BuildBlock,
                                "BuildBlockType0")

namespace Veldrin::Building {

void BuildBlockType0::reflect(eng::Reflector& r) {
    r.field("childObj", &BuildBlockType0::childObj).field("NotBuildOn", &BuildBlockType0::NotBuildOn);
}

void BuildBlockType0::InitObjectAction() {
    BuildBlock::InitObjectAction();
}

void BuildBlockType0::DestroyObjectAction() {
    BuildBlock::DestroyObjectAction();
}

bool BuildBlockType0::Checks() {
    return BuildBlock::Checks();
}

eng::Vector3 BuildBlockType0::GetCellPos(eng::Vector3 point) {
    return BuildBlock::GetCellPos(point);
}

}  // namespace Veldrin::Building
