#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"

namespace eng {
class Slider;
class Text;
}  // namespace eng

class EventAttackObjectPanel;

namespace Veldrin::Interface::Game {

// The target bar: for 3 s after each hit, the name of what was hit and how much of it is left. It
// listens from its first enabling until it is destroyed, hidden or not.
class TargetHP : public eng::Component {
    ENGINE_COMPONENT(TargetHP)
public:
    static void reflect(eng::Reflector& r);

    static constexpr float SHOW_TIME = 3.0f;

    eng::Ref<eng::Slider> sliderHP;
    eng::Ref<eng::Text> textName;

    void SetText(const std::string& text);
    void SetSlider(float cur, float max);

    void Start() override;
    void OnDestroy() override;

private:
    void OnAttackObjectPanel(EventAttackObjectPanel& e);

    eng::Disposable hide_;
    bool subscribed_ = false;
};

}  // namespace Veldrin::Interface::Game
