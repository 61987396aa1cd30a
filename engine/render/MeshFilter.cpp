#include "engine/render/MeshFilter.h"

#include "engine/core/MathFields.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(MeshFilter, Component)

void MeshFilter::reflect(Reflector& r) {
    r.field("primitive", &MeshFilter::primitive).field("size", &MeshFilter::size);
}

std::shared_ptr<const Mesh> MeshFilter::mesh() const {
    if (own_) {
        return own_;
    }
    if (primitive != madeType_ || size != madeSize_) {
        madeType_ = primitive;
        madeSize_ = size;
        made_ = Primitives::ofType(primitive, size);
    }
    return made_;
}

}  // namespace eng
