#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace eng {
class GameObject;
}  // namespace eng

namespace MEditor::Helper {

// A surface point and the surface normal there.
struct TerrainPoint {
    eng::Vector3 point;
    eng::Vector3 normal;
};

// Puts an object on the highest walkable surface below it: the ground ("Map"), a static resource or a
// building piece ("House"). The game lays loot bags down with it; designers run it on scenery.
class SetOnTerrain : public eng::Component {
    ENGINE_COMPONENT(SetOnTerrain)
public:
    static void reflect(eng::Reflector& r);

    bool isRotate = false;
    // How far to lift the object along the surface normal.
    float UpCorrect = 0;
    // How far above the object the downward ray starts.
    float hightRaycast = 1000;

    // With isRotate the object's up becomes the surface normal. With IsCorrect an object that would land
    // more than 2 units from the player is put at the player instead.
    static void Set(eng::GameObject* obj, float hight, bool isRotate, float UpCorrect, bool IsCorrect);
    // The surface under the object; its own position and up when nothing walkable is below.
    static TerrainPoint FindPoint(eng::GameObject* obj, float hight);

    // Design time: this object, or each child from the last to the first, without the player correction.
    void Set();
    void SetChilds();
};

}  // namespace MEditor::Helper
