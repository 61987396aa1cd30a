/*
 * Exercises sound effects from the single source up to the shipped menu and click groups. MySound
 * keeps static lists of live and paused sounds and a global volume, which multiplies each local
 * one, and the pause of the whole game works through those lists. The tests advance the engine's
 * clock and read the source's state, volume and count of sounding voices. Interface sounds are
 * treated apart: they overlap and ignore a pause. The last test leaves the null output, and runs
 * an engine in a child process to find the click in a recorded wave file.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "game/core/ClickSound.h"
#include "game/core/MApplication.h"
#include "game/core/MenuSound.h"
#include "game/core/MyGameManager.h"
#include "game/core/MySound.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// A sine at 8000 samples a second with a peak of 8000, about a quarter of the 16-bit range. One
// second gives 8000 samples, and different pitches give clips that can be told apart by content as
// well as by pointer.
std::shared_ptr<eng::AudioClip> tone(float seconds, float hertz = 440) {
    const int rate = 8000;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(
            8000 * std::sin(2 * 3.14159265 * hertz * static_cast<double>(i) / rate));
    }
    return eng::AudioClip::Create(std::move(samples), 1, rate);
}

// Sounds on the null output: their states run on the engine's clock.
class MySoundTest : public test::HeadlessTest {
protected:
    // A sound whose source holds `own`; `extra` clips come before it in the list.
    MySound* sound(const char* name, bool gui, std::vector<std::shared_ptr<eng::AudioClip>> extra = {},
                   std::shared_ptr<eng::AudioClip> own = tone(1.0f)) {
        eng::GameObject* object = eng::GameObject::Create(name);
        auto* source = object->AddComponent<eng::AudioSource>();
        source->setPlayOnAwake(false);
        // A null clip is allowed here, and is how a test gets a sound with nothing to play.
        source->setClip(std::move(own));
        object->SetActive(false);  // the fields are set before the sound wakes, as content does
        auto* s = object->AddComponent<MySound>();
        s->isGuiSound = gui;
        s->multipleSounds = std::move(extra);
        object->SetActive(true);
        return s;
    }
};

TEST_F(MySoundTest, TheGlobalVolumeTimesTheLocalOneReachesEverySourceAtOnce) {
    // Stored before the sound is made, since a new sound reads the setting as it wakes.
    MyGameManager::soundVolume(0.5f);
    MySound* step = sound("Footstep", false);
    EXPECT_FLOAT_EQ(MySound::volume(), 0.5f) << "a new sound takes the stored setting";
    step->localVolume = 0.4f;
    // Assigning the local volume alone changes nothing in the source. Setting the global volume,
    // even to the value it has, passes the product on: 0.5 times 0.4 is 0.2.
    MySound::volume(0.5f);
    EXPECT_FLOAT_EQ(step->audio()->volume(), 0.2f);

    step->play();
    frames(3);
    ASSERT_TRUE(step->isPlaying());
    MySound::volume(0.25f);  // the slider moves while it plays
    EXPECT_FLOAT_EQ(step->audio()->volume(), 0.1f);
    EXPECT_NEAR(step->audio()->outputGain(), 0.1f, 1e-4) << "what OpenAL was told";

    // A volume that missed the change is put right at the next play.
    step->audio()->setVolume(1);
    step->play();
    EXPECT_FLOAT_EQ(step->audio()->volume(), 0.1f);

    // Below, above and not a number: the stored volume has to stay within 0 to 1 after each.
    for (float bad : {-1.0f, 3.0f, std::nanf("")}) {
        MySound::volume(bad);
        EXPECT_GE(MySound::volume(), 0.0f);
        EXPECT_LE(MySound::volume(), 1.0f);
    }
}

// A delay of half a second is kept, for an interface sound too.
TEST_F(MySoundTest, APlayDelayedByHalfASecondStartsThen) {
    for (bool gui : {false, true}) {
        SCOPED_TRACE(gui ? "interface" : "world");
        MySound* s = sound(gui ? "Later" : "Afterwards", gui);
        s->play(0.5f);
        step(0.3f);
        // Voices are counted because they show what is really sounding. None at 0.3 s and one at
        // 0.6 s place the start around the half second.
        EXPECT_EQ(s->audio()->soundingVoices(), 0);
        step(0.3f);
        EXPECT_EQ(s->audio()->soundingVoices(), 1);
    }
}

TEST_F(MySoundTest, APausePausesTheFootstepButNotTheClickAndTheResumePlaysItAgain) {
    MySound* click = sound("Click", true);
    MySound* step = sound("Footstep", false);
    click->play();
    step->play();
    frames(2);

    MApplication::pause(true);
    EXPECT_TRUE(MApplication::pause());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.0f);
    EXPECT_TRUE(click->isPlaying());
    EXPECT_FALSE(step->isPlaying());
    // The pause remembers only the sounds it stopped itself. The click is an interface sound, was
    // left playing, and needs no resuming.
    ASSERT_EQ(MySound::soundsResume().size(), 1u);
    EXPECT_EQ(MySound::soundsResume()[0].get(), step);

    MApplication::pause(true);  // twice: the footstep is no longer playing, nothing is added
    EXPECT_EQ(MySound::soundsResume().size(), 1u);

    // The volume moves during the pause and the source is then knocked out of step. The resume has
    // to apply the current 0.3 and not what held when the pause began.
    MySound::volume(0.3f);
    step->audio()->setVolume(1);
    MApplication::pause(false);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_TRUE(step->isPlaying());
    EXPECT_FLOAT_EQ(step->audio()->volume(), 0.3f);
    EXPECT_TRUE(MySound::soundsResume().empty());

    // A sound destroyed while remembered is skipped.
    MySound::pauseAll();
    eng::Destroy(step->gameObject());
    frames(1);
    EXPECT_EQ(MySound::sounds().size(), 1u);
    // The dead entry must be passed over and still be removed, leaving the list empty.
    MySound::resumeAll();
    EXPECT_TRUE(MySound::soundsResume().empty());

    // An ignored sound keeps playing and is not remembered.
    MySound* wind = sound("Wind", false);
    wind->play();
    MySound::pauseAll({wind});
    EXPECT_TRUE(wind->isPlaying());
    EXPECT_TRUE(MySound::soundsResume().empty());
}

TEST_F(MySoundTest, ClipsAreChosenByIndexWithTheLastForAnythingOutside) {
    auto a = tone(0.5f, 300), b = tone(0.5f, 400), c = tone(0.5f, 500);
    MySound* s = sound("Three", false, {a, b}, c);
    ASSERT_EQ(s->multipleSounds.size(), 3u) << "the source's clip is appended";
    EXPECT_EQ(s->multipleSounds[2], c);
    for (auto [index, expected] : std::vector<std::pair<int, std::shared_ptr<eng::AudioClip>>>{
             {7, c}, {-1, c}, {0, a}, {1, b}, {2, c}}) {
        // With three clips, 0 to 2 pick their own, while 7 and -1 both fall to the last one.
        s->playArray(index);
        EXPECT_EQ(s->clip(), expected) << index;
    }
    s->clip(a);
    // Setting a clip overwrites the last slot and does not add a fourth, so c is replaced by a.
    EXPECT_EQ(s->multipleSounds, (std::vector<std::shared_ptr<eng::AudioClip>>{a, b, a}));

    // No clips, no play; an inactive object, no play (and none queued); no source, silence.
    MySound* empty = sound("Empty", false, {}, nullptr);
    EXPECT_TRUE(empty->multipleSounds.empty());
    empty->play();
    empty->playRandom();
    empty->playArray(0);
    EXPECT_FALSE(empty->isPlaying());
    // Deactivating stops what was playing. The play call that follows is lost and not saved up, so
    // the sound is still silent once the object is active again.
    s->gameObject()->SetActive(false);
    s->play();
    s->gameObject()->SetActive(true);
    EXPECT_FALSE(s->isPlaying());

    // There is no source on this object at all, and the play call must cope with that and say so
    // in the log.
    auto* bare = eng::GameObject::Create("Bare")->AddComponent<MySound>();
    bare->play();
    EXPECT_FALSE(bare->isPlaying());
    EXPECT_TRUE(log.contains("Bare has no AudioSource"));
}

TEST_F(MySoundTest, TwoClicksFiftyMillisecondsApartOverlapOnlyOnAnInterfaceSound) {
    MySound* click = sound("Click", true, {}, tone(0.5f));
    MySound* knock = sound("Knock", false, {}, tone(0.5f));
    // The clips last half a second, so the first play is still sounding when the second comes 50
    // ms later.
    for (MySound* s : {click, knock}) {
        s->play();
        step(0.05f);
        s->play();
    }
    // The interface sound layers a second voice on the first. The other sound has one voice, whose
    // position is back near zero where an undisturbed one would stand at about 0.05 s.
    EXPECT_EQ(click->audio()->soundingVoices(), 2);
    EXPECT_EQ(knock->audio()->soundingVoices(), 1);
    EXPECT_LT(knock->audio()->time(), 0.04f) << "the second play restarted the source";
}

TEST_F(MySoundTest, SoundsLeaveTheListWhenDestroyedAndTheListsDoNotOutliveATest) {
    MySound* a = sound("A", false);
    sound("B", false);
    EXPECT_EQ(MySound::sounds().size(), 2u);
    a->play();
    MySound::stop("B");
    EXPECT_TRUE(a->isPlaying()) << "only the sound of that name stops";
    MySound::stop("A");
    EXPECT_FALSE(a->isPlaying());
    eng::Destroy(a->gameObject());
    frames(1);
    EXPECT_EQ(MySound::sounds().size(), 1u);
    MySound::volume(0.1f);
    // Clears the static lists and puts the volume back to 1, so that neither the 0.1 set above nor
    // the sounds reach the next test.
    eng::Engine::resetSingletons();
    EXPECT_TRUE(MySound::sounds().empty());
    EXPECT_FLOAT_EQ(MySound::volume(), 1.0f);
}

// The menu and click templates on the real content: each operation plays its own sound.
TEST_F(MySoundTest, TheMenuAndClickGroupsPlayTheirSlotsAndSayWhenTheyAreMissing) {
    // Called before the template exists: the static operation finds no instance, logs its own name
    // and returns.
    MenuSound::InventoryOpen();
    EXPECT_TRUE(log.contains("MenuSound.InventoryOpen: not in the loaded scenes"));
    EXPECT_EQ(ClickSound::instance(), nullptr);

    ASSERT_NE(eng::Instantiate("prefabs/sounds/MenuSound"), nullptr);
    ASSERT_NE(eng::Instantiate("prefabs/sounds/ClickSound"), nullptr);
    MenuSound* menu = MenuSound::instance();
    ASSERT_NE(menu, nullptr);
    struct Case {
        void (*operation)();
        // A pointer to member names the slot each operation should use, so one loop can check them
        // all on the same instance. Some names differ between the two, such as PetShopOpen with
        // sndDinoShopOpen.
        eng::Ref<MySound> MenuSound::*slot;
    };
    for (const Case& c : {Case{&MenuSound::InventoryOpen, &MenuSound::sndBagOpen},
                          Case{&MenuSound::BagClose, &MenuSound::sndBagClose},
                          Case{&MenuSound::CraftOpen, &MenuSound::sndCraftOpen},
                          Case{&MenuSound::PetShopOpen, &MenuSound::sndDinoShopOpen},
                          Case{&MenuSound::ShopOpen, &MenuSound::sndShopOpen},
                          Case{&MenuSound::TakeScreenshot, &MenuSound::sndTakeScreenshot},
                          Case{&MenuSound::BuildMode, &MenuSound::sndBuildMode},
                          Case{&MenuSound::MapOpen, &MenuSound::sndMapOpen},
                          Case{&MenuSound::QuestsOpen, &MenuSound::sndNoteOpen}}) {
        MySound* s = (menu->*c.slot).get();
        ASSERT_NE(s, nullptr);
        // Silence beforehand makes the check after the call mean something: this operation, and
        // not an earlier one in the table, started the sound.
        ASSERT_FALSE(s->isPlaying());
        c.operation();
        EXPECT_TRUE(s->isPlaying()) << s->gameObject()->name();
        EXPECT_EQ(s->audio()->soundingVoices(), 1) << "a one-shot reached OpenAL";
    }
    menu->BackgroundPlay();
    EXPECT_TRUE(menu->Background->loop());
    MApplication::pause(true);
    EXPECT_FALSE(menu->Background->isPlaying()) << "the roulette's background pauses with the game";
    // The resume starts the background again, so the stop that follows has something to stop.
    MApplication::pause(false);
    menu->BackgroundStop();
    EXPECT_FALSE(menu->Background->isPlaying());
    menu->PrizePlay();
    EXPECT_TRUE(menu->Prize->isPlaying());
    EXPECT_EQ(menu->Prize->multipleSounds.size(), 3u);

    ClickSound* clicks = ClickSound::instance();
    ASSERT_NE(clicks, nullptr);
    clicks->PlayClickAll();
    EXPECT_TRUE(clicks->clickAll->isPlaying());
    // An emptied slot is tolerated: the operation logs which sound is unset and does not play.
    clicks->click3 = nullptr;
    clicks->PlayClick3();
    EXPECT_TRUE(log.contains("ClickSound.PlayClick3: no sound set"));

    eng::Destroy(menu->gameObject());
    frames(1);
    log.clear();
    MenuSound::BagClose();  // the menu's teardown after the sounds went
    EXPECT_TRUE(log.contains("MenuSound.BagClose: not in the loaded scenes"));
}

// OpenAL Soft keeps the first output it opens for the process, so the wave-file output is heard in a
// child process of its own, which exits 0 when the click came out.
void clickOnTheWaveOutput() {
    // The process id keeps the directories of test runs going on at the same time apart.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("island-click-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ::setenv("ISLAND_AUDIO", ("wave:" + (dir / "out.wav").string()).c_str(), 1);
    eng::Log::setQuiet(true);
    {
        // The engine lives inside this block so that it is destroyed before the wave file is read
        // back. The output variable is set before it is constructed, since the choice of output
        // lasts for the process.
        eng::Engine::Options options;
        options.dataDir = dir / "data";
        eng::Engine engine(options);
        eng::Instantiate("prefabs/sounds/ClickSound");
        // The output runs in real time, so each frame also sleeps a sixtieth of a second, 16667
        // microseconds. Frames run without sleeping would be over before much had been mixed.
        const auto realFrame = [&engine] {
            engine.Frame(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::microseconds(16667));
        };
        // About 0.17 s of lead-in before the click, and then about half a second of frames for it
        // to be written.
        for (int i = 0; i < 10; ++i) {
            realFrame();
        }
        ClickSound::instance()->PlayClick1();
        for (int i = 0; i < 30; ++i) {
            realFrame();
        }
    }
    std::ifstream in(dir / "out.wav", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    std::string error;
    auto heard = eng::AudioClip::decode(bytes, error);
    int loudest = 0;
    // If decoding failed, heard is null and an empty vector is used, which leaves the peak at 0
    // and leads to exit code 1. Both branches yield a temporary, which the loop keeps alive.
    for (std::int16_t v : heard ? heard->data() : std::vector<std::int16_t>{}) {
        // Widened to int before taking the absolute value, so that -32768 becomes 32768.
        loudest = std::max(loudest, std::abs(static_cast<int>(v)));
    }
    // Done by hand before std::exit, which ends the process without returning to the caller.
    std::filesystem::remove_all(dir);
    // The test matches this line on standard error, and on a failure it shows the measured peak or
    // the decoding error.
    std::fprintf(stderr, "click peak %d %s\n", loudest, error.c_str());
    std::exit(loudest > 1000 ? 0 : 1);
}

// A plain test without the fixture, since the child builds its own engine and the parent needs
// none.
TEST(MySoundWaveOutput, AClickComesOutOfTheWaveFileOutput) {
    // The threadsafe style runs the test binary afresh for the child, which therefore does not
    // inherit an output already opened by earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Both conditions have to hold: exit code 0, which needs a peak above 1000, and the matching
    // text on standard error.
    EXPECT_EXIT(clickOnTheWaveOutput(), ::testing::ExitedWithCode(0), "click peak");
}

}  // namespace
