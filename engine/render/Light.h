#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace eng {

// Directional: the sun, shining along its transform's forward everywhere at once. Point: a small
// light at its object (a torch's flame), kept with its colour, intensity and range for the effects
// that read it; the back ends light surfaces by the sun alone.
enum class LightType { Directional, Point };

template <>
struct EnumNames<LightType> {
    static constexpr std::pair<std::string_view, LightType> entries[] = {
        {"Directional", LightType::Directional}, {"Point", LightType::Point}};
};

class Light : public Component {
    ENGINE_COMPONENT(Light)
public:
    static void reflect(Reflector& r);
    ~Light() override;

    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;

    // Where the light travels (unit length).
    Vector3 direction() const;
    // The first enabled directional light on an active object; null when the world is lit by ambient
    // light only.
    static Light* sun();
    static Light* sunOf(const std::vector<Light*>& lights);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
