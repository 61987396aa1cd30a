/*
 * Checks how the audio output is chosen and what the real outputs do. The setting test runs in the
 * test process, while the wave file and the failing output are tried in child processes. There,
 * plain functions run whole engines, gather what went wrong in a Problems, and end the process
 * with it; the parent judges the exit code and the text on standard error. For the wave file,
 * record plays a take, lets the engine go and hands back the decoded recording, which is then
 * measured for silence, loudness, length, pitch and side.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/engine/audio/ToneFiles.h"
#include "tests/engine/core/ScopedEnv.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using eng::AudioClip;
using eng::AudioOutput;
using eng::AudioOutputKind;

TEST(AudioOutputSetting, ReadsDeviceNullAndWaveAndTheEnvironmentOverridesTheProgram) {
    eng::Log::setQuiet(true);
    std::string error;
    EXPECT_EQ(AudioOutput::parse("device", error), AudioOutput::device());
    EXPECT_EQ(AudioOutput::parse("null", error), AudioOutput::null());
    EXPECT_EQ(AudioOutput::parse("wave:/tmp/out.wav", error), AudioOutput::wave("/tmp/out.wav"));
    // The words are case-sensitive, and "wave:" needs a path after it.
    for (const char* bad : {"", "wave:", "Null", "speaker"}) {
        EXPECT_FALSE(AudioOutput::parse(bad, error)) << bad;
        EXPECT_NE(error.find("is not an audio output"), std::string::npos) << error;
    }

    // Clears what earlier tests left behind, so the first check sees the built-in choice. The
    // reset at the end does the same for later tests, which would otherwise find the device set as
    // default here.
    eng::Engine::resetSingletons();
    {
        eng::test::ScopedEnv unset("ISLAND_AUDIO", std::nullopt);
        EXPECT_EQ(AudioOutput::chosen(), AudioOutput::null());  // headless and tests: no device needed
        AudioOutput::setDefault(AudioOutput::device());
        EXPECT_EQ(AudioOutput::chosen(), AudioOutput::device());
    }
    {
        eng::test::ScopedEnv env("ISLAND_AUDIO", "wave:/tmp/x.wav");
        EXPECT_EQ(AudioOutput::chosen(), AudioOutput::wave("/tmp/x.wav"));
    }
    {
        eng::Log::Capture log;
        eng::test::ScopedEnv env("ISLAND_AUDIO", "loud");
        // A value that cannot be read does not fall back to the null output but to the program's
        // own default, which the block above set to the device.
        EXPECT_EQ(AudioOutput::chosen(), AudioOutput::device());
        EXPECT_TRUE(log.contains("ISLAND_AUDIO: \"loud\" is not an audio output"));
    }
    eng::Engine::resetSingletons();
}

// OpenAL Soft keeps the first output it opens for the whole process, so each output other than the
// null one is tried in a process of its own: the body runs in a child, which reports what it found on
// standard error and exits 0 when all was well.
class AudioOutputProcess : public ::testing::Test {
protected:
    // In this style gtest starts the test binary afresh for the child instead of carrying on from
    // a bare fork, so the child does not inherit a half-copied state of threads or an output that
    // is already open.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Both texts are printed by the child on success and used by EXPECT_EXIT as the pattern to find on
// its standard error. They must stay free of characters with a meaning in regular expressions.
constexpr const char* kWaveHeard =
    "wave output: silence before Play, the tone after, on the side it plays from";
constexpr const char* kSilentPlay = "no device: one line, silent play";

// Collects failures as text because a gtest expectation that fails inside the child would not
// count in the parent. Checks do not stop the run, so one child can report several problems.
struct Problems {
    std::string text;
    void check(bool ok, const std::string& what) {
        if (!ok) {
            text += what + "\n";
        }
    }
    // Does not return: the process ends with 0 and the success text, or with 1 and the list of
    // problems. Either difference fails the parent's EXPECT_EXIT, which then shows what the child
    // printed.
    [[noreturn]] void exitWith(const char* success) const {
        eng::Log::setQuiet(true);
        std::fprintf(stderr, "%s\n", text.empty() ? success : text.c_str());
        std::fflush(stderr);
        std::exit(text.empty() ? 0 : 1);
    }
};

// Frames on a real clock: the wave writer mixes in real time.
void runFor(eng::Engine& engine, float seconds) {
    constexpr float kFrame = 1.0f / 60.0f;
    for (float t = 0; t < seconds; t += kFrame) {
        // The engine is told a fixed 1/60 s whatever the sleep really took. Sleeps may run long,
        // so the recording can hold somewhat more time than the engine counted, and the checks on
        // it leave room for that.
        engine.Frame(kFrame);
        std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int>(kFrame * 1e6f)));
    }
}

// Reads the recording back with the engine's own decoder. On failure the problem is noted and null
// returned, which is why callers wrap the result in an if and skip their measurements.
std::shared_ptr<AudioClip> readWave(const std::filesystem::path& file, Problems& problems) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    std::string error;
    auto clip = AudioClip::decode(bytes, error);
    problems.check(clip != nullptr, "the wave output " + file.string() + " does not read back: " + error);
    return clip;
}

enum class Take { Silence, Tone, ToneOnTheRight };

// One engine's life on the wave output: 0.3 s of silence, then a 0.3 s tone of 440 Hz or nothing.
// The file is complete once the engine (and so the device) is gone.
std::shared_ptr<AudioClip> record(const std::filesystem::path& dir, Take take, Problems& problems) {
    {
        eng::Engine::Options options;
        options.dataDir = dir / "data";
        eng::Engine engine(options);
        auto* source = eng::GameObject::Create("Speaker")->AddComponent<eng::AudioSource>();
        // Giving the source a clip does not start it, so the silent take can use the same set-up
        // and simply leave out Play.
        source->setClip(AudioClip::Create(eng::test::sineTone(440, 0.3f, 44100, 1), 1, 44100));
        if (take == Take::ToneOnTheRight) {
            // The listener faces +X, so -Z is on its right.
            eng::GameObject* camera = eng::GameObject::Create("Camera");
            camera->AddComponent<eng::AudioListener>();
            camera->transform()->setEulerAngles(eng::Vector3(0, 90, 0));
            source->transform()->setPosition(eng::Vector3(0, 0, -2));
            // A full spatial blend makes the position count; the plain tone take leaves it alone
            // and is expected in the centre.
            source->setSpatialBlend(1);
        }
        problems.check(eng::AudioSystem::current()->hasDevice(), "the wave output did not open");
        runFor(engine, 0.3f);
        if (take != Take::Silence) {
            source->Play();
            // Twice the tone's length, so that it has ended on the engine's clock and its tail has
            // reached the file.
            runFor(engine, 0.6f);
            problems.check(!source->isPlaying(), "the tone did not end");
        }
    }
    // The takes share one out.wav, so a recording has to be decoded into memory before the next
    // take starts.
    return readWave(dir / "out.wav", problems);
}

// Samples are interleaved, so the walk starts at the channel's own index and steps by the channel
// count; channel must be below that count. Widening to int first lets -32768 give 32768, which
// does not fit in 16 bits.
int channelPeak(const AudioClip& clip, int channel) {
    int best = 0;
    for (std::size_t i = static_cast<std::size_t>(channel); i < clip.data().size();
         i += static_cast<std::size_t>(clip.channels())) {
        best = std::max(best, std::abs(static_cast<int>(clip.data()[i])));
    }
    return best;
}

// Where the tone is loud in the first channel, and how often that channel crosses zero there.
struct Heard {
    double seconds = 0;
    double hertz = 0;
};
// Measures the first channel from its first to its last sample louder than 50, so faint remains do
// not stretch the length. A sine crosses zero twice per cycle: 264 crossings in 0.3 s give 264 / 2
// / 0.3 = 440 Hz. If nothing is loud, both results are 0.
Heard listen(const AudioClip& clip) {
    const auto channels = static_cast<std::size_t>(clip.channels());
    const auto& data = clip.data();
    std::size_t first = 0, last = 0, crossings = 0;
    // Starts at the second frame because each step looks one frame back. That also keeps index 0
    // free to mean that no loud sample has been found yet.
    for (std::size_t i = channels; i < data.size(); i += channels) {
        if (std::abs(data[i]) > 50) {
            first = first == 0 ? i : first;
            last = i;
        }
        if (first != 0 && (data[i - channels] < 0) != (data[i] < 0)) {
            ++crossings;
        }
    }
    Heard heard;
    // The indices count interleaved values, so they are divided by the channels before the
    // frequency: 28800 values in stereo are 14400 frames, or 0.3 s at 48000 Hz.
    heard.seconds = static_cast<double>(last - first) / static_cast<double>(channels) / clip.frequency();
    heard.hertz = heard.seconds > 0 ? static_cast<double>(crossings) / 2 / heard.seconds : 0;
    return heard;
}

Problems waveOutputProblems() {
    test::TempDir dir;
    ::setenv("ISLAND_AUDIO", ("wave:" + (dir.path() / "out.wav").string()).c_str(), 1);
    Problems problems;
    if (auto silent = record(dir.path(), Take::Silence, problems)) {
        // Asks for at least 0.1 s of the 0.3 s run. Without it, an almost empty file would pass
        // the silence check below.
        problems.check(silent->samples() > silent->frequency() / 10, "hardly any output was written");
        problems.check(eng::test::peak(silent->data()) == 0, "sound came out before anything played");
    }
    if (auto output = record(dir.path(), Take::Tone, problems)) {
        // The first 0.2 s in interleaved values, for example 44100 / 5 * 2 = 17640. Play comes
        // after 0.3 s, which leaves a margin. Dividing before multiplying keeps the index on a
        // frame boundary.
        const std::size_t before = static_cast<std::size_t>(output->frequency() / 5 * output->channels());
        problems.check(eng::test::peak(output->data(), 0, before) == 0, "sound came out before Play");
        const int loudest = eng::test::peak(output->data(), before);
        problems.check(loudest > 5000, "the tone is missing (peak " + std::to_string(loudest) + ")");
        const Heard heard = listen(*output);
        problems.check(heard.seconds > 0.2 && heard.seconds < 0.45,
                       "the tone lasted " + std::to_string(heard.seconds) + " s");
        problems.check(heard.hertz > 400 && heard.hertz < 480,
                       "the tone came out at " + std::to_string(heard.hertz) + " Hz");
        const int left = channelPeak(*output, 0);
        const int right = channelPeak(*output, 1);
        // The sides may differ by less than a tenth. If the left is silent the limit is 0 and the
        // check fails, so silence on both sides does not pass as centred.
        problems.check(std::abs(left - right) < left / 10,
                       "a plain (2-D) sound is not centred: " + std::to_string(left) + " left, " +
                           std::to_string(right) + " right");
    }
    if (auto output = record(dir.path(), Take::ToneOnTheRight, problems)) {
        const int left = channelPeak(*output, 0);
        const int right = channelPeak(*output, 1);
        // The floor of 1000 is needed because twice a silent left side is 0, and the faintest
        // noise on the right would beat it.
        problems.check(right > 1000 && right > 2 * left, "a sound on the listener's right is heard at " +
                                                             std::to_string(left) + " left, " +
                                                             std::to_string(right) + " right");
    }
    return problems;
}

Problems noDeviceProblems() {
    // Declared outside the loop so that it hears both engines.
    eng::Log::Capture log;
    ::setenv("ISLAND_AUDIO", "wave:/nonexistent-folder/out.wav", 1);
    test::TempDir dir;
    Problems problems;
    // Two engines in one process: each fails to get a device, yet the message may appear once in
    // total.
    for (int run = 0; run < 2; ++run) {
        eng::Engine::Options options;
        options.dataDir = dir.path();
        eng::Engine engine(options);
        auto* source = eng::GameObject::Create("Speaker")->AddComponent<eng::AudioSource>();
        source->setClip(AudioClip::Create(eng::test::sineTone(440, 0.5f, 8000, 1), 1, 8000));
        source->Play();
        problems.check(!eng::AudioSystem::current()->hasDevice(), "a device opened");
        problems.check(source->isPlaying(), "the source does not play without a device");
        // One frame for the Play itself, then enough steps for the 0.5 s clip to run out on the
        // engine's clock, with no device to report its end.
        engine.StepFrames(1 + 15);
        problems.check(!source->isPlaying(), "the source did not end without a device");
        problems.check(source->outputGain() == 0, "a silent source has a gain");
    }
    int lines = 0;
    for (const auto& line : log.lines()) {
        lines +=
            line.text.find("no sound from the wave file /nonexistent-folder/out.wav") != std::string::npos;
    }
    problems.check(lines == 1, "the failure was logged " + std::to_string(lines) + " times");
    return problems;
}

TEST_F(AudioOutputProcess, WaveFileHoldsSilenceBeforePlayAndTheToneAfter) {
    EXPECT_EXIT(waveOutputProblems().exitWith(kWaveHeard), ::testing::ExitedWithCode(0), kWaveHeard);
}

TEST_F(AudioOutputProcess, AnOutputThatCannotOpenIsLoggedOnceAndTheGameGoesOnSilently) {
    EXPECT_EXIT(noDeviceProblems().exitWith(kSilentPlay), ::testing::ExitedWithCode(0), kSilentPlay);
}

}  // namespace
