/*
 * Loads a region's scenes one after another and then starts or resumes the game. Start subscribes
 * to the engine's load notifications and takes the first step; Request records the scene it waits
 * for, and only that scene's notification takes the next step, so the chain has one load under way
 * at a time. The region's own list goes first, then, for a game entered from the menu, the
 * interface scenes, the last of which leads to AfterLoadGame. A failed load ends the chain and
 * returns to the menu.
 */
#include "game/core/SceneLoadManager.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/core/PanelController.h"
#include "game/core/QualityManager.h"
#include "game/core/SceneController.h"
#include "game/core/SceneLoader.h"
#include "game/core/SceneLoading.h"
#include "game/core/SceneTemplate.h"
#include "game/core/WorldEvents.h"
#include "game/economy/RewardedVideoChecker.h"
#include "game/persistence/SaveManager.h"
#include "game/player/MyPlayer.h"
#include "game/player/ThirdPersonCameraController.h"
#include "game/quests/TutorialController.h"
#include "game/world/SceneIsland.h"

ENGINE_REGISTER_COMPONENT(SceneLoadManager, eng::Component)

namespace {
[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook([] {
                                                   SceneLoadManager::IsNewGame = false;
                                                   SceneLoadManager::NewGameSlot = -1;
                                                   SceneLoadManager::NewGameDifficult = Difficult::EASY;
                                               }),
                                               true);
}  // namespace

void SceneLoadManager::reflect(eng::Reflector& r) {
    r.field("SceneList", &SceneLoadManager::SceneList);
}

