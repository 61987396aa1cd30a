#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/world/BuildBlock.h"
#include "game/world/WallBeam.h"

namespace Veldrin::Building {

// Walls and fences: snapped to the edge of the piece under the aim, or stacked on a wall.
class BuildBlockType1 : public BuildBlock {
    ENGINE_COMPONENT(BuildBlockType1)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<WallBeam> LeftBeam;
    eng::Ref<WallBeam> RightBeam;
    // The z side chosen last; the axis picker falls back to it.
    float oldPossZ = 1;

    void InitObjectAction() override;
    void DestroyObjectAction() override;
    bool Checks() override;
    eng::Vector3 GetCellPos(eng::Vector3 point) override;
    eng::Vector3 FindMaxValue(eng::Vector3 v) override;
};

}  // namespace Veldrin::Building
