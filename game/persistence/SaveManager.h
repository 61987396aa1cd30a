#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/render/Picture.h"
#include "game/persistence/GameDifficult.h"

namespace eng {
class Scene;
}  // namespace eng

class AutoSave;

// Where the player is put by SaveManager::SetPlayerOnPosition.
enum class SpawnTypes { Start = 0, Bed = 1, Shelter = 2 };

// The save flow of a region scene: when the player's state is written and read, new games, placing
// the player at the bed, the two answers of the death window, and screenshots.
//
// The manager exists from the moment its region loads, but the slot is read only once the region's
// user interface is up; until this region has run LoadGame or NewGame the model in memory is the
// menu's, so every save before that is refused.
class SaveManager : public eng::Component {
    ENGINE_COMPONENT(SaveManager)
public:
    static void reflect(eng::Reflector& r);

    // The manager of the loaded region (the last one created while several are alive); null when none.
    static SaveManager* instance();

    // Minutes between two interval saves when the tuning value is missing or not above zero.
    static constexpr float kMinSaveInterval = 1.0f;
    // A shelter point counts only when a placed piece lies this close to one unit below it.
    static constexpr float kShelterTolerance = 0.05f;

    // Receives a screenshot; the picture is destroyed once the call returns.
    using ScreenShotCallback = std::function<void(const eng::Picture&)>;

    // The autosave on the same object; looked up on first use when not set.
    eng::Ref<AutoSave> autoSave;
    // A screenshot is being taken: from its request until its callback is called.
    bool isSaveScreanShot = false;

    // Full save with the current positions; runs `afterSave` once after it.
    void SaveGame(std::function<void()> afterSave = {});
    // Full save plus the pet resurrection timers (save and exit).
    void SaveData(std::function<void()> afterSave = {});
    // Full save without refreshing the positions (before a region change).
    void SaveSceneData();
    // Loads the current slot into the region now loaded. `IsGate` has no effect.
    void LoadGame(bool IsGate);
    // Starts a new game in the region now loaded, in `slot` (-1: the world type's own slot) on
    // `difficult`.
    void NewGame(int slot = -1, Difficult difficult = Difficult::EASY);
    // Puts the player at the bed or the shelter (or the spawn point when none is recorded).
    void SetPlayerOnPosition(SpawnTypes type);
    // The death window's answers: revive by video, or respawn at the bed.
    void BtnResurrectClick();
    void BtnMoveToBedClick();
    // A routine for the caller to start on this component: at the end of the frame the region's
    // screenshot camera draws a picture of the screen's size, `resize` times smaller on each side
    // when above 1, and `callback` gets it. A request while one is being taken is dropped without a
    // call; a region without a screenshot camera gets a warning and no call.
    eng::Routine TakeScreanShot(ScreenShotCallback callback, int resize);

    // This region has loaded or started a game, so its saves write the slot.
    bool isLoaded() const { return loaded_; }
    // The interval save is still running.
    bool isIntervalRunning() const { return static_cast<bool>(interval_) && !interval_.done(); }

    // Where a move to a bed in another region goes: SceneLoading::LoadScene in spawn-point mode
    // unless a test watches it. Reset with the engine.
    static void setRegionChangeForTests(std::function<void(const std::string& region)> change);

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

private:
    // MyPlayer::SaveAll, when this region has a game in memory; `why` names the caller in the log.
    bool saveAll(const char* why);
    AutoSave* autoSaveComponent();
    eng::Routine IntervalSave(float seconds);
    void OnSceneUnloaded(eng::Scene& scene);
    void stopInterval();
    void installSeams();
    void clearSeams();
    // The avatar at the region's spawn point, with its rotation.
    void placeAtSpawnPoint();
    // The region's resource spawner hides what the despawn records of the player mark.
    void loadSpawners();
    // A placed piece of this region lies just below the shelter point.
    bool shelterStands(eng::Vector3 shelter) const;
    // Every region of the world type starts without buildings, loot bags and despawn records.
    void writeEmptyRegionRecords();
    // A ride saved mounts again through the saddle, when the species can ride and the region allows
    // pets; else the riding flag goes.
    void remount();
    // Off the pet before the player is moved.
    void dismount();
    // The death window after a load of a dead player; the death is not counted again.
    void reopenDeathWindow();
    // The screenshot camera's picture of the screen's size, opaque; nothing without the camera.
    std::optional<eng::Picture> renderScreenShot();

    bool loaded_ = false;
    eng::RoutineHandle interval_;
    int unloadCallback_ = 0;
};
