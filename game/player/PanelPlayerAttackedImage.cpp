/*
 * Runs the fade of a single marker as two timed phases. Show restarts the first phase and
 * activates the object; Update blends the colour, switches to the second phase and finally
 * deactivates the object. Both phases share `time`, which is set back to 0 whenever a phase
 * begins.
 */
#include "game/player/PanelPlayerAttackedImage.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::PlayerAttacked::PanelPlayerAttackedImage,
                                eng::Component, "PanelPlayerAttackedImage")

namespace Veldrin::Interface::Game::PlayerAttacked {

void PanelPlayerAttackedImage::reflect(eng::Reflector& r) {
    r.field("showing", &PanelPlayerAttackedImage::showing).field("time", &PanelPlayerAttackedImage::time);
    r.method("Show", &PanelPlayerAttackedImage::Show).method("Hide", &PanelPlayerAttackedImage::Hide);
}

eng::Image* PanelPlayerAttackedImage::image() {
    // Looked up on first use and kept. While the component is missing, the lookup is repeated on
    // each call.
    if (!_img) {
        _img = eng::Ref<eng::Image>(GetComponent<eng::Image>());
    }
    return _img.get();
}

eng::RectTransform* PanelPlayerAttackedImage::rect() {
    if (!_rect) {
        _rect = eng::Ref<eng::RectTransform>(GetComponent<eng::RectTransform>());
    }
    return _rect.get();
}

void PanelPlayerAttackedImage::Show() {
    showing = true;
    time = 0;
    if (eng::Image* img = image()) {
        // Set to transparent before activation, so a reused marker does not flash in an old
        // colour.
        img->color = HIDE_COLOR;
    }
    gameObject()->SetActive(true);
}

void PanelPlayerAttackedImage::Hide() {
    gameObject()->SetActive(false);
}

void PanelPlayerAttackedImage::Update() {
    eng::Image* img = image();
    const float limit = showing ? TIME_SHOW : TIME_HIDE;
    // The timer can run past the limit before it is checked: 0.52 s of 0.5 s gives 1.04, held at
    // 1. Halfway values are 0.25 s when fading in and 0.75 s when fading out, both giving an alpha
    // of 0.5.
    const float t = std::clamp(time / limit, 0.0f, 1.0f);
    if (img) {
        img->color = showing ? eng::Color::lerp(HIDE_COLOR, SHOW_COLOR, t)
                             : eng::Color::lerp(SHOW_COLOR, HIDE_COLOR, t);
    }
    // Checked after the colour is set, so the end colour of a phase is drawn before the next
    // begins. It runs without an image too, so such a marker still becomes free.
    if (time > limit) {
        if (!showing) {
            Hide();
            return;
        }
        showing = false;
        time = 0;
    }
    time += eng::Time::deltaTime();
}

}  // namespace Veldrin::Interface::Game::PlayerAttacked
