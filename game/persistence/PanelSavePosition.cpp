/*
 * Opens the bed dialog when a save-bed event arrives and, on confirmation, stores the respawn
 * point and saves the game. Init subscribes to the event and OnDestroy unsubscribes; the handler
 * keeps the bed's position for SaveClick, which passes it on with the avatar's position. Both
 * SaveClick and CloseClick end in Hide, which takes back the full-menu mode that Show set.
 */
#include "game/persistence/PanelSavePosition.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/Events.h"
#include "game/core/MApplication.h"
#include "game/core/WorldEvents.h"
#include "game/persistence/SaveManager.h"
#include "game/player/MyPlayer.h"
#include "game/player/UserControlPerson.h"
#include "game/world/SceneIsland.h"

ENGINE_REGISTER_COMPONENT(PanelSavePosition, eng::Component)

void PanelSavePosition::reflect(eng::Reflector& r) {
    r.method("Init", &PanelSavePosition::Init)
        .method("Show", &PanelSavePosition::Show)
        .method("Hide", &PanelSavePosition::Hide)
        .method("SaveClick", &PanelSavePosition::SaveClick)
        .method("CloseClick", &PanelSavePosition::CloseClick);
}

void PanelSavePosition::Init() {
    // The flag keeps a second Init from adding the listener twice, and lets OnDestroy remove only
    // what was added.
    if (!listening_) {
        Events::instance().AddListener(this, &PanelSavePosition::OnSaveBedPosition);
        listening_ = true;
    }
}

void PanelSavePosition::OnDestroy() {
    if (listening_) {
        Events::instance().RemoveListener(this, &PanelSavePosition::OnSaveBedPosition);
        listening_ = false;
    }
}

void PanelSavePosition::OnSaveBedPosition(EventSaveBedPosition& record) {
    bedRegisterPosition = record.bedRegisterPosition;
    Show();
}

void PanelSavePosition::Show() {
    MApplication::fullMenu(true);
    gameObject()->SetActive(true);
}

void PanelSavePosition::Hide() {
    MApplication::fullMenu(false);
    gameObject()->SetActive(false);
}

void PanelSavePosition::SaveClick() {
    // The respawn point is where the player stands, not the bed piece itself.
    const UserControlPerson* avatar = UserControlPerson::instance();
    if (!avatar) {
        eng::Log::warning("PanelSavePosition: no avatar to take the bed point from; nothing saved");
        Hide();
        return;
    }
    // Set before SaveGame runs, so that the save is taken with the new point in place.
    MyPlayer::instance().SetBedPosition(avatar->position(), bedRegisterPosition);
    // The scene's own manager comes first; the global instance is asked only when there is no
    // scene or its reference is empty.
    SaveManager* manager = SceneIsland::instance ? SceneIsland::instance->saveManager.get() : nullptr;
    if (!manager) {
        manager = SaveManager::instance();
    }
    if (manager) {
        manager->SaveGame();
    } else {
        eng::Log::warning("PanelSavePosition: no save manager in this region; the bed point is kept unsaved");
    }
    Hide();
}

void PanelSavePosition::CloseClick() {
    Hide();
}
