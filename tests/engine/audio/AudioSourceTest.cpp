/*
 * Follows an AudioSource through playing, pausing, delays, one-shots, volume and removal. The
 * tests step the engine by frames of 1/30 s and read the source's time and state, which makes the
 * timing exact: 15 frames are 0.5 s. Voices are watched at two levels, those sounding for one
 * source and those open in the whole audio system, so a sound that ended must also have given its
 * voice back. A fresh Play spends its first frame at time 0, which is why many counts are written
 * as 1 + n.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "tests/engine/audio/ToneFiles.h"
#include "tests/engine/core/EngineProbe.h"

namespace probe {
namespace {

using eng::AudioClip;
using eng::AudioSource;
using eng::test::sineTone;

// Sources on the null output (the default in tests): states run on the engine's clock, and what
// reaches OpenAL is read back from it.
class AudioSourceStates : public EngineTest {
protected:
    // A low rate keeps the clips small; their length in seconds is what the tests count on.
    static std::shared_ptr<AudioClip> tone(float seconds) {
        return AudioClip::Create(sineTone(440, seconds, 8000, 1), 1, 8000);
    }
    // The source comes back with a clip but not playing, so a test decides when the first start
    // happens.
    AudioSource* speaker(float seconds = 1.0f) {
        auto* source = eng::GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->setClip(tone(seconds));
        return source;
    }
    // Counts over the audio system, not one source, so 0 here means that voices were released and
    // not merely silenced.
    static std::size_t openVoices() { return eng::AudioSystem::current()->openVoices(); }
};

TEST_F(AudioSourceStates, PlayRunsForTheClipLengthOnTheEngineClockThenFreesItsVoice) {
    AudioSource* source = speaker(1.0f);
    ASSERT_TRUE(eng::AudioSystem::current()->hasDevice());
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->soundingVoices(), 1);
    frames(1);  // the frame it was asked in
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    frames(15);
    EXPECT_NEAR(source->time(), 0.5f, 1e-4);
    // 15 + 14 steps reach 29/30 s, still inside the one-second clip; one more step reaches its
    // end, which also puts the time back to 0.
    frames(14);
    EXPECT_TRUE(source->isPlaying());
    frames(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    EXPECT_EQ(openVoices(), 0u);

    source->setLoop(true);
    source->Play();
    // 45 steps are 1.5 s, and the loop wraps that to 0.5 s.
    frames(1 + 45);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-3);

    // A stopped source starts where it was set; pitch speeds its clock.
    source->Stop();
    source->setTime(0.5f);
    source->setPitch(2);
    source->Play();
    frames(1 + 3);
    // Three steps are 0.1 s, doubled by the pitch: 0.5 + 0.2 = 0.7.
    EXPECT_NEAR(source->time(), 0.7f, 1e-4);
}

TEST_F(AudioSourceStates, PauseHoldsThePlaceAndUnPauseOrPlayGoesOnFromIt) {
    AudioSource* source = speaker(2.0f);
    source->Play();
    frames(1 + 9);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // A pause silences the voice but keeps the place: 9 steps gave 0.3 s, and the 30 frames that
    // follow add nothing.
    EXPECT_EQ(source->soundingVoices(), 0);
    frames(30);
    EXPECT_NEAR(source->time(), 0.3f, 1e-4);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->soundingVoices(), 1);
    // Going on from a pause has no idle first frame, unlike a fresh Play: three frames add a full
    // 0.1 s to the 0.3 s.
    frames(3);
    EXPECT_NEAR(source->time(), 0.4f, 1e-4);

    source->Pause();
    source->Play();  // resumes a paused source
    EXPECT_NEAR(source->time(), 0.4f, 1e-4);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->startCount(), 1) << "resuming is not a start";
    source->Play();  // restarts a playing one
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    EXPECT_EQ(source->startCount(), 2);

    frames(4);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    EXPECT_EQ(openVoices(), 0u);
    source->UnPause();  // nothing is paused
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceStates, PlayDelayedStartsAfterItsDelayInRealTime) {
    AudioSource* source = speaker(1.0f);
    eng::Time::setTimeScale(0);  // sound does not stop with game time
    source->PlayDelayed(0.5f);
    // A waiting source counts as playing although no voice is open for it yet.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(openVoices(), 0u);
    // 14 steps are about 0.467 s, just short of the delay; the next one reaches 0.5 s and starts
    // the sound at time 0.
    frames(1 + 14);
    EXPECT_EQ(source->soundingVoices(), 0);
    EXPECT_EQ(source->startCount(), 0) << "a start counts once it begins";
    frames(1);
    EXPECT_EQ(source->soundingVoices(), 1);
    EXPECT_EQ(source->startCount(), 1);
    EXPECT_NEAR(source->time(), 0.0f, 1e-4);
    frames(3);
    EXPECT_NEAR(source->time(), 0.1f, 1e-4);

    // A pause during the wait holds the delay.
    source->PlayDelayed(0.2f);
    frames(1 + 3);
    source->Pause();
    frames(30);
    source->UnPause();
    // The 0.2 s delay takes 6 steps: 3 ran before the pause and 2 run here, so the sound is due on
    // the next one.
    frames(2);
    EXPECT_EQ(source->soundingVoices(), 0);
    frames(1);
    EXPECT_EQ(source->soundingVoices(), 1);

    source->Stop();
    source->PlayDelayed(0);  // no delay: at once
    EXPECT_EQ(source->soundingVoices(), 1);
}

TEST_F(AudioSourceStates, OneShotsOverlapEndOnTheirOwnAndStopWithTheSource) {
    AudioSource* source = speaker(1.0f);
    auto click = tone(0.2f);
    source->setLoop(true);
    source->Play();
    source->PlayOneShot(click);
    // The 0.2 s click lasts 6 steps after its first frame, so it has 5 left when the second click
    // joins the loop.
    frames(2);
    source->PlayOneShot(click, 0.5f);
    EXPECT_EQ(source->soundingVoices(), 3);
    frames(5);
    EXPECT_EQ(source->soundingVoices(), 2);  // the first click is over
    // The second click had one idle frame and 4 steps so far; these two complete its 6 and leave
    // the looping clip alone.
    frames(2);
    EXPECT_EQ(source->soundingVoices(), 1);
    EXPECT_TRUE(source->isPlaying());

    source->Stop();
    source->PlayOneShot(click);
    EXPECT_TRUE(source->isPlaying());  // a one-shot alone counts as playing
    // Stop ends one-shots as well as the main clip.
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(openVoices(), 0u);

    log.clear();
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(log.contains("PlayOneShot without a clip"));
}

TEST_F(AudioSourceStates, VolumeMuteAndGlobalVolumeReachOpenAL) {
    AudioSource* source = speaker(2.0f);
    source->setVolume(0.4f);
    // The gain that reaches OpenAL is the product of both volumes: 0.4 * 0.5 = 0.2, and 1.0 * 0.5
    // = 0.5 after the change below.
    eng::AudioListener::setVolume(0.5f);
    source->Play();
    frames(1);
    EXPECT_NEAR(source->outputGain(), 0.2f, 1e-5);
    source->setVolume(1.0f);  // at once, not at the next play
    EXPECT_NEAR(source->outputGain(), 0.5f, 1e-5);
    source->setMute(true);
    EXPECT_FLOAT_EQ(source->outputGain(), 0.0f);
    source->setMute(false);
    eng::AudioListener::setVolume(2.0f);  // clamped
    frames(1);
    // The global volume is held to 1, so the result is 1.0 and not 2.0.
    EXPECT_NEAR(source->outputGain(), 1.0f, 1e-5);
}

TEST_F(AudioSourceStates, DisabledOrDestroyedSourcesFallSilent) {
    AudioSource* source = speaker(2.0f);
    source->Play();
    frames(2);
    eng::GameObject* owner = source->gameObject();
    owner->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(openVoices(), 0u);

    log.clear();
    source->Play();
    // Play on a disabled source is refused with a message that names the object, not remembered
    // for later: the start below comes from waking again.
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.contains("Play on a disabled audio source: Speaker"));

    owner->SetActive(true);  // plays on awake again, as it did when it first woke
    EXPECT_TRUE(source->isPlaying());
    // Adds a second voice, so destroying the owner has to release both the clip and the one-shot.
    source->PlayOneShot(tone(1.0f));
    eng::Destroy(owner);
    frames(1);
    EXPECT_EQ(openVoices(), 0u);
}

TEST_F(AudioSourceStates, OnlyOneListenerIsHeardAndASecondIsNamed) {
    eng::GameObject* camera = eng::GameObject::Create("Camera");
    camera->AddComponent<eng::AudioListener>();
    frames(1);
    EXPECT_FALSE(log.contains("audio listeners"));
    eng::GameObject::Create("Spare")->AddComponent<eng::AudioListener>();
    // Several frames with two listeners active, to show that the message comes once and not per
    // frame. The one added first stays the one that is heard.
    frames(3);
    const auto lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const eng::Log::Line& l) {
                                return l.text.find("2 audio listeners are active; only the one on Camera") !=
                                       std::string::npos;
                            }),
              1);
}

}  // namespace
}  // namespace probe
