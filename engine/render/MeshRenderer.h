#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"

namespace eng {

class LODGroup;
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

    // Materials shared with other renderers, swapped as whole arrays (a highlight, a fade-out) or
    // changed for all of them at once (texture offsets, blends). When set, the first one is what is
    // drawn, in place of the parts above.
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    // Draw order among blended surfaces that sort alike.
    int sortingOrder = 0;

    // What is drawn: the first shared material, else the parts above.
    Material material() const;
    void setMaterial(const Material& m);

    // The mesh's box in world space (the box around its transformed corners); a point at the object's
    // position when it has no mesh.
    Bounds bounds() const;
    // A box of its mesh's own space (a part of the mesh) in world space, as bounds() places the whole.
    Bounds boundsOf(const Bounds& local) const;
    MeshFilter* meshFilter() const;
    // The level-of-detail group over it when it was enabled (on its object or a parent), if any.
    LODGroup* lodGroup() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<LODGroup> lodGroup_;
};

}  // namespace eng
