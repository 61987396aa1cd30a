#pragma once

#include <string>

#include "engine/core/Component.h"

namespace eng {

// Makes its object's MeshFilter a terrain from a grey picture in content: one sample a pixel, `cellSize`
// apart, black at `minHeight` and white at `maxHeight` (the red channel is read). The picture's top row
// is the far (+z) edge, as on a map. A TerrainCollider on the same object, listed after this
// component, takes the same height field.
class HeightMap : public Component {
    ENGINE_COMPONENT(HeightMap)
public:
    static void reflect(Reflector& r);

    // Resource path of the picture ("terrain/Island_1").
    std::string picture;
    float cellSize = 1;
    float minHeight = 0;
    float maxHeight = 1;

    void Awake() override;
};

}  // namespace eng
