/*
 * Drives the music classes on a headless engine and checks what plays, how loud, and when. Tracks
 * register themselves by name as they wake, and a controller then acts on them along two paths:
 * its timed intervals are checked once per second of game time against the sky's hour, and its
 * sets are switched by direct calls for battle and calm. The tests build that state by hand, move
 * the clock with step() or frames(), and then read the audio source itself. The registry, the
 * global volume and the controller are shared statics, so the order of creation within a test
 * matters. The last two tests cover the text form of the records and the shipped template.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/SkyDome.h"
#include "game/core/MusicController.h"
#include "game/core/MyGameManager.h"
#include "game/core/MyMusic.h"
#include "game/core/SceneTemplate.h"
#include "game/world/SceneIsland.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using eng::AudioSource;

// The scene is created in SetUp because the helpers below create objects without naming one. They
// return raw pointers to components that belong to their objects, so a pointer is good only until
// that object is destroyed.
class MusicTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine().scenes().CreateScene("Region");
    }

    // A silent clip of that length at a low rate: a long track costs little.
    static std::shared_ptr<eng::AudioClip> clipOf(float seconds) {
        // At 100 samples a second a 600 s track is 60,000 zero samples. The element count is cut
        // down to a whole number, so lengths finer than 0.01 s are lost.
        return eng::AudioClip::Create(std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 100), 0),
                                      1, 100);
    }

    // A track as scene data makes it: its fields are set before it wakes.
    static MyMusic* track(const std::string& name, float seconds, float localVolume = 1, bool loop = false) {
        eng::GameObject* object = eng::GameObject::Create(name);
        // The object stays inactive while components are added, which puts off waking until
        // SetActive(true). If it were active, MyMusic would wake before localVolume was set and
        // could apply the wrong volume.
        object->SetActive(false);
        auto* source = object->AddComponent<AudioSource>();
        source->setPlayOnAwake(false);
        source->setClip(clipOf(seconds));
        source->setLoop(loop);
        // Set to fully positional on purpose, so that a later check can show that waking the track
        // turns it off.
        source->setSpatialBlend(1);
        auto* music = object->AddComponent<MyMusic>();
        music->localVolume = localVolume;
        object->SetActive(true);
        return music;
    }

    static bool playing(MyMusic* music) { return music->audio()->isPlaying(); }
    static float volumeOf(MyMusic* music) { return music->audio()->volume(); }

    static MusicController* controller() {
        return eng::GameObject::Create("Music")->AddComponent<MusicController>();
    }

    // Time progress is switched off so the hour stays where the test puts it, however long the
    // steps are. Otherwise a long step could carry the clock out of the window being tested.
    static eng::SkyDome* sky(float hour) {
        auto* sky = eng::GameObject::Create("Sky")->AddComponent<eng::SkyDome>();
        sky->progressTime = false;
        sky->hour = hour;
        return sky;
    }

    // The weather flag lives on the island's current scene, and the intervals play only while it
    // is true. Tests change it later through SceneIsland::instance.
    static void island(bool useWeather) {
        auto* root = eng::GameObject::Create("Island")->AddComponent<SceneIsland>();
        root->CurrentScene = std::make_shared<SceneTemplate>();
        root->CurrentScene->useWeather = useWeather;
    }

    // The default window of 0 to 24 covers the whole day, so a set built without hours is not held
    // back by the sky.
    static BackMusic set(BackMusicType type, std::vector<MyMusic*> tracks, float start = 0, float end = 24) {
        BackMusic music;
        music.musicType = type;
        music.start = start;
        music.end = end;
        for (MyMusic* t : tracks) {
            music.clips.emplace_back(t);
        }
        return music;
    }

    // The daley value is the silence in seconds added after the track's own length before it may
    // start again.
    static MusicEnterval interval(MyMusic* clip, float start, float end, float daley = 0) {
        MusicEnterval i;
        i.clip = clip;
        i.start = start;
        i.end = end;
        i.daley = daley;
        return i;
    }
};

TEST_F(MusicTest, IntervalsPlayWhileTheSkysHourIsInTheirWindowBothEndsIncluded) {
    struct Case {
        float start, end, hour;
        bool plays;
    };
    // Windows are closed at both ends and their bounds are put in order first. With 20 and 4 the
    // window is 4 to 20, so 12 plays while 23 and 2 do not, though a window across midnight would
    // give the reverse.
    const Case cases[] = {
        {6, 18, 6.0f, true},
        {6, 18, 18.0f, true},
        {6, 18, 18.5f, false},
        {6, 18, 5.9f, false},
        // Bounds the wrong way round mean the hours between them, not a window past midnight.
        {20, 4, 12.0f, true},
        {20, 4, 4.0f, true},
        {20, 4, 20.0f, true},
        {20, 4, 23.0f, false},
        {20, 4, 2.0f, false},
    };
    island(true);
    eng::SkyDome* clock = sky(0);
    MusicController* music = controller();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + ".." + std::to_string(c.end) + " at " +
                     std::to_string(c.hour));
        // The bare function is checked beside the full path through the controller, so a failure
        // shows whether the arithmetic or the scheduling broke.
        EXPECT_EQ(MusicController::inTime(c.hour, c.start, c.end), c.plays);
        // The case's index makes the name unique. A repeated name would leave the new track
        // outside the registry, since the first holder keeps it.
        MyMusic* tune = track("Tune" + std::to_string(&c - cases), 600);
        // The list is replaced with a freshly built interval, so the start time reckoned for the
        // previous case does not hold this one back.
        music->musics = {interval(tune, c.start, c.end)};
        clock->hour = c.hour;
        step(1.1f);  // one check a second, the first a second after the start
        EXPECT_EQ(playing(tune), c.plays);
        tune->stop();
    }
}

TEST_F(MusicTest, WithoutWeatherOrSkyTheIntervalsAreSilentAndTheSetsIgnoreTheirHours) {
    MyMusic* day = track("Day", 600);
    MyMusic* night = track("Night", 600, 1, true);
    MusicController* music = controller();
    music->musics = {interval(day, 0, 24)};
    music->backMusic = {set(BackMusicType::BATTLE, {night}, 20, 22)};
    island(false);
    sky(12);
    // Three seconds span several of the once-a-second checks, so the silence is not just a check
    // that has yet to come.
    step(3);
    EXPECT_FALSE(playing(day)) << "a region without weather";

    eng::Destroy(eng::GameObject::Find("Sky"));
    // Destruction is completed by a frame, so the sky must be given one before the next condition
    // is tested.
    frames(1);
    SceneIsland::instance->CurrentScene->useWeather = true;
    step(3);
    EXPECT_FALSE(playing(day)) << "a region without a sky";

    music->SetMusicTypeBATTLE();  // hour 12 is outside 20..22, but there is no sky to ask
    // A sky with hour 12 would have kept this set silent. With no sky the hours are not consulted
    // at all, which is the opposite of the intervals, where a missing sky means silence.
    EXPECT_TRUE(music->backMusic[0].isPlaying());
    EXPECT_TRUE(playing(night));

    // With a sky the set keeps to its hours.
    music->SetMusicTypeDEFAULT();
    sky(12);
    // Two seconds outlast the one-second fade-out, so the battle track has stopped before the set
    // is asked for again under the new sky.
    step(2);
    EXPECT_FALSE(playing(night));
    music->SetMusicTypeBATTLE();
    // The set refuses to switch on at hour 12, outside 20 to 22, so its own flag stays false as
    // well as the track's.
    EXPECT_FALSE(music->backMusic[0].isPlaying());
    EXPECT_FALSE(playing(night));
}

TEST_F(MusicTest, ATrackStartsAgainOnlyWhenItHasPlayedOutAndItsDaleyHasPassed) {
    island(true);
    sky(10);
    MyMusic* tune = track("Long", 120);
    MusicController* music = controller();
    music->musics = {interval(tune, 6, 18, 30)};
    // The first check comes one second after the start, so the track has been playing for about
    // 0.1 s when the time is noted below. The tolerances of 0.1 s allow for that.
    step(1.1f);
    ASSERT_TRUE(playing(tune));
    const float started = eng::Time::time();
    // The next start is fixed when the track begins: 120 s of length plus 30 s of daley gives 150
    // s.
    EXPECT_NEAR(music->musics[0].nextStartTime(), started + 150, 0.1f);

    step(59);  // the checks meanwhile do not restart it
    EXPECT_NEAR(tune->audio()->time(), eng::Time::time() - started, 0.1f);
    // Together with the 59 s before, this reaches 120.5 s, just past the end of the clip.
    step(61.5f);
    EXPECT_FALSE(playing(tune)) << "played out after 120 s";
    // The step is worked out from the noted start so that rounding in the earlier steps does not
    // add up. It lands at 148.5 s, short of the 150 s mark.
    step(148.5f - (eng::Time::time() - started));
    EXPECT_FALSE(playing(tune)) << "still in its 30 s of silence";
    // This reaches 151 s. The start is due near 150 s but waits for a check, so the new run can be
    // at most about a second old, hence the bound of 1.1 s on the next position.
    step(2.5f);
    EXPECT_TRUE(playing(tune));
    EXPECT_LT(tune->audio()->time(), 1.1f);

    // The checks run on game time: a paused game starts nothing.
    tune->stop();
    eng::Time::setTimeScale(0);
    // 400 s is far beyond the 150 s cycle, so only the stopped game clock can explain the silence.
    step(400);
    EXPECT_FALSE(playing(tune));
}

TEST_F(MusicTest, CombatPlaysTheBattleSetUntilFiveSecondsAfterTheLastActionThenFadesBack) {
    MyMusic* calm = track("Calm", 600, 0.5f, true);
    MyMusic* fight = track("Fight", 600, 0.8f, true);
    MusicController* music = controller();
    // Index 0 is the calm set and index 1 the battle set, and the checks below rely on that order.
    music->backMusic = {set(BackMusicType::DEFAULT, {calm}), set(BackMusicType::BATTLE, {fight})};
    step(3);
    EXPECT_FALSE(playing(calm)) << "no set plays before the first fight";

    const float first = eng::Time::time();
    music->SetMusicTypeBATTLE();
    EXPECT_TRUE(playing(fight));
    EXPECT_TRUE(music->backMusic[1].isPlaying());
    EXPECT_FALSE(playing(calm));
    step(2);
    // A repeated battle call does not restart anything audible but pushes the return back. The
    // last call comes at 4 s, so calm is due at 9 s of game time and not at 5 s.
    music->SetMusicTypeBATTLE();
    step(2);
    music->SetMusicTypeBATTLE();
    EXPECT_NEAR(eng::Time::time() - first, 4, 0.05f);

    // A pause holds the return.
    eng::Time::setTimeScale(0);
    // 20 s pass with the time scale at zero. If the countdown ran on real time, the set would have
    // switched back here.
    step(20);
    eng::Time::setTimeScale(1);
    // 4.9 s after the last action the battle still holds, and the next 0.2 s makes it 5.1 s and
    // crosses the limit of five.
    step(4.9f);
    EXPECT_FALSE(music->backMusic[0].isPlaying());
    EXPECT_TRUE(playing(fight));
    step(0.2f);
    EXPECT_TRUE(music->backMusic[0].isPlaying());
    EXPECT_FALSE(music->backMusic[1].isPlaying());
    EXPECT_TRUE(playing(calm));
    // The calm track has not been faded out yet, so its volume is already 0.5 and the fade-in has
    // no distance to cover.
    EXPECT_FLOAT_EQ(volumeOf(calm), 0.5f);  // a fade from where it is to where it belongs

    // The battle track fades out over a second, then stops.
    EXPECT_TRUE(playing(fight));
    EXPECT_GT(volumeOf(fight), 0.0f);
    step(1.1f);
    EXPECT_FLOAT_EQ(volumeOf(fight), 0.0f);
    EXPECT_FALSE(playing(fight));

    // The next fight fades it in from silence to its share of the global volume.
    music->SetMusicTypeBATTLE();
    // Halfway through a one-second fade the volume must lie strictly between the ends. Reaching
    // 0.8 already would mean that the fade was skipped.
    step(0.5f);
    EXPECT_GT(volumeOf(fight), 0.0f);
    EXPECT_LT(volumeOf(fight), 0.8f);
    step(0.6f);
    // 1.1 s after the call the fade is over at the local volume 0.8 times the global volume 1. The
    // calm track has faded out over the same second.
    EXPECT_FLOAT_EQ(volumeOf(fight), 0.8f);
    EXPECT_FALSE(playing(calm));
    EXPECT_FLOAT_EQ(volumeOf(calm), 0.0f);
}

TEST_F(MusicTest, ASetSwitchedBackOnBeforeItsFadeOutEndsKeepsPlaying) {
    MyMusic* calm = track("Calm", 600, 1, true);
    MyMusic* fight = track("Fight", 600, 1, true);
    MusicController* music = controller();
    music->backMusic = {set(BackMusicType::DEFAULT, {calm}), set(BackMusicType::BATTLE, {fight})};
    music->SetMusicTypeBATTLE();
    music->SetMusicTypeDEFAULT();
    // Half a second leaves the fade-out about half done, with its stop still to come.
    step(0.5f);
    music->SetMusicTypeBATTLE();
    // Two seconds go well past the moment when the first fade would have ended. If switching on
    // did not cancel it, the leftover fade would stop the track or drag it to zero.
    step(2);
    EXPECT_TRUE(playing(fight));
    EXPECT_FLOAT_EQ(volumeOf(fight), 1.0f);
}

TEST_F(MusicTest, TheMusicSliderReachesEveryRegisteredTrackButNotOneWhoseNameWasTaken) {
    // The setting is saved before any track exists, because tracks read it as they are made.
    MyGameManager::musicVolume(0.5f);
    MyMusic* a = track("A", 10, 0.5f);
    MyMusic* b = track("B", 10, 1);
    // The second track called A takes its starting volume, 0.8 times 0.5, but does not displace
    // the first one in the registry.
    MyMusic* twin = track("A", 10, 0.8f);
    EXPECT_FLOAT_EQ(MyMusic::volume(), 0.5f) << "the saved setting, applied as each track is made";
    EXPECT_FLOAT_EQ(volumeOf(twin), 0.4f);
    EXPECT_EQ(MyMusic::registered("A"), a);
    EXPECT_FALSE(twin->audio()->spatialBlend() > 0) << "music is not positional";

    // The change walks the registry, giving 0.5 times 0.6 for the first A and 0.6 for B. The twin
    // is not in it and keeps 0.4.
    MyMusic::volume(0.6f);
    EXPECT_FLOAT_EQ(volumeOf(a), 0.3f);
    EXPECT_FLOAT_EQ(volumeOf(b), 0.6f);
    EXPECT_FLOAT_EQ(volumeOf(twin), 0.4f);

    // Out of range is held to it; not a number is refused.
    MyMusic::volume(3);
    EXPECT_FLOAT_EQ(volumeOf(b), 1.0f);
    MyMusic::volume(std::nanf(""));
    // The refused value leaves the 1.0 from the clamped call in place. A NaN must be caught on its
    // own, because comparisons against a range are false for it.
    EXPECT_FLOAT_EQ(MyMusic::volume(), 1.0f);
    EXPECT_TRUE(log.contains("is not a number"));
}

TEST_F(MusicTest, StaticOperationsReachTheRegistryUntilPurification) {
    MyMusic* a = track("A", 10);
    MyMusic* b = track("B", 10);
    a->play();
    b->play();
    MyMusic::pauseAll();
    EXPECT_FALSE(playing(a));
    // A second passes while paused. A track that kept running would be near 1 s at the check after
    // the resume.
    step(1);
    MyMusic::resumeAll();
    EXPECT_TRUE(playing(a));
    EXPECT_NEAR(a->audio()->time(), 0, 0.05f) << "resumed where it was paused";
    MyMusic::stop("B");
    EXPECT_FALSE(playing(b));
    MyMusic::stopAll();
    EXPECT_FALSE(playing(a));

    // With several tracks alive, the instance is the first one registered.
    EXPECT_EQ(MyMusic::instance(), a);
    a->Purification();
    EXPECT_EQ(MyMusic::registered("A"), nullptr);
    // The track object survives the purge and can still be played directly. Only the static calls
    // lose sight of it.
    b->play();
    log.clear();
    MyMusic::stopAll();
    MyMusic::stop("B");
    EXPECT_TRUE(playing(b)) << "tracks of a purified registry are not reached";
    // The two static calls share a single log line: one of them passes over an empty registry in
    // silence.
    EXPECT_EQ(log.lines().size(), 1u);

    // The next scene's tracks build it again, under names the old ones held.
    MyMusic* again = track("A", 10);
    EXPECT_EQ(MyMusic::registered("A"), again);
}

TEST_F(MusicTest, WithoutAControllerOrTracksEachCallDoesNothingWithOneLogLine) {
    log.clear();
    // The lookup itself writes the log line when it finds nothing, so the caller only needs the
    // null check and must not log again.
    if (MusicController* music = MusicController::instance()) {
        music->SetMusicTypeBATTLE();
    }
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("no music controller"));

    log.clear();
    if (MyMusic* music = MyMusic::instance()) {
        music->Purification();
    }
    MyMusic::stop("Day");
    MyMusic::stopAll();
    MyMusic::pauseAll();
    MyMusic::resumeAll();
    // Five calls give two lines in total, so finding nothing to act on is not reported by all of
    // them.
    EXPECT_EQ(log.lines().size(), 2u);

    // A set without tracks and an interval without one stay silent, told once at the start.
    MusicController* music = controller();
    island(true);
    sky(12);
    music->backMusic = {set(BackMusicType::BATTLE, {})};
    music->musics = {MusicEnterval{}};
    // Cleared after the lists are filled and before the first step, so the count below covers the
    // start-up report and whatever follows.
    log.clear();
    step(2);
    music->SetMusicTypeBATTLE();
    // Six seconds run past the five-second return to calm. That path has no DEFAULT set to switch
    // on and must not add a line either.
    step(6);
    EXPECT_FALSE(music->backMusic[0].isPlaying());
    // One line for the empty set and one for the interval without a clip. Later checks and the
    // battle call add nothing, so the log does not fill up once a second.
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(MusicTest, SceneDataNamesTheMembersOfIntervalsAndSetsAndRefusesUnknownOnes) {
    MyMusic* day = track("Day", 10);
    // Paths are resolved by object name in the running scene, so the Day track must exist before
    // anything is parsed.
    const eng::RefResolver resolver = [](const std::string& path) { return eng::GameObject::Find(path); };
    eng::FieldInput in;
    // The clip comes in as the item's reference while the numbers come as name=value pairs in its
    // text. Both end up in the same record.
    in.ref = "Day";
    in.value = "start=6 end=18.5 daley=30";
    MusicEnterval interval;
    std::string error;
    ASSERT_TRUE(eng::FieldTraits<MusicEnterval>::parse(in, interval, resolver, error)) << error;
    EXPECT_EQ(interval.clip.get(), day);
    EXPECT_FLOAT_EQ(interval.end, 18.5f);
    EXPECT_FLOAT_EQ(interval.daley, 30);
    // The formatted text puts the clip in as a member of its own and drops needless decimals, so 6
    // stays 6.
    EXPECT_EQ(eng::FieldTraits<MusicEnterval>::format(interval), "clip=Day start=6 end=18.5 daley=30");

    eng::FieldInput setIn;
    // Members left out keep their defaults, so start stays 0. The same track listed twice gives
    // two entries, because duplicates are not merged.
    setIn.value = "musicType=BATTLE end=20";
    setIn.items.resize(2);
    setIn.items[0].ref = "Day";
    setIn.items[1].ref = "Day";
    BackMusic set;
    ASSERT_TRUE(eng::FieldTraits<BackMusic>::parse(setIn, set, resolver, error)) << error;
    EXPECT_EQ(set.musicType, BackMusicType::BATTLE);
    EXPECT_FLOAT_EQ(set.start, 0);
    EXPECT_FLOAT_EQ(set.end, 20);
    EXPECT_EQ(set.clips.size(), 2u);

    struct Bad {
        const char* value;
        const char* message;
    };
    for (const Bad& bad : {Bad{"start=six", "start: expected a number"},
                           Bad{"speed=2", "unknown member \"speed\""}, Bad{"start6", "expected name=value"},
                           Bad{"clip=Nobody", "clip: reference \"Nobody\" does not resolve"}}) {
        // The reference is cleared so that the text alone decides the outcome. The last bad case
        // names the clip inside the text, which is accepted as a form but fails to resolve.
        in.ref.reset();
        in.value = bad.value;
        // Parsing works on a copy of the good record, so the check for its clip afterwards shows
        // that a failure halfway leaves no partial change.
        MusicEnterval kept = interval;
        EXPECT_FALSE(eng::FieldTraits<MusicEnterval>::parse(in, kept, resolver, error)) << bad.value;
        EXPECT_NE(error.find(bad.message), std::string::npos) << error;
        EXPECT_EQ(kept.clip.get(), day) << "a refused item leaves the record as it was";
    }
    setIn.value = "musicType=FIGHT";
    EXPECT_FALSE(eng::FieldTraits<BackMusic>::parse(setIn, set, resolver, error));
    EXPECT_NE(error.find("musicType: unknown enumeration member \"FIGHT\""), std::string::npos) << error;
}

TEST_F(MusicTest, TheRegionTemplateBringsAControllerWithItsTracks) {
    eng::GameObject* root = eng::Instantiate("prefabs/world/MusicController");
    ASSERT_NE(root, nullptr);
    auto* music = root->GetComponent<MusicController>();
    ASSERT_NE(music, nullptr);
    ASSERT_EQ(music->musics.size(), 3u);
    EXPECT_EQ(music->musics[0].clip.get(), MyMusic::registered("Day"));
    EXPECT_EQ(music->musics[2].clip.get(), MyMusic::registered("Night"));
    EXPECT_FLOAT_EQ(music->musics[1].start, 18);
    EXPECT_FLOAT_EQ(music->musics[1].daley, 60);
    ASSERT_EQ(music->backMusic.size(), 2u);
    EXPECT_EQ(music->backMusic[1].musicType, BackMusicType::BATTLE);
    for (const char* name : {"Day", "Night", "Ambient", "Battle"}) {
        MyMusic* tune = MyMusic::registered(name);
        ASSERT_NE(tune, nullptr) << name;
        ASSERT_NE(tune->clip(), nullptr) << name;
        EXPECT_GT(tune->clip()->length(), 4.0f) << name;
        const auto& samples = tune->clip()->data();
        // The samples are signed, so the loudest is found by absolute value. A plain maximum would
        // miss a peak on the negative side.
        const auto loudest =
            std::max_element(samples.begin(), samples.end(),
                             [](std::int16_t a, std::int16_t b) { return std::abs(a) < std::abs(b); });
        EXPECT_GT(std::abs(*loudest), 3000) << name << " is all but silent";
        EXPECT_FALSE(playing(tune)) << name;
    }
    // With neither an island nor a sky the intervals stay silent, but the controller starts and
    // would report an empty interval or set by now.
    step(2);
    EXPECT_FALSE(log.contains("MusicController")) << "every interval and set has its tracks";
    MusicController::instance()->SetMusicTypeBATTLE();
    EXPECT_TRUE(playing(MyMusic::registered("Battle")));
    // A frame is needed for the volume to reach the output. A gain above 0.5 after just one shows
    // that the first battle starts at its full share, since a one-second fade from zero would have
    // barely begun.
    frames(1);
    EXPECT_GT(MyMusic::registered("Battle")->audio()->outputGain(), 0.5f) << "it reaches the output";
}

}  // namespace
