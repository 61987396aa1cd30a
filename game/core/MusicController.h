#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/core/BackMusic.h"
#include "game/core/BackMusicType.h"
#include "game/core/MusicEnterval.h"

// A region's music: time-of-day intervals checked once a second of game time, and background sets
// that switch to the battle set on each combat action and back to the default set 5 s after the last.
class MusicController : public eng::Component {
    ENGINE_COMPONENT(MusicController)
public:
    static constexpr float kCheckSeconds = 1;
    static constexpr float kBattleSeconds = 5;

    static void reflect(eng::Reflector& r);

    // The controller in the loaded scenes; null (and one log line) when the region has none.
    static MusicController* instance();

    std::vector<MusicEnterval> musics;
    std::vector<BackMusic> backMusic;

    // Battle music now, the default set 5 s after the last call (game time).
    void SetMusicTypeBATTLE();
    void SetMusicTypeDEFAULT();
    // Each set in list order.
    void SetMusicType(BackMusicType type);
    // Plays the intervals whose window holds the sky's hour, in regions with weather and a sky.
    void CheckTimeOfDay();

    // True when `time` lies between the smaller and the larger bound, both included: no window wraps
    // past midnight.
    static bool inTime(float time, float timeStart, float timeEnd);

    void Start() override;
};
