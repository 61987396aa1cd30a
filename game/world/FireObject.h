#pragma once

#include <vector>

#include "engine/anim/FloatCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Light;
}  // namespace eng

namespace Veldrin::Building {

// The fire of a fire place: its flames shown while it burns and a light that flickers along a curve.
class FireObject : public eng::Component {
    ENGINE_COMPONENT(FireObject)
public:
    static void reflect(eng::Reflector& r);

    std::vector<eng::Ref<eng::GameObject>> fires;
    eng::FloatCurve ac;  // the light's flicker over one second, times `intensity`
    eng::Ref<eng::Light> point;
    int intensity = 2;
    float timer = 0;
    bool isEnable = false;

    void SetFireActive(bool flag);

    void Start() override;
    void FixedUpdate() override;

private:
    void showFires(bool show);
};

}  // namespace Veldrin::Building
