/*
 * Publishes the HUD root through a static pointer, initialises four of its panels on waking and
 * switches the pet buttons. Awake sets the pointer before it initialises the panels, and the
 * destructor clears it only while it still points to this object. The build mode check is a
 * callback that may be unset, which counts as not building. An engine reset clears both statics.
 */
#include "game/core/SceneController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/animals/PanelInteractionRide.h"
#include "game/animals/PanelInteractionTame.h"
#include "game/core/PanelController.h"
#include "game/persistence/PanelSavePosition.h"
#include "game/player/MyPlayer.h"
#include "game/player/PanelAfterResurrect.h"
#include "game/player/PanelDie.h"
#include "game/player/PanelInteraction.h"
#include "game/player/PanelLoot.h"
#include "game/player/PanelOnPointerEvent.h"
#include "game/player/PanelPlayerChest.h"
#include "game/player/PanelUnderwater.h"
#include "game/player/TargetUI.h"
#include "game/quests/TutorialObject.h"
#include "game/world/BuildScript.h"
#include "game/world/PanelTeleport.h"

ENGINE_REGISTER_COMPONENT(SceneController, eng::Component)

namespace {
// The variable exists for its initialiser: the comma expression registers the hook during static
// initialisation and then yields true. No other code here clears the build mode callback, so
// without the hook it would survive a reset along with whatever it captured.
[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook([] {
                                                   SceneController::instance = nullptr;
                                                   SceneController::IsBuildMode = nullptr;
                                               }),
                                               true);
}  // namespace

void SceneController::reflect(eng::Reflector& r) {
    r.field("panelOnPointerEvent", &SceneController::panelOnPointerEvent)
        .field("panelController", &SceneController::panelController)
        .field("panelInteraction", &SceneController::panelInteraction)
        .field("panelInteractionRide", &SceneController::panelInteractionRide)
        .field("panelInteractionTame", &SceneController::panelInteractionTame)
        .field("panelTeleport", &SceneController::panelTeleport)
        .field("panelDie", &SceneController::panelDie)
        .field("panelSavePosition", &SceneController::panelSavePosition)
        .field("targetUI", &SceneController::targetUI)
        .field("UnderwaterPanel", &SceneController::UnderwaterPanel)
        .field("DinoButtonTransform", &SceneController::DinoButtonTransform)
        .field("caveEffect", &SceneController::caveEffect)
        .field("tutorialObject", &SceneController::tutorialObject)
        .field("panelAfterResurrect", &SceneController::panelAfterResurrect)
        .field("panelPlayerChest", &SceneController::panelPlayerChest)
        .field("panelLoot", &SceneController::panelLoot)
        .field("buildScript", &SceneController::buildScript)
        .field("SalesButton", &SceneController::SalesButton)
        .field("SalesButtonImage", &SceneController::SalesButtonImage)
        .method("EnableDinoButtons", &SceneController::EnableDinoButtons);
}

void SceneController::Awake() {
    // Set before the Init calls, so a panel that looks for the HUD while it initialises already
    // finds it.
    instance = this;
    // Each panel reference is optional; a HUD without one of them still wakes.
    if (panelDie) {
        panelDie->Init();
    }
    if (panelSavePosition) {
        panelSavePosition->Init();
    }
    if (panelPlayerChest) {
        panelPlayerChest->Init();
    }
    if (panelLoot) {
        panelLoot->Init();
    }
}

SceneController::~SceneController() {
    // If another HUD has woken in the meantime the pointer belongs to that one and must survive
    // the end of this one.
    if (instance == this) {
        instance = nullptr;
    }
}

void SceneController::EnableDinoButtons(bool b) {
    eng::Transform* buttons = DinoButtonTransform.get();
    if (!buttons) {
        return;
    }
    // Hiding is unconditional, while showing has to pass both checks below. A refused request to
    // show leaves the buttons as they are and does not hide them.
    if (!b) {
        buttons->gameObject()->SetActive(false);
    } else if (!(IsBuildMode && IsBuildMode()) && !MyPlayer::instance().pet.isRiding) {
        // The rider's controls are the ride panel's: a player put back on the pet at a continue meets
        // its body again and would get the on-foot saddle, command and feed buttons beside them.
        buttons->gameObject()->SetActive(true);
    }
}
