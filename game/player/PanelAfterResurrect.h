#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Toggle;
}  // namespace eng

namespace Veldrin::Interface::Game::AfterResurrect {

// The hint shown after a respawn at the bed, which the player can turn off for good.
class PanelAfterResurrect : public eng::Component {
    ENGINE_COMPONENT(PanelAfterResurrect)
public:
    static void reflect(eng::Reflector& r);

    static constexpr const char* kNotShowKey = "NotShowPanelAfterResurrect";

    // On: never show the hint again.
    eng::Ref<eng::Toggle> toggleNotShow;

    void Show();
    void Hide();
};

}  // namespace Veldrin::Interface::Game::AfterResurrect
