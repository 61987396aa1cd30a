#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "game/persistence/GameDifficult.h"

// Where the player is put by SaveManager::SetPlayerOnPosition.
enum class SpawnTypes { Start = 0, Bed = 1, Shelter = 2 };

// The save flow of a region scene: when the player's state is written and read, new games, placing
// the player at the bed, and the two answers of the death window.
class SaveManager : public eng::Component {
    ENGINE_COMPONENT(SaveManager)
public:
    static void reflect(eng::Reflector& r);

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
};
