#include "engine/render/Light.h"

#include "engine/core/MathFields.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(Light, Component)

void Light::reflect(Reflector& r) {
    r.field("color", &Light::color).field("intensity", &Light::intensity);
}

Light::~Light() {
    RenderSystem::instance().remove(*this);
}

Vector3 Light::direction() const {
    return transform()->forward().normalized();
}

Light* Light::sun() {
    const auto& lights = RenderSystem::instance().lights();
    return lights.empty() ? nullptr : lights.front();
}

void Light::OnEnable() {
    RenderSystem::instance().add(*this);
}

void Light::OnDisable() {
    RenderSystem::instance().remove(*this);
}

}  // namespace eng
