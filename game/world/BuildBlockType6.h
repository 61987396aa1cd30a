#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/world/BuildBlock.h"

namespace Veldrin::Building {

// Large interior pieces standing on a floor; follow the aim freely.
class BuildBlockType6 : public BuildBlock {
    ENGINE_COMPONENT(BuildBlockType6)
public:
    static void reflect(eng::Reflector& r);

    // Names that may not lie under (or, for wall-hung pieces, behind) the piece.
    std::vector<std::string> NotBuildOn{"Roof", "Stairs", "Wall", "Interior"};

    bool Checks() override;
    eng::Vector3 GetCellPos(eng::Vector3 point) override;
};

}  // namespace Veldrin::Building
