#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace eng {
class Image;
}  // namespace eng

namespace Veldrin::Interface::Game::LowHP {

// The low-health tint: a full-screen overlay whose opacity swings between 0 and the share of health
// lost, down over one second and up over the next. Invisible at full health.
class PanelLowHP : public eng::Component {
    ENGINE_COMPONENT(PanelLowHP)
public:
    static void reflect(eng::Reflector& r);

    static constexpr float TIME = 1;
    static inline const eng::Color HIDE_COLOR{1, 1, 1, 0};
    static inline const eng::Color SHOW_COLOR{1, 1, 1, 1};

    eng::Ref<eng::Image> img;
    // 1 - HP / MAX_HP.
    float range = 0;
    float time = 0;
    bool show = true;

    void Update() override;
};

}  // namespace Veldrin::Interface::Game::LowHP
