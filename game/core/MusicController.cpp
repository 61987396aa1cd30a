/*
 * Drives a region's music from two timers that call registered methods by name. A repeating check
 * compares the sky's hour with each interval and asks the matching ones to play; the intervals
 * themselves hold back repeats. Separately, a combat action switches the background sets to battle
 * and starts a countdown back to the default.
 */
#include "game/core/MusicController.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SkyDome.h"
#include "game/core/SceneSingleton.h"
#include "game/core/SceneTemplate.h"
#include "game/world/SceneIsland.h"

ENGINE_REGISTER_COMPONENT(MusicController, eng::Component)

void MusicController::reflect(eng::Reflector& r) {
    // The method names must match the strings given to Invoke, InvokeRepeating and CancelInvoke
    // below.
    r.field("musics", &MusicController::musics)
        .field("backMusic", &MusicController::backMusic)
        .method("SetMusicTypeBATTLE", &MusicController::SetMusicTypeBATTLE)
        .method("SetMusicTypeDEFAULT", &MusicController::SetMusicTypeDEFAULT)
        .method("CheckTimeOfDay", &MusicController::CheckTimeOfDay);
}

MusicController* MusicController::instance() {
    MusicController* found = SceneSingleton<MusicController>::find();
    if (!found) {
        eng::Log::info("MusicController: no music controller in the loaded scenes; nothing to do");
    }
    return found;
}

void MusicController::Start() {
    // Content faults are told once here, not every second.
    const std::string where = gameObject()->path();
    for (std::size_t i = 0; i < musics.size(); ++i) {
        if (!musics[i].clip) {
            eng::Log::warning("MusicController \"" + where + "\": interval " + std::to_string(i) +
                              " has no track; it never plays");
        }
    }
    for (std::size_t i = 0; i < backMusic.size(); ++i) {
        if (backMusic[i].clips.empty()) {
            eng::Log::warning("MusicController \"" + where + "\": background set " + std::to_string(i) +
                              " has no tracks; it stays silent");
        }
    }
    // The first check comes one second after the start, not at once.
    InvokeRepeating("CheckTimeOfDay", kCheckSeconds, kCheckSeconds);
}

void MusicController::SetMusicTypeBATTLE() {
    SetMusicType(BackMusicType::BATTLE);
    // Drops the pending return so that each combat action restarts the countdown: with calls at 0
    // s and 3 s the default set returns at 8 s, where the first timer would have ended the battle
    // music at 5 s.
    CancelInvoke("SetMusicTypeDEFAULT");
    Invoke("SetMusicTypeDEFAULT", kBattleSeconds);
}

void MusicController::SetMusicTypeDEFAULT() {
    SetMusicType(BackMusicType::DEFAULT);
}

void MusicController::SetMusicType(BackMusicType type) {
    for (BackMusic& set : backMusic) {
        set.SetType(type);
    }
}

void MusicController::CheckTimeOfDay() {
    const SceneIsland* island = SceneIsland::instance;
    if (!island || !island->CurrentScene || !island->CurrentScene->useWeather) {
        return;
    }
    const eng::SkyDome* sky = eng::SkyDome::main();
    if (!sky) {
        return;
    }
    // There is no early exit, so overlapping intervals are all asked to play.
    for (MusicEnterval& interval : musics) {
        if (inTime(sky->hour, interval.start, interval.end)) {
            interval.Play();
        }
    }
}

bool MusicController::inTime(float time, float timeStart, float timeEnd) {
    // The order of the bounds doesn't matter: 22 and 6 mean 6 to 22, so hour 12 is inside and hour
    // 23 is not.
    return time >= std::min(timeStart, timeEnd) && time <= std::max(timeStart, timeEnd);
}
