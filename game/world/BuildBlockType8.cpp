#include "game/world/BuildBlockType8.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Building::BuildBlockType8, Veldrin::Building::BuildBlock,
                                "BuildBlockType8")

namespace Veldrin::Building {

void BuildBlockType8::reflect(eng::Reflector& r) {
    r.field("NotBuildOn", &BuildBlockType8::NotBuildOn);
}

bool BuildBlockType8::Checks() {
    return BuildBlock::Checks();
}

}  // namespace Veldrin::Building
