#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/persistence/GameDifficult.h"

// In each region scene: when a game starts from the menu, loads the region's extra scenes and then the
// seven user-interface scenes one after another, and hands over to the save manager once they are in.
class SceneLoadManager : public eng::Component {
    ENGINE_COMPONENT(SceneLoadManager)
public:
    static void reflect(eng::Reflector& r);

    // Scenes loaded before the user-interface scenes, one per load notification.
    std::vector<std::string> SceneList;
    std::vector<std::string> UiSceneList{"UI_Controller", "UI_Offer",    "UI_Tutorial",     "UI_Option",
                                         "UI_Other",      "UI_Roulette", "UI_RewardedChest"};

    // The main menu asked for a new game; consumed when the scenes are ready.
    static inline bool IsNewGame = false;
    // The slot and difficulty the menu chose for that new game; -1 means the world type's own slot.
    // Consumed with IsNewGame.
    static inline int NewGameSlot = -1;
    static inline Difficult NewGameDifficult = Difficult::EASY;

    bool _uiisLoaded = false;
    std::string _lastLoadedUi;

    // One step of the chain, after the scene `name` has loaded.
    void LoadSceneList(const std::string& name);
    // The region and its user interface are ready.
    void AfterLoadGame();
};
