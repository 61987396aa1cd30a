/*
 * Builds a volume tween from a getter and a setter that both capture the source by reference.
 */
#include "engine/audio/AudioTweens.h"

#include "engine/audio/AudioSource.h"
#include "engine/fx/Tweens.h"

namespace eng {

Tween Fade(AudioSource& source, float volume, float seconds) {
    return Tweens::To<float>(
        &source, [&source] { return source.volume(); }, [&source](const float& v) { source.setVolume(v); },
        volume, seconds);
}

}  // namespace eng
