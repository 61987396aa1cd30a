/*
 * Runs the steps from choosing a slot to starting a new game. A cell calls NewGame, which
 * remembers the slot in chosenSlot_ and opens either the replacement question or the tutorial
 * question; CreateNewGame leads from the first to the second, and both tutorial answers end in
 * StartNewGame. That hands the slot and the difficulty to the main menu. The sub-panels are
 * optional references, and chosenSlot_ is -1 while no cell has been chosen since the screen was
 * last hidden.
 */
#include "game/persistence/PanelNewGame.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/PanelMenu.h"
#include "game/persistence/PanelMenuSlot.h"
#include "game/persistence/SaveController.h"
#include "game/player/MyPlayer.h"
#include "game/services/MyAnalytics.h"

ENGINE_REGISTER_COMPONENT(PanelNewGame, eng::Component)

namespace {

void setActive(const eng::Ref<eng::GameObject>& object, bool value) {
    if (object) {
        object->SetActive(value);
    }
}

}  // namespace

void PanelNewGame::reflect(eng::Reflector& r) {
    r.field("panelMenu", &PanelNewGame::panelMenu)
        .field("panelCloudSave", &PanelNewGame::panelCloudSave)
        .field("panelAccept", &PanelNewGame::panelAccept)
        .field("TutorialWindow", &PanelNewGame::TutorialWindow)
        .field("slots", &PanelNewGame::slots)
        .field("difficult", &PanelNewGame::difficult)
        .method("Show", &PanelNewGame::Show)
        .method("Hide", &PanelNewGame::Hide)
        .method("CreateNewGame", &PanelNewGame::CreateNewGame)
        .method("UseCloud", &PanelNewGame::UseCloud)
        .method("SetDifficult", &PanelNewGame::SetDifficult)
        .method("YesTutorial", &PanelNewGame::YesTutorial)
        .method("NoTutorial", &PanelNewGame::NoTutorial)
        .method("TutorialShow", &PanelNewGame::TutorialShow)
        .method("TutorialHide", &PanelNewGame::TutorialHide)
        .method("CloudSaveShow", &PanelNewGame::CloudSaveShow)
        .method("CloudSaveHide", &PanelNewGame::CloudSaveHide)
        .method("PanelAcceptShow", &PanelNewGame::PanelAcceptShow)
        .method("PanelAcceptHide", &PanelNewGame::PanelAcceptHide);
}

void PanelNewGame::Show() {
    gameObject()->SetActive(true);
    // Hide leaves the sub-panels as they were, so they are closed here; otherwise a question from
    // the last visit could still stand open.
    PanelAcceptHide();
    CloudSaveHide();
    TutorialHide();
}

void PanelNewGame::Hide() {
    gameObject()->SetActive(false);
    for (const auto& slot : slots) {
        if (slot) {
            slot->HideSlot();
        }
    }
    // Forgets the choice, so that a start without a new press takes the fallback slot instead of
    // reusing this one.
    chosenSlot_ = -1;
}

// The chosen slot becomes the current one only when the game starts: a player who backs out keeps
// the world type's game and its continue button as they were. The world type's game lives in its
// own records whatever the slot, so an empty slot file does not mean that nothing would be lost.
void PanelNewGame::NewGame(int id, bool isNew) {
    chosenSlot_ = id;
    if (isNew && !PanelMenu::WorldTypeHasGame()) {
        TutorialShow();
    } else {
        PanelAcceptShow();
    }
}

void PanelNewGame::CreateNewGame() {
    PanelAcceptHide();
    TutorialShow();
}

void PanelNewGame::UseCloud(bool use) {
    if (use) {
        SaveController::SelectSlotToSave([](const std::string&) {});
        return;
    }
    // Slot 0 is a valid choice, hence the test for >= 0. With chosenSlot_ at -1 and a current slot
    // of 2, slot 2 is used; with both at -1 nothing is changed.
    const int slot = chosenSlot_ >= 0 ? chosenSlot_ : SaveController::CurrentSlot();
    if (slot >= 0) {
        SaveController::SetCloudFileName(slot, "");
    }
}

void PanelNewGame::SetDifficult() {
    // Each call flips the value: EASY becomes HARD, anything else becomes EASY. The player's own
    // difficulty is not touched until StartNewGame.
    difficult = difficult == Difficult::EASY ? Difficult::HARD : Difficult::EASY;
    MyAnalytics::SetDifficult(difficult);
}

void PanelNewGame::YesTutorial() {
    StartNewGame();
}

// Every new game plays the tutorial; the answer changes nothing.
void PanelNewGame::NoTutorial() {
    StartNewGame();
}

void PanelNewGame::StartNewGame() {
    TutorialHide();
    // Checked before the player's difficulty is written, so a screen without a main menu leaves
    // the player's state unchanged.
    if (!panelMenu) {
        eng::Log::warning("new-game screen: no main menu is set, so no game can start");
        return;
    }
    MyPlayer::instance().difficult->difficult = difficult;
    panelMenu->NewGameInSlot(chosenSlot_ >= 0 ? chosenSlot_ : PanelMenu::OwnNewGameSlot(), difficult);
}

void PanelNewGame::TutorialShow() {
    setActive(TutorialWindow, true);
}

void PanelNewGame::TutorialHide() {
    setActive(TutorialWindow, false);
}

void PanelNewGame::CloudSaveShow() {
    setActive(panelCloudSave, true);
}

void PanelNewGame::CloudSaveHide() {
    setActive(panelCloudSave, false);
}

void PanelNewGame::PanelAcceptShow() {
    setActive(panelAccept, true);
}

void PanelNewGame::PanelAcceptHide() {
    setActive(panelAccept, false);
}
