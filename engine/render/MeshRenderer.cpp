#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/MathFields.h"
#include "engine/core/Transform.h"
#include "engine/render/LODGroup.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSystem.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(MeshRenderer, Component)

void MeshRenderer::reflect(Reflector& r) {
    r.field("color", &MeshRenderer::color)
        .field("texture", &MeshRenderer::texture)
        .field("shader", &MeshRenderer::shader)
        .field("sharedMaterials", &MeshRenderer::sharedMaterials)
        .field("sortingOrder", &MeshRenderer::sortingOrder);
}

Material MeshRenderer::material() const {
    if (!sharedMaterials.empty() && sharedMaterials.front()) {
        return *sharedMaterials.front();
    }
    return {color, texture, shader};
}

void MeshRenderer::setMaterial(const Material& m) {
    color = m.color;
    texture = m.texture;
    shader = m.shader;
}

MeshRenderer::~MeshRenderer() {
    RenderSystem::instance().remove(*this);
}

MeshFilter* MeshRenderer::meshFilter() const {
    return GetComponent<MeshFilter>();
}

Bounds MeshRenderer::bounds() const {
    const Transform* t = transform();
    const MeshFilter* filter = meshFilter();
    const auto mesh = filter ? filter->mesh() : nullptr;
    if (!mesh || mesh->vertexCount() == 0) {
        return Bounds(t->position(), Vector3::zero());
    }
    return boundsOf(mesh->bounds());
}

Bounds MeshRenderer::boundsOf(const Bounds& local) const {
    const Transform* t = transform();
    // The box around the transformed box: its centre moved, and each world axis reaching as far as
    // the three rotated half-edges do along it. One transform read instead of eight corners.
    const Vector3 position = t->position();
    const Quaternion rotation = t->rotation();
    const Vector3 scale = t->lossyScale();
    const Vector3 e = Vector3::scale(scale, local.extents);
    const Vector3 ax = rotation * Vector3{e.x, 0, 0};
    const Vector3 ay = rotation * Vector3{0, e.y, 0};
    const Vector3 az = rotation * Vector3{0, 0, e.z};
    auto reach = [](float a, float b, float c) { return std::abs(a) + std::abs(b) + std::abs(c); };
    Bounds world;
    world.center = position + rotation * Vector3::scale(scale, local.center);
    world.extents = {reach(ax.x, ay.x, az.x), reach(ax.y, ay.y, az.y), reach(ax.z, ay.z, az.z)};
    return world;
}

LODGroup* MeshRenderer::lodGroup() const {
    return lodGroup_.get();
}

void MeshRenderer::OnEnable() {
    // Looked up once here, not every frame: a renderer moved under another group while it is
    // enabled keeps the group it had.
    lodGroup_ = Ref<LODGroup>(gameObject() ? gameObject()->GetComponentInParent<LODGroup>() : nullptr);
    RenderSystem::instance().add(*this);
}

void MeshRenderer::OnDisable() {
    RenderSystem::instance().remove(*this);
}

}  // namespace eng
