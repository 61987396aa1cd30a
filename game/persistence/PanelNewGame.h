#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/persistence/GameDifficult.h"

namespace eng {
class GameObject;
}
class PanelMenu;
class PanelMenuSlot;

// The new-game screen of the menu: choose a slot and a difficulty, confirm replacing a game, answer
// the tutorial question; the main menu then starts the game in that slot with that difficulty.
class PanelNewGame : public eng::Component {
    ENGINE_COMPONENT(PanelNewGame)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<PanelMenu> panelMenu;
    eng::Ref<eng::GameObject> panelCloudSave;
    eng::Ref<eng::GameObject> panelAccept;
    eng::Ref<eng::GameObject> TutorialWindow;
    std::vector<eng::Ref<PanelMenuSlot>> slots;
    Difficult difficult = Difficult::EASY;

    void Show();
    void Hide();
    // From a cell: asks before a game would be replaced, else goes on to the tutorial question.
    void NewGame(int id, bool isNew);
    // The replacement is confirmed.
    void CreateNewGame();
    void UseCloud(bool use);
    void SetDifficult();
    void YesTutorial();
    void NoTutorial();
    void TutorialShow();
    void TutorialHide();
    void CloudSaveShow();
    void CloudSaveHide();
    void PanelAcceptShow();
    void PanelAcceptHide();

    // The slot the last cell chose; -1 while none was.
    int chosenSlot() const { return chosenSlot_; }

private:
    void StartNewGame();

    int chosenSlot_ = -1;
};
