/*
 * Forwards each physics step to ChecksCanBuild of the piece held in buildBlock, and does nothing
 * while that reference resolves to null.
 */
#include "game/world/BuildBlockMoving.h"

#include "game/world/BuildBlock.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Building::BuildBlockMoving, eng::Component, "BuildBlockMoving")

namespace Veldrin::Building {

void BuildBlockMoving::reflect(eng::Reflector& r) {
    r.field("buildBlock", &BuildBlockMoving::buildBlock);
}

void BuildBlockMoving::FixedUpdate() {
    if (BuildBlock* ghost = buildBlock.get()) {
        ghost->ChecksCanBuild();
    }
}

}  // namespace Veldrin::Building
