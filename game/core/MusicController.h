#pragma once

#include "engine/core/Component.h"

// The music player. Tracks and fades arrive with the music; the requested kind is kept.
class MusicController : public eng::Component {
    ENGINE_COMPONENT(MusicController)
public:
    enum class MusicType { DEFAULT = 0, BATTLE = 1 };

    // The player in the loaded scenes; null when none.
    static MusicController* instance();

    void SetMusicTypeBATTLE() { musicType = MusicType::BATTLE; }
    MusicType musicType = MusicType::DEFAULT;
};
