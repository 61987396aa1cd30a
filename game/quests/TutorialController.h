#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"

namespace eng {
class Button;
class GameObject;
class RectTransform;
class Selectable;
class Toggle;
class Transform;
}  // namespace eng

class PanelInteraction;

// The new-game tutorial: one step at a time it points the bobbing arrow at the control to press, puts
// the highlight frame behind it and locks the menu's other controls. The controls advance it
// themselves (each calls SetStep with the next step when pressed at its own step). Its progress lives
// in memory only: a game loaded later never shows it.
class TutorialController : public eng::Component {
    ENGINE_COMPONENT(TutorialController)
public:
    enum class TutorialSteps {
        None = -1,
        Gift = 0,
        Inventory = 1,
        DinoInventory = 2,
        Tame = 3,
        Close = 4,
        End = 5
    };

    // The running tutorial, set while its component lives; null otherwise.
    static inline TutorialController* instance = nullptr;

    bool IsActive = false;
    TutorialSteps TutorialStep = TutorialSteps::None;

    eng::Ref<PanelInteraction> panelInteraction;
    eng::Ref<eng::GameObject> TutorialArrow;
    eng::Ref<eng::RectTransform> TutorialArrowRect;
    eng::Ref<eng::RectTransform> TutorialBack;
    eng::Ref<eng::RectTransform> TutorialItemParent;
    eng::Vector2 normalSize{1700, 1700};
    eng::Vector2 bigSize{4100, 1500};
    eng::Vector2 verybigSize{6000, 1500};
    eng::Ref<eng::Transform> oldTransform;
    std::vector<eng::Ref<eng::Button>> deactiveButton;
    std::vector<eng::Ref<eng::Button>> deactiveButton2;
    std::vector<eng::Ref<eng::Toggle>> deactiveToggle;
    eng::Ref<eng::Button> Inventory;
    eng::Ref<eng::RectTransform> InventoryRect;

    // Stores the step and shows it.
    void SetStep(TutorialSteps step);
    // By number, as content and scripts name it.
    void SetStep(int step) { SetStep(static_cast<TutorialSteps>(step)); }
    // A new game's start: the start kit goes to the bag, and the tutorial runs from its first step.
    // Once per game: a second call while this game's tutorial has begun gives nothing.
    void StartTutorial();
    // At that step, whether the tutorial runs or not.
    static bool IsAt(TutorialSteps step);
    // Running and at that step.
    static bool IsActiveAt(TutorialSteps step);

    // The arrow's and a highlighted object's looping animations, on their rectangles.
    static void VerticalBob(eng::RectTransform& rect);
    static void HorizontalBob(eng::RectTransform& rect);
    static void DiagonalBob(eng::RectTransform& rect);
    void Shake(eng::RectTransform& rect);

    void Awake() override;
    void Start() override;
    ~TutorialController() override;

    static void reflect(eng::Reflector& r);

private:
    // The HUD's references, taken at Start or at the first step shown before it.
    void bind();
    void showGift();
    void showInventory();
    void showDinoInventory();
    void showTame();
    void showClose();
    void showEnd();

    // Locks every button (and, when asked, every toggle) under the menu; the first state seen of each
    // is kept, so that the End gives back what the control had before the tutorial.
    std::vector<eng::Ref<eng::Button>> lockMenuButtons();
    std::vector<eng::Ref<eng::Toggle>> lockMenuToggles();
    // The HUD's other ways out of the walk (the side menu, building, the quest corner) wait for the
    // tutorial too: a menu opened past it would leave the steps behind.
    void lockHudButtons();
    void remember(eng::Selectable& control);
    void unlock(eng::Selectable* control);

    // The arrow placed on an anchor's screen point, turned about z, shown.
    void pointArrowAt(const eng::RectTransform* anchor, float turn);
    // The frame over a target's screen point, with that size, shown.
    void frameAt(const eng::RectTransform* target, eng::Vector2 size);
    void stopArrow();
    void stopShake(eng::RectTransform* rect);
    // Places the frame and the arrow on the menu's pet anchors again once the menu's layout has settled
    // (two ends of frame after the tab opened), then starts the arrow bobbing.
    eng::Routine settleOnPetTab();

    struct Remembered {
        eng::Ref<eng::Selectable> control;
        bool interactable = true;
    };
    std::vector<Remembered> remembered_;
    struct Shaken {
        eng::Ref<eng::RectTransform> rect;
        eng::Vector2 rest;
    };
    std::vector<Shaken> shaken_;
    bool bound_ = false;
};

template <>
struct eng::EnumNames<TutorialController::TutorialSteps> {
    using S = TutorialController::TutorialSteps;
    static constexpr std::pair<std::string_view, S> entries[] = {{"None", S::None},
                                                                 {"Gift", S::Gift},
                                                                 {"Inventory", S::Inventory},
                                                                 {"DinoInventory", S::DinoInventory},
                                                                 {"Tame", S::Tame},
                                                                 {"Close", S::Close},
                                                                 {"End", S::End}};
};
