#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/world/BuildBlock.h"

namespace Veldrin::Building {

// Small interior pieces; follow the aim freely.
class BuildBlockType8 : public BuildBlock {
    ENGINE_COMPONENT(BuildBlockType8)
public:
    static void reflect(eng::Reflector& r);

    // Names that may not lie under (or, for wall-hung pieces, behind) the piece.
    std::vector<std::string> NotBuildOn{"Roof", "Stairs", "Wall", "SmallInterior"};

    bool Checks() override;
    eng::Vector3 GetCellPos(eng::Vector3 point) override;
};

}  // namespace Veldrin::Building
