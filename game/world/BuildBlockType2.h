#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/world/BuildBlock.h"

namespace eng {
class GameObject;
}  // namespace eng

namespace Veldrin::Building {

// Doors and windows: take the place and turn of the wall opening they are aimed at.
class BuildBlockType2 : public BuildBlock {
    ENGINE_COMPONENT(BuildBlockType2)
public:
    static void reflect(eng::Reflector& r);

    // Parts of the model hidden while a ghost.
    std::vector<eng::Ref<eng::GameObject>> disableObject;

    void InitObjectAction() override;
    void DestroyObjectAction() override;
    bool Checks() override;
    eng::Vector3 GetCellPos(eng::Vector3 point) override;
    void SetTriggerEnable(bool flag) override;

private:
    void showParts(bool show);
};

}  // namespace Veldrin::Building
