/*
 * Supplies the mesh to draw: one set by code wins, else a primitive is built on request and kept.
 * Full and coarse meshes have separate caches, so asking for one never discards the other.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/MathFields.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(MeshFilter, Component)

void MeshFilter::reflect(Reflector& r) {
    r.field("primitive", &MeshFilter::primitive).field("size", &MeshFilter::size);
}

std::shared_ptr<const Mesh> MeshFilter::mesh() const {
    return own_ ? own_ : made(full_, MeshDetail::Full);
}

std::shared_ptr<const Mesh> MeshFilter::coarseMesh() const {
    if (own_ || primitive == PrimitiveType::Box || primitive == PrimitiveType::Plane) {
        return mesh();
    }
    return made(coarse_, MeshDetail::Coarse);
}

std::shared_ptr<const Mesh> MeshFilter::made(Made& cache, MeshDetail detail) const {
    // The key is stored even when no mesh results, so a refused size is not tried again until
    // something changes.
    if (primitive != cache.type || size != cache.size) {
        cache.type = primitive;
        cache.size = size;
        cache.mesh = Primitives::ofType(primitive, size, detail);
    }
    return cache.mesh;
}

}  // namespace eng
