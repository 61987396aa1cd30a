#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class Material;
class Transform;
}  // namespace eng

// Level design: hands one of two materials to every renderer below the object's children at once.
class MaterialsSwap : public eng::Component {
    ENGINE_COMPONENT(MaterialsSwap)
public:
    static void reflect(eng::Reflector& r);

    std::vector<std::shared_ptr<eng::Material>> materials;  // entries 0 and 1 are the two choices

    void SetMaterial1();
    void SetMaterial2();
    static void SetMaterialWithChild(const eng::Transform& transform,
                                     const std::shared_ptr<eng::Material>& material);
    // Every renderer on an active object of the child and its descendants.
    static void SetMaterialFromChild(const eng::Transform& child,
                                     const std::shared_ptr<eng::Material>& material);
    // The child's own renderer, when it has one.
    static void SetMaterial(const eng::Transform& child, const std::shared_ptr<eng::Material>& material);

private:
    void setEntry(std::size_t entry);
};
