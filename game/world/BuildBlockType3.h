#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/world/BuildBlock.h"

namespace Veldrin::Building {

// Floors: the neighbouring cell of the piece under the aim, at its height.
class BuildBlockType3 : public BuildBlock {
    ENGINE_COMPONENT(BuildBlockType3)
public:
    static void reflect(eng::Reflector& r);

    // Names that may not lie under (or, for wall-hung pieces, behind) the piece.
    std::vector<std::string> NotBuildOn{"Roof", "Interior"};

    bool Checks() override;
    eng::Vector3 GetCellPos(eng::Vector3 point) override;
};

}  // namespace Veldrin::Building
