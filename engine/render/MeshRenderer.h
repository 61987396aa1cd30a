#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"

namespace eng {

class MeshFilter;

// Draws its object's MeshFilter with a material. Content sets the material through `color`,
// `texture` and `shader`. Only enabled renderers on active objects are drawn.
class MeshRenderer : public Component {
    ENGINE_COMPONENT(MeshRenderer)
public:
    static void reflect(Reflector& r);
    ~MeshRenderer() override;

    // The material, kept as its parts so content sets each by name.
    Color color = Color::white();
    std::string texture;
    ShaderKind shader = ShaderKind::Lit;

    // A material shared with other renderers, whose named properties (texture offsets, blends)
    // scripts change for all of them at once; null when the renderer has only its own parts.
    std::shared_ptr<Material> sharedMaterial;
    // Draw order among blended surfaces that sort alike.
    int sortingOrder = 0;

    Material material() const { return {color, texture, shader}; }
    void setMaterial(const Material& m);

    // The mesh's box in world space (the box around its transformed corners); a point at the object's
    // position when it has no mesh.
    Bounds bounds() const;
    MeshFilter* meshFilter() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
