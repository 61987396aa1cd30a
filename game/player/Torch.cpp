/*
 * Start looks up the light and the flame once; each physics step then advances the timer, samples
 * the curve there and writes the result to the light.
 */
#include "game/player/Torch.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathFields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"

ENGINE_REGISTER_COMPONENT(Torch, eng::Component)

void Torch::reflect(eng::Reflector& r) {
    r.field("ac", &Torch::ac).field("timer", &Torch::timer);
}

float Torch::Evaluate(const std::vector<eng::Vector2>& curve, float time) {
    if (curve.empty()) {
        return 0;
    }
    if (time <= curve.front().x) {
        return curve.front().y;
    }
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const eng::Vector2 a = curve[i - 1];
        const eng::Vector2 b = curve[i];
        if (time <= b.x) {
            // Keys (1, 2) and (3, 6) at time 2 give 2 + 4 * 1 / 2 = 4.
            return b.x > a.x ? a.y + (b.y - a.y) * (time - a.x) / (b.x - a.x) : b.y;
        }
    }
    return curve.back().y;
}

void Torch::Start() {
    light_ = eng::Ref<eng::Light>(GetComponent<eng::Light>());
    eng::Transform* model = transform()->parent();
    // Index 2 needs at least three children; with fewer, flame_ stays empty and FixedUpdate skips
    // it.
    if (model && model->childCount() > 2) {
        flame_ = eng::Ref<eng::GameObject>(model->GetChild(2)->gameObject());
    }
}

void Torch::FixedUpdate() {
    if (flame_ && !flame_->activeSelf()) {
        flame_->SetActive(true);
    }
    timer += eng::Time::fixedDeltaTime();
    if (timer >= kPeriod) {
        // Any overshoot is dropped, so this step samples the curve at 0.
        timer = 0;
    }
    if (light_) {
        light_->intensity = Evaluate(ac, timer);
    }
}
