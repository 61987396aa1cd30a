#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace eng {
class GameObject;
class Light;
}  // namespace eng

// The flicker of a held torch: its light follows a curve that repeats every 3 s, and its flame is
// kept burning. It sits on the light's object inside the torch's model, whose third child is the
// flame.
class Torch : public eng::Component {
    ENGINE_COMPONENT(Torch)
public:
    static void reflect(eng::Reflector& r);

    static constexpr float kPeriod = 3.0f;

    // The light's intensity over the period: keys of (seconds, intensity), by time, linear between
    // them and held beyond the first and the last.
    std::vector<eng::Vector2> ac;
    float timer = 0;

    static float Evaluate(const std::vector<eng::Vector2>& curve, float time);

    void Start() override;
    void FixedUpdate() override;

private:
    eng::Ref<eng::Light> light_;
    eng::Ref<eng::GameObject> flame_;
};
