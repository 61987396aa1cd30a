#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"

namespace eng {
class Transform;
}  // namespace eng

// Level design: fits a building piece's colour mesh (its first child, "ColorMesh") over the piece.
class AddColorMesh : public eng::Component {
    ENGINE_COMPONENT(AddColorMesh)
public:
    static void reflect(eng::Reflector& r);

    std::string prefabColorMesh;  // the template copied when the piece has no colour mesh

    void CreateColorMesh();
    // The box around the mesh renderers and colliders of the object and its active descendants;
    // nothing when there are none.
    static std::optional<eng::Bounds> GetBounds(const eng::Transform& transform);
};
