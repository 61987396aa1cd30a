#pragma once

#include "engine/fx/Tween.h"

namespace eng {

class AudioSource;

// The source's volume to `volume` over `seconds`, on game time with the tween layer's default ease.
// The source is the tween's target: Tweens::Kill(source) ends it, and destroying the source kills it
// without touching it.
Tween Fade(AudioSource& source, float volume, float seconds);

}  // namespace eng
