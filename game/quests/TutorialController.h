#pragma once

#include "engine/core/Component.h"

// The new-game tutorial's controller. The tutorial's steps, pointer arrow and highlights come with the
// tutorial; what the HUD reads and sets of it is here.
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

    // Stores the step; showing it comes with the tutorial.
    void SetStep(TutorialSteps step) { TutorialStep = step; }
    // A new game's start: the start kit goes to the bag, and the tutorial runs from its first step.
    // Once per game: a second call while this game's tutorial has begun gives nothing.
    void StartTutorial();
    // At that step, whether the tutorial runs or not.
    static bool IsAt(TutorialSteps step);
    // Running and at that step.
    static bool IsActiveAt(TutorialSteps step);

    void Awake() override;
    ~TutorialController() override;

    static void reflect(eng::Reflector& r);
};
