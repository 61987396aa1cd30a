#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

namespace eng {

// Holds the mesh its object's renderer draws: one set by code (a terrain, a built mesh) or, from
// content, a primitive with its size (`primitive` = Box, `size` = "2,1,2").
class MeshFilter : public Component {
    ENGINE_COMPONENT(MeshFilter)
public:
    static void reflect(Reflector& r);

    PrimitiveType primitive = PrimitiveType::None;
    Vector3 size = Vector3::one();

    // The mesh set by code, else the primitive's, made again when the primitive or its size changed.
    // Null when there is neither (or the size is refused).
    std::shared_ptr<const Mesh> mesh() const;
    // The same with fewer triangles, for far away: a round primitive made coarse; the mesh itself
    // for one set by code, a box or a plane.
    std::shared_ptr<const Mesh> coarseMesh() const;
    void setMesh(std::shared_ptr<const Mesh> mesh) { own_ = std::move(mesh); }

private:
    struct Made {
        std::shared_ptr<const Mesh> mesh;
        PrimitiveType type = PrimitiveType::None;
        Vector3 size;
    };
    std::shared_ptr<const Mesh> made(Made& cache, MeshDetail detail) const;

    std::shared_ptr<const Mesh> own_;
    mutable Made full_;
    mutable Made coarse_;
};

}  // namespace eng
