#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace eng {

// A directional light, the sun: it shines along its transform's forward everywhere at once.
class Light : public Component {
    ENGINE_COMPONENT(Light)
public:
    static void reflect(Reflector& r);
    ~Light() override;

    Color color = Color::white();
    float intensity = 1;

    // Where the light travels (unit length).
    Vector3 direction() const;
    // The first enabled light on an active object; null when the world is lit by ambient light only.
    static Light* sun();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
