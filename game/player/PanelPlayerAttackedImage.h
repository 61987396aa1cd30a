#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace eng {
class Image;
class RectTransform;
}  // namespace eng

namespace Veldrin::Interface::Game::PlayerAttacked {

// One hit marker: fades in over TIME_SHOW, out over TIME_HIDE, then hides and is free again.
class PanelPlayerAttackedImage : public eng::Component {
    ENGINE_COMPONENT(PanelPlayerAttackedImage)
public:
    static void reflect(eng::Reflector& r);

    static constexpr float TIME_SHOW = 0.5f;
    static constexpr float TIME_HIDE = 1.5f;
    static inline const eng::Color HIDE_COLOR{1, 1, 1, 0};
    static inline const eng::Color SHOW_COLOR{1, 1, 1, 1};

    bool showing = true;
    float time = 0;

    void Show();
    void Hide();
    eng::Image* image();
    eng::RectTransform* rect();

    void Update() override;

private:
    eng::Ref<eng::Image> _img;
    eng::Ref<eng::RectTransform> _rect;
};

}  // namespace Veldrin::Interface::Game::PlayerAttacked
