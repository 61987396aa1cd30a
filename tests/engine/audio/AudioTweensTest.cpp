/*
 * Checks that a volume fade runs as a tween tied to its AudioSource. Frames of 1/30 s drive it on
 * game time, so it halts with the time scale, and it ends when it is killed by its target or when
 * that target is destroyed.
 */
#include "engine/audio/AudioTweens.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/fx/Tweens.h"
#include "tests/engine/core/EngineProbe.h"

namespace probe {
namespace {

using eng::AudioSource;

using AudioFade = EngineTest;

TEST_F(AudioFade, ReachesItsVolumeOnGameTimeAndStopsWithTheGame) {
    auto* source = eng::GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->setVolume(1);
    bool completed = false;
    eng::Fade(*source, 0.2f, 1.0f).OnComplete([&] { completed = true; });
    frames(1 + 15);
    const float halfway = source->volume();
    // Tested as a range, so the check does not depend on the easing's exact shape.
    EXPECT_LT(halfway, 1.0f);
    EXPECT_GT(halfway, 0.2f);

    eng::Time::setTimeScale(0);  // a paused game holds the fade
    frames(60);
    EXPECT_FLOAT_EQ(source->volume(), halfway);
    eng::Time::setTimeScale(1);
    // The second half of the one-second fade: 15 + 15 steps, with the 60 paused frames not
    // counted.
    frames(15);
    EXPECT_FLOAT_EQ(source->volume(), 0.2f);
    EXPECT_TRUE(completed);
}

TEST_F(AudioFade, IsKilledByItsSourceAndEndsWithIt) {
    auto* source = eng::GameObject::Create("Speaker")->AddComponent<AudioSource>();
    eng::Fade(*source, 0, 1.0f);
    EXPECT_TRUE(eng::Tweens::IsTweening(source));
    EXPECT_EQ(eng::Tweens::Kill(source), 1);
    // Longer than the fade, so a tween that survived the kill would have reached 0 by now.
    frames(40);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);

    eng::Fade(*source, 0, 1.0f);
    frames(5);
    eng::Destroy(source->gameObject());
    frames(40);  // the tween never reaches the destroyed source
    // Asks the tween system and not the source, whose pointer must not be used after the destroy.
    EXPECT_EQ(eng::Tweens::activeCount(), 0);
}

}  // namespace
}  // namespace probe
