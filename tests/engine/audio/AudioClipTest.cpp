/*
 * Loads sound files through Resources and checks the clips that come out, then feeds the loader
 * damaged ones. The tests write WAV and Ogg bytes into the fixture's content folder, load them by
 * a path without extension, and read back either the clip or the captured log. A refused file must
 * give a null clip and a single log line, and a scene that refers to one must still load. The last
 * test skips files and checks the rules of AudioClip::Create on raw samples.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "tests/engine/audio/ToneFiles.h"
#include "tests/engine/core/EngineProbe.h"

namespace probe {
namespace {

using namespace std::string_literals;

using eng::AudioClip;
using eng::Resources;
using eng::test::oggBytes;
using eng::test::peak;
using eng::test::sineTone;
using eng::test::wavBytes;

using AudioClipLoad = EngineTest;

TEST_F(AudioClipLoad, ReadsWavAndOggFromTheSoundsFolder) {
    const auto tone = sineTone(440, 0.5f, 22050, 1);
    content_.write("sounds/beep.wav", wavBytes(tone, 1, 22050));
    content_.write("sounds/theme.ogg", oggBytes(sineTone(220, 1.0f, 44100, 2), 2, 44100));

    auto beep = Resources::Load<AudioClip>("sounds/beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->name(), "beep");
    EXPECT_EQ(beep->channels(), 1);
    EXPECT_EQ(beep->frequency(), 22050);
    // samples() counts frames, not stored values: 0.5 s at 22050 Hz is 11025. The stereo theme
    // below likewise reports 44100 for one second, though its data holds a left and a right value
    // per frame.
    EXPECT_EQ(beep->samples(), 11025);
    EXPECT_FLOAT_EQ(beep->length(), 0.5f);
    EXPECT_EQ(beep->data(), tone);  // 16-bit PCM comes through untouched

    auto theme = Resources::Load<AudioClip>("sounds/theme");
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->channels(), 2);
    EXPECT_EQ(theme->frequency(), 44100);
    EXPECT_EQ(theme->samples(), 44100);
    EXPECT_NEAR(peak(theme->data()), 16384, 1500);  // lossy, but the tone's loudness survives

    // Bytes after the last page (a tag some tool appended) do not spoil a whole stream.
    content_.write("sounds/tagged.ogg", oggBytes(tone, 1, 22050) + "TAG and more");
    auto tagged = Resources::Load<AudioClip>("sounds/tagged");
    ASSERT_NE(tagged, nullptr);
    EXPECT_EQ(tagged->samples(), 11025);
}

TEST_F(AudioClipLoad, ConvertsOtherSampleFormatsToSixteenBits) {
    // 8-bit unsigned stereo: 128 is silence, 255 nearly full scale, 0 full scale below.
    content_.write("sounds/bytes.wav", eng::test::wavFile("\x80\xff\x00\x80"s, 2, 8000, 8));

    auto clip = Resources::Load<AudioClip>("sounds/bytes");
    ASSERT_NE(clip, nullptr) << log.lines().back().text;
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->samples(), 2);
    ASSERT_EQ(clip->data().size(), 4u);
    EXPECT_EQ(clip->data()[0], 0);
    // Scaled by 256 around the midpoint, 255 becomes (255 - 128) * 256 = 32512 and 0 becomes -128
    // * 256 = -32768, the lowest 16-bit value.
    EXPECT_GT(clip->data()[1], 32000);
    EXPECT_EQ(clip->data()[2], -32768);
}

struct BadSound {
    const char* name;
    std::string bytes;
    const char* reason;
};

// Drops the last Ogg page by cutting at the last "OggS", the mark that opens a page. What remains
// is made of whole pages, so the loader cannot notice the loss from a half-read page; it has to
// see that the stream never reaches its end.
std::string cutAtLastPage(const std::string& ogg) {
    return ogg.substr(0, ogg.rfind("OggS"));
}

TEST_F(AudioClipLoad, BrokenOrMissingFilesGiveNoClipAndOneLineNamingTheFile) {
    const auto tone = sineTone(440, 0.3f, 22050, 1);
    const std::string wav = wavBytes(tone, 1, 22050);
    const std::string ogg = oggBytes(tone, 1, 22050);
    std::string hugeClaim = wav.substr(0, 200);  // its data chunk says 3.2 GB follow
    // Overwrites the size of the data chunk, which sits at byte 40 behind the plain 44-byte
    // header. The bytes are little-endian: 00 98 be be reads as 0xbebe9800, or 3200161792, the
    // number the message must name. The s suffix matters here because the first byte is zero, and
    // as a plain C string the replacement would be empty.
    hugeClaim.replace(40, 4, "\x00\x98\xbe\xbe"s);
    std::string unknownCodec = wav;
    // Bytes 20 and 21 hold the WAV format tag, so this makes it 0x1234 and leaves the rest of the
    // file intact.
    unknownCodec.replace(20, 2, "\x34\x12");
    const BadSound cases[] = {
        {"text.wav", "hello, I am not a sound", "neither a WAV nor an Ogg Vorbis file"},
        {"empty.ogg", "", "neither a WAV nor an Ogg Vorbis file"},
        {"riff.wav", "RIFF\x10\0\0\0AVI LIST"s, "neither a WAV nor an Ogg Vorbis file"},
        {"cutwav.wav", wav.substr(0, wav.size() / 2), "is cut short"},
        {"huge.wav", hugeClaim, "a chunk claims 3200161792 bytes"},
        {"codec.wav", unknownCodec, "not a readable WAV file"},
        {"silent.wav", wavBytes({}, 1, 22050), "holds no samples"},
        {"cutogg.ogg", ogg.substr(0, ogg.size() / 2), "cut short"},
        {"lastpage.ogg", cutAtLastPage(ogg), "cut short"},
        {"novorbis.ogg", std::string("OggS") + std::string(200, '\0'), "Ogg"},
    };
    for (const BadSound& c : cases) {
        content_.write(std::string("sounds/") + c.name, c.bytes);
    }
    for (const BadSound& c : cases) {
        // Load takes the path without extension, so "cutwav.wav" is asked for as "sounds/cutwav".
        // The names before the dot must therefore differ between cases, or two files would answer
        // to one path.
        const std::string path = "sounds/" + std::string(c.name).substr(0, std::string(c.name).find('.'));
        // Cleared for each case, so that the count below covers one load and a message from an
        // earlier file cannot satisfy the search.
        log.clear();
        EXPECT_EQ(Resources::Load<AudioClip>(path), nullptr) << c.name;
        const auto lines = log.lines();
        // Must be a fatal check, since the next lines index the first entry and would read past an
        // empty list.
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_NE(lines[0].text.find(c.name), std::string::npos) << lines[0].text;
        EXPECT_NE(lines[0].text.find(c.reason), std::string::npos) << lines[0].text;
    }
    log.clear();
    // With no file there is no extension to report, so the message names the path as it was asked
    // for.
    EXPECT_EQ(Resources::Load<AudioClip>("sounds/none"), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("\"sounds/none\" not loaded"));
}

TEST_F(AudioClipLoad, SceneWithABrokenClipStillLoadsWithASilentSource) {
    content_.write("sounds/beep.wav", wavBytes(sineTone(440, 0.5f, 22050, 1), 1, 22050));
    content_.write("sounds/broken.wav", "garbage");
    ASSERT_TRUE(loadSceneText(R"(<scene>
  <object name="Good"><component type="AudioSource"><field name="clip" value="sounds/beep"/></component></object>
  <object name="Bad"><component type="AudioSource"><field name="clip" value="sounds/broken"/></component></object>
</scene>)"));
    frames(1);
    auto* good = eng::GameObject::Find("Good")->GetComponent<eng::AudioSource>();
    auto* bad = eng::GameObject::Find("Bad")->GetComponent<eng::AudioSource>();
    EXPECT_EQ(good->clip()->path(), "sounds/beep");
    EXPECT_TRUE(good->isPlaying());  // playOnAwake
    // The field reads back as the resource path it was set from, not as a file name with
    // extension.
    EXPECT_EQ(good->getField("clip"), "sounds/beep");
    // The component itself survives the failed load; it merely has no clip, and so play on awake
    // starts nothing.
    EXPECT_EQ(bad->clip(), nullptr);
    EXPECT_FALSE(bad->isPlaying());
    EXPECT_TRUE(log.contains("broken.wav"));
}

TEST(AudioClipCreate, RefusesSamplesThatDoNotFillWholeFrames) {
    eng::Log::Capture log;
    // Four values in two channels make two whole frames. The refusals that follow are a
    // half-filled frame, no samples, one value for three channels, and a frequency of zero.
    EXPECT_NE(AudioClip::Create({1, 2, 3, 4}, 2, 8000), nullptr);
    EXPECT_EQ(AudioClip::Create({1, 2, 3}, 2, 8000), nullptr);
    EXPECT_EQ(AudioClip::Create({}, 1, 8000), nullptr);
    EXPECT_EQ(AudioClip::Create({1}, 3, 8000), nullptr);
    EXPECT_EQ(AudioClip::Create({1}, 1, 0), nullptr);
    // One line per refusal; the accepted clip at the top logs nothing.
    EXPECT_EQ(log.lines().size(), 4u);
}

}  // namespace
}  // namespace probe
