#include "engine/render/MeshRenderer.h"

#include "engine/core/MathFields.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSystem.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(MeshRenderer, Component)

void MeshRenderer::reflect(Reflector& r) {
    r.field("color", &MeshRenderer::color)
        .field("texture", &MeshRenderer::texture)
        .field("shader", &MeshRenderer::shader);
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
    const Bounds local = mesh->bounds();
    const Vector3 lo = local.min(), hi = local.max();
    Bounds world(t->TransformPoint(lo), Vector3::zero());
    for (int corner = 1; corner < 8; ++corner) {
        world.encapsulate(t->TransformPoint(
            {corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z}));
    }
    return world;
}

void MeshRenderer::OnEnable() {
    RenderSystem::instance().add(*this);
}

void MeshRenderer::OnDisable() {
    RenderSystem::instance().remove(*this);
}

}  // namespace eng
