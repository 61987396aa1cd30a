#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Transform;
}  // namespace eng

class BuildScript;
class PanelController;
class PanelInteraction;
class PanelInteractionRide;
class PanelInteractionTame;
class PanelOnPointerEvent;
class PanelSavePosition;
class PanelTeleport;
class PanelUnderwater;
class TargetUI;
class TutorialObject;
namespace Veldrin::Interface::Game::Die {
class PanelDie;
}
namespace Veldrin::Interface::Game::AfterResurrect {
class PanelAfterResurrect;
}
namespace Veldrin::Interface::Game {
class PanelLoot;
}
namespace Veldrin::Interface::Game::PlayerChest {
class PanelPlayerChest;
}

// The root of the HUD scene ("UI_Controller"): publishes itself and initialises its panels. Other
// parts of the game reach the HUD panels through it. Panels of later parts of the game join it as
// they are built.
class SceneController : public eng::Component {
    ENGINE_COMPONENT(SceneController)
public:
    static void reflect(eng::Reflector& r);

    // The root of the loaded HUD; null when none.
    static inline SceneController* instance = nullptr;

    // Whether the HUD's controls are in build mode; their JoystickController answers while it is
    // enabled, and nothing is in build mode without it.
    static inline std::function<bool()> IsBuildMode;

    // The look surface.
    eng::Ref<PanelOnPointerEvent> panelOnPointerEvent;
    eng::Ref<PanelController> panelController;
    eng::Ref<PanelInteraction> panelInteraction;
    eng::Ref<PanelInteractionRide> panelInteractionRide;
    eng::Ref<PanelInteractionTame> panelInteractionTame;
    eng::Ref<PanelTeleport> panelTeleport;
    eng::Ref<Veldrin::Interface::Game::Die::PanelDie> panelDie;
    eng::Ref<PanelSavePosition> panelSavePosition;
    eng::Ref<PanelUnderwater> UnderwaterPanel;
    eng::Ref<TargetUI> targetUI;
    eng::Ref<Veldrin::Interface::Game::PlayerChest::PanelPlayerChest> panelPlayerChest;
    eng::Ref<Veldrin::Interface::Game::PanelLoot> panelLoot;
    // The HUD's pet buttons.
    eng::Ref<eng::Transform> DinoButtonTransform;
    // Shown in regions without weather.
    eng::Ref<eng::GameObject> caveEffect;
    // The objects the tutorial uses, the build button among them.
    eng::Ref<TutorialObject> tutorialObject;
    // The hint after a respawn at the bed.
    eng::Ref<Veldrin::Interface::Game::AfterResurrect::PanelAfterResurrect> panelAfterResurrect;
    // Build mode of the HUD.
    eng::Ref<BuildScript> buildScript;
    // The sales button, shown by the menu scene's sale checker while a sale runs.
    eng::Ref<eng::Button> SalesButton;
    eng::Ref<eng::Image> SalesButtonImage;

    void Awake() override;
    ~SceneController() override;

    // Shows or hides the pet buttons; showing is skipped while the joystick is in build mode.
    void EnableDinoButtons(bool b);
};
