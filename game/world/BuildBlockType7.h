#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/world/BuildBlock.h"

namespace Veldrin::Building {

// Pieces hung on a wall: valid while a wall lies in the piece's own depth.
class BuildBlockType7 : public BuildBlock {
    ENGINE_COMPONENT(BuildBlockType7)
public:
    static void reflect(eng::Reflector& r);

    // Names that may not lie under (or, for wall-hung pieces, behind) the piece.
    std::vector<std::string> NotBuildOn{"Wall"};

    bool Checks() override;
    eng::Vector3 GetCellPos(eng::Vector3 point) override;
};

}  // namespace Veldrin::Building
