/*
 * Keeps the render system's lights in step with this component: a light joins when enabled and
 * leaves when disabled or destroyed. The sun is looked up in that list on each call, not stored.
 */
#include "engine/render/Light.h"

#include "engine/core/MathFields.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(Light, Component)

void Light::reflect(Reflector& r) {
    r.field("type", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range);
}

Light::~Light() {
    RenderSystem::instance().remove(*this);
}

Vector3 Light::direction() const {
    return transform()->forward().normalized();
}

Light* Light::sun() {
    return sunOf(RenderSystem::instance().lights());
}

Light* Light::sunOf(const std::vector<Light*>& lights) {
    // List order decides: of two directional lights the earlier one is returned.
    for (Light* light : lights) {
        if (light->type == LightType::Directional) {
            return light;
        }
    }
    return nullptr;
}

void Light::OnEnable() {
    RenderSystem::instance().add(*this);
}

void Light::OnDisable() {
    RenderSystem::instance().remove(*this);
}

}  // namespace eng
