#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/persistence/GameDifficult.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace eng
class EventUILoaded;
class SaveLoad;

// The main menu window: pick the normal or the pixel world, continue its game or start a new one.
// Starting hands over to the transition scene with the region to load. The other-apps button takes a
// press only while the other-apps list exists.
class PanelMenu : public eng::Component {
    ENGINE_COMPONENT(PanelMenu)
public:
    static void reflect(eng::Reflector& r);

    static constexpr const char* kFirstRegion = "Island_1";
    static constexpr const char* kTransitionScene = "SceneLoader";

    eng::Ref<eng::Button> btnNormalContinue;
    eng::Ref<eng::Text> textNormalContinue;
    eng::Ref<eng::Button> btnPixelContinue;
    eng::Ref<eng::Text> textPixelContinue;
    eng::Ref<eng::Button> btnOtherApp;
    // Asked before a new game replaces the world type's game.
    eng::Ref<eng::GameObject> panelAccept;
    eng::Ref<eng::GameObject> TutorialWindow;
    eng::Ref<eng::Transform> LeftArrow;
    eng::Ref<eng::Image> LeftArrowImage;
    eng::Ref<eng::Transform> RightArrow;
    eng::Ref<eng::Image> RightArrowImage;
    eng::Ref<eng::GameObject> PixelLogo;
    eng::Ref<eng::GameObject> NormalLogo;
    // The view offering both world types, and the view of each chosen one.
    eng::Ref<eng::GameObject> SelectType;
    eng::Ref<eng::GameObject> NormalType;
    eng::Ref<eng::GameObject> PixelType;
    eng::Ref<eng::GameObject> PRIVACY_POLICY;

    // Called by the menu root when it is created: the window shows once the menu's scenes are in.
    void Init();
    void Start() override;
    void OnDestroy() override;

    void Show();
    void Hide();
    void ChooseNormalType();
    void ChoosePixelType();
    void ResetType();

    // Continue (false) or start anew (true) the chosen world type's game.
    void StartGame(bool IsNew);
    // A new game in the slot chosen on the way here, else in the world type's own slot, on EASY.
    void NewGame();
    // The new-game path with an explicit slot: asks first when a game would be replaced.
    void NewGame(int id, bool isNew);
    // Starts the new game in `slot` with `difficult`; the region hands both to its save manager.
    void NewGameInSlot(int slot, Difficult difficult);
    // A new game, after asking whether to replace the world type's game when it has one.
    void CreateNewGame();
    void YesTutorial();
    void NoTutorial();
    void TutorialShow();
    void TutorialHide();
    void PanelAcceptShow();
    void PanelAcceptHide();
    // Opens the rate-us dialog of the shared panels.
    void BthRateAppClick();
    void OpenReviewBtn();
    void PRIVACYPOLICYOpen();
    // Continues slot `i`; the slot's game is read once the region is ready, so `data` is not used.
    void Load(int i, const std::shared_ptr<SaveLoad>& data);

    // The slot a new game from the menu takes: 1 in the pixel world, 0 in the normal one.
    static int OwnNewGameSlot();
    // Whether the running world type has a game that a new one would replace.
    static bool WorldTypeHasGame();

private:
    void OnUILoaded(EventUILoaded& e);
    void StartArrows();

    // Chosen through NewGame(id, isNew) and used by the next NewGame(); -1: none.
    int pendingSlot_ = -1;
};
