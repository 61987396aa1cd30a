#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/persistence/GameDifficult.h"

namespace eng {
class Scene;
enum class LoadSceneMode;
}  // namespace eng

// In each region scene: loads the region's data scenes, and when a game starts from the menu then the
// seven user-interface scenes one after another, and hands over to the save manager once they are in.
class SceneLoadManager : public eng::Component {
    ENGINE_COMPONENT(SceneLoadManager)
public:
    static void reflect(eng::Reflector& r);

    // Scenes loaded before the user-interface scenes, one per load notification, by their plain names.
    std::vector<std::string> SceneList;
    // The offer scene first: its context is the parent of the HUD's, whose quest engine takes the
    // reward panel and the shop prompt from it.
    std::vector<std::string> UiSceneList{"UI_Offer", "UI_Controller", "UI_Tutorial",     "UI_Option",
                                         "UI_Other", "UI_Roulette",   "UI_RewardedChest"};

    // The main menu asked for a new game; consumed when the scenes are ready.
    static inline bool IsNewGame = false;
    // The slot and difficulty the menu chose for that new game; -1 means the world type's own slot.
    // Consumed with IsNewGame.
    static inline int NewGameSlot = -1;
    static inline Difficult NewGameDifficult = Difficult::EASY;

    bool _uiisLoaded = false;
    std::string _lastLoadedUi;

    void Start() override;
    void OnDestroy() override;

    // One step of the chain, after the scene `name` has loaded.
    void LoadSceneList(const std::string& name);
    // The region and its user interface are ready.
    void AfterLoadGame();
    // A new game's camera move, from far behind and above to its place behind the avatar; `then` runs
    // when it has ended (at once in a region without a camera rig).
    static void PlayOpeningMove(std::function<void()> then);
    // The tutorial of the new game just started, on the interface's tutorial controller.
    static void StartTutorial();

private:
    void OnSceneLoaded(eng::Scene& scene, eng::LoadSceneMode mode);
    void Request(const std::string& sceneName);
    // A scene of the chain failed: back to the menu, saying why.
    void LoadFailed(const std::string& sceneName, const std::string& error);

    int sceneLoadedId_ = 0;
    // Only a game started from the menu loads the user interface; a region entered in play keeps it.
    bool loadUi_ = false;
    // The scene the chain asked for last; other loads (extra scenes, the player's own) do not move it on.
    std::string awaited_;
};
