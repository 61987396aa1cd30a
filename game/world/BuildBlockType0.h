#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/world/BuildBlock.h"

namespace eng {
class GameObject;
}  // namespace eng

namespace Veldrin::Building {

// Foundations, stairs, fire places and work stations: snapped to a world grid, standing on something that
// is not excluded.
class BuildBlockType0 : public BuildBlock {
    ENGINE_COMPONENT(BuildBlockType0)
public:
    static void reflect(eng::Reflector& r);

    // A part of the model shown once built, unless another piece stands on it.
    eng::Ref<eng::GameObject> childObj;
    // Names that may not lie under (or, for wall-hung pieces, behind) the piece.
    std::vector<std::string> NotBuildOn{"Roof", "Stairs", "Interior", "Player"};

    void InitObjectAction() override;
    void DestroyObjectAction() override;
    bool Checks() override;
    eng::Vector3 GetCellPos(eng::Vector3 point) override;

private:
    int CheckGround();
};

}  // namespace Veldrin::Building