void SceneLoadManager::Start() {
    // Remembered for the whole chain, because AfterLoadGame clears the menu state while later
    // steps still depend on how the region was entered.
    loadUi_ = MyPlayer::instance().inMenu();
    if (loadUi_) {
        // Entered through a gate the loading screen brings the extra scenes in line itself.
        if (SceneLoading* loading = SceneLoading::instance()) {
            loading->LoadAdditiveScene();
        }
    } else if (SceneList.empty()) {
        return;
    }
    // Subscribed before the first request, so its notification cannot be missed. An id of 0 means
    // not subscribed.
    sceneLoadedId_ = eng::Engine::instance().scenes().sceneLoaded.add(
        [this](eng::Scene& scene, eng::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
    // The name only serves to recognise the last interface scene, so any name without
    // "UI_RewardedChest" in it starts the chain the same way.
    LoadSceneList(MyPlayer::kFirstRegion);
}

void SceneLoadManager::OnDestroy() {
    // The component can be destroyed while the engine itself is going down, when there is no scene
    // manager left to unsubscribe from.
    if (sceneLoadedId_ != 0 && eng::Engine::exists()) {
        eng::Engine::instance().scenes().sceneLoaded.remove(sceneLoadedId_);
    }
    sceneLoadedId_ = 0;
}

void SceneLoadManager::OnSceneLoaded(eng::Scene& scene, eng::LoadSceneMode) {
    if (awaited_.empty() || scene.name() != awaited_) {
        return;
    }
    // Cleared before the next step, since that step may set it again through Request; clearing it
    // afterwards would wipe the new name and stop the chain.
    awaited_.clear();
    LoadSceneList(scene.name());
}

void SceneLoadManager::Request(const std::string& sceneName) {
    awaited_ = sceneName;
    // The load can finish after this component is gone; the reference is then empty and the
    // failure is ignored.
    eng::Ref<SceneLoadManager> self(this);
    eng::Engine::instance()
        .scenes()
        .LoadSceneAsync(sceneName, eng::LoadSceneMode::Additive)
        ->onCompleted([self, sceneName](eng::AsyncOperation& op) {
            if (self && !op.succeeded()) {
                self->LoadFailed(sceneName, op.error());
            }
        });
}

void SceneLoadManager::LoadFailed(const std::string& sceneName, const std::string& error) {
    // Waiting on would keep the loading screen up for ever. Nothing of the slot is loaded yet, so
    // nothing is saved over it: the menu offers it again as it is on disk.
    eng::Log::error("SceneLoadManager: \"" + sceneName + "\" did not load: " + error);
    // With both the awaited name and the list empty, no later notification can carry the chain on.
    // The new game request is dropped as well, or the next game started would inherit it.
    awaited_.clear();
    SceneList.clear();
    IsNewGame = false;
    NewGameSlot = -1;
    NewGameDifficult = Difficult::EASY;
    if (SceneLoading* loading = SceneLoading::instance()) {
        loading->BackToMenu("#GameLoadFailed");
    } else {
        SceneLoader::LoadThroughLoader(SceneLoader::kMenuScene);
    }
}

void SceneLoadManager::LoadSceneList(const std::string& name) {
    if (!SceneList.empty()) {
        // Copied out before the erase, which destroys the list's own string. One scene is
        // requested per call; the rest wait for its notification.
        const std::string next = SceneList.front();
        SceneList.erase(SceneList.begin());
        Request(next);
        return;
    }
    if (!loadUi_ || _uiisLoaded) {
        return;
    }
    // A substring match, because the loaded scene's name carries the quality suffix. This scene
    // has to stay last in UiSceneList: its branch returns without requesting anything, so an entry
    // after it would never load.
    if (name.find("UI_RewardedChest") != std::string::npos) {
        _uiisLoaded = true;
        WorldEvents::UIIsLoaded();
        if (auto* chest = Veldrin::Interface::RewardedChest::RewardedVideoChecker::Instance) {
            chest->StartChestTimer();
        }
        SceneController* hud = SceneController::instance;
        const SceneIsland* island = SceneIsland::instance;
        if (hud && hud->caveEffect && island && island->CurrentScene) {
            hud->caveEffect->SetActive(!island->CurrentScene->useWeather);
        }
        AfterLoadGame();
        return;
    }
    std::size_t next = 0;
    // Finds the entry after the one requested last. With _lastLoadedUi still empty nothing matches
    // and `next` stays 0, which gives "UI_Offer"; after "UI_Offer" it is 1, which gives
    // "UI_Controller".
    for (std::size_t i = 0; i < UiSceneList.size(); ++i) {
        if (UiSceneList[i] == _lastLoadedUi) {
            next = i + 1;
            break;
        }
    }
    if (next >= UiSceneList.size()) {
        return;
    }
    // Kept without the quality suffix, so that the search above can match it against the list at
    // the next step.
    _lastLoadedUi = UiSceneList[next];
    Request(_lastLoadedUi + QualityManager::prefixScene());
}

void SceneLoadManager::AfterLoadGame() {
    if (SceneController* hud = SceneController::instance; hud && hud->panelController) {
        hud->panelController->Show();
    } else {
        eng::Log::error(
            "SceneLoadManager: no HUD controls to show (UI_Controller has no SceneController "
            "with a panelController)");
    }
    SaveManager* saveManager = SceneIsland::instance ? SceneIsland::instance->saveManager.get() : nullptr;
    if (!saveManager) {
        // Without it neither a new game nor the slot can be read; the player stays in the menu state so
        // that nothing autosaves over the slot.
        eng::Log::error("SceneLoadManager: the region has no save manager; the game is not started");
        return;
    }
    // Both branches must run before the resets below, since NewGame takes the slot and difficulty
    // from the same statics.
    if (IsNewGame) {
        saveManager->NewGame(NewGameSlot, NewGameDifficult);
        // The HUD is up and the start kit given already, so the player may act while the camera flies in.
        StartTutorial();
        // The empty callback means that nothing waits for the camera: the lines below run as soon
        // as the move has begun.
        PlayOpeningMove({});
    } else {
        saveManager->LoadGame(false);
    }
    MyPlayer::instance().inMenu(false);
    // Consumed here, so that the next region entered from the menu loads its slot and does not
    // begin another new game.
    IsNewGame = false;
    NewGameSlot = -1;
    NewGameDifficult = Difficult::EASY;
    MyPlayer::instance().AddPixelModItem();
}

void SceneLoadManager::PlayOpeningMove(std::function<void()> then) {
    ThirdPersonCameraController* rig =
        SceneIsland::instance ? SceneIsland::instance->cameraController.get() : nullptr;
    if (!rig) {
        eng::Log::warning(
            "SceneLoadManager: the region has no camera rig; the new game starts without the opening move");
        if (then) {
            then();
        }
        return;
    }
    ThirdPersonCameraControllerStartSettings& move = rig->settings;
    // Only the camera's place is set back: its tilt frames the avatar, and the move keeps it.
    if (move.cameraMain) {
        move.cameraMain->transform()->setLocalPosition(move.cameraStartPos);
    }
    // `then` is handed over here and must not be used afterwards; the settings object is
    // responsible for running it.
    move.StartRotation(std::move(then));
}

void SceneLoadManager::StartTutorial() {
    if (TutorialController* tutorial = TutorialController::instance) {
        tutorial->StartTutorial();
    } else {
        // Without its controller a new player would start with the sword alone.
        eng::Log::error("SceneLoadManager: UI_Tutorial has no TutorialController; the start kit was not given");
    }
}
