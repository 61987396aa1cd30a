/*
 * Drives a sky dome through chosen hours and checks the look it blends, then what a frame writes
 * from that look into the shared render settings and the sun. The second half covers the text form
 * of a phase, alone and in a list. look() answers at once from the hour and the dome's fields,
 * whereas the world changes only when a frame runs, so the tests call frames(1) before reading it.
 */
#include "engine/render/SkyDome.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "tests/support/HeadlessFixture.h"

namespace {

class SkyDomeTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine().scenes().CreateScene("Stage");
        eng::GameObject* object = eng::GameObject::Create("Sky");
        sky = object->AddComponent<eng::SkyDome>();
        // With time stopped the hour stays where a test puts it across frames, and with no clouds
        // the look is the bare blend of the phases.
        sky->progressTime = false;
        sky->cloudDensity = 0;
        sun = eng::GameObject::Create("Sun")->AddComponent<eng::Light>();
        sky->sun = sun;
    }
    static eng::SkyPhase phase(const char* text) {
        eng::FieldInput in;
        in.value = text;
        eng::SkyPhase out;
        std::string error;
        // This check does not stop the test on failure; the caller then gets the phase as far as
        // it was filled in.
        EXPECT_TRUE(eng::FieldTraits<eng::SkyPhase>::parse(in, out, {}, error)) << error;
        return out;
    }
    eng::SkyDome* sky = nullptr;
    eng::Light* sun = nullptr;
};

TEST_F(SkyDomeTest, TheLookBlendsBetweenPhasesAndWrapsPastMidnight) {
    sky->phases = {phase("hour=6 top=#000000 horizon=#000000 light=0"),
                   phase("hour=12 top=#FFFFFF horizon=#8080FF light=1"),
                   phase("hour=20 top=#000000 horizon=#000000 light=0.2")};
    struct Case {
        float hour, light, top;
    };
    // Hour 16 is halfway from 12 to 20, so the light is 1 + (0.2 - 1) * 0.5 = 0.6. Hour 1 is 5
    // hours into the 10 that run from 20 past midnight to 6, so the light is halfway from 0.2 to
    // 0, which is 0.1.
    const Case cases[] = {{6, 0, 0},        {9, 0.5f, 0.5f}, {12, 1, 1},
                          {16, 0.6f, 0.5f}, {20, 0.2f, 0},   {1, 0.1f, 0}};
    for (const Case& c : cases) {
        sky->SetHour(c.hour);
        const eng::SkyPhase look = sky->look();
        EXPECT_NEAR(look.light, c.light, 1e-4f) << c.hour;
        EXPECT_NEAR(look.top.r, c.top, 1e-2f) << c.hour;
    }

    // The world follows: the gradient, the fog colour and the sun.
    sky->SetHour(12);
    frames(1);
    const eng::RenderSettings& world = eng::RenderSettings::current();
    EXPECT_EQ(world.sky.mode, eng::SkyMode::Gradient);
    EXPECT_NEAR(world.sky.horizon.b, 1, 1e-2f);
    EXPECT_NEAR(world.fogColor.b, 1, 1e-2f);
    EXPECT_FLOAT_EQ(sun->intensity, 1);

    // A fog colour someone else set (the diver's) is left alone until the sky's own is put back.
    eng::RenderSettings& mutableWorld = eng::RenderSettings::current();
    // A copy, not a reference, so the exact colour the sky last wrote can be put back later.
    // Finding that value again is what lets the sky resume.
    const eng::Color given = world.fogColor;
    mutableWorld.fogColor = eng::Color(0, 0.4f, 0.5f, 1);
    sky->SetHour(9);
    frames(1);
    EXPECT_EQ(world.fogColor, eng::Color(0, 0.4f, 0.5f, 1));
    mutableWorld.fogColor = given;
    frames(1);
    // At nine the look is halfway from black to the noon colours, so its blue is about 0.5, while
    // the noon colour in given has a blue of 1.
    EXPECT_NE(world.fogColor, given);  // the sky leads it again, at nine o'clock now
    sky->SetHour(12);

    // Dense soft clouds grey the sky and dim the sun; haze pulls the top toward the horizon.
    sky->cloudDensity = 1;
    sky->cloudSharpness = 1;
    EXPECT_NEAR(sky->look().light, 0.7f, 1e-4f);
    sky->cloudDensity = 0;
    // The clouds are cleared first so that their grey cannot lower the top colour. Green shows the
    // haze because it differs between top (1) and horizon (about 0.5); blue is full in both.
    sky->atmosphereFogginess = 1;
    EXPECT_LT(sky->look().top.g, 0.8f);
}

TEST_F(SkyDomeTest, APhaseIsReadFromItsWordsAndABadOneIsRefusedByName) {
    const eng::SkyPhase read = phase("hour=6.5 top=#102030 horizon=0.5,0.5,0.5 light=0.25");
    EXPECT_FLOAT_EQ(read.hour, 6.5f);
    // A colour written without alpha reads as opaque. The horizon in the same text uses the comma
    // form, so both spellings are accepted.
    EXPECT_EQ(read.top.toHex(), "#102030FF");
    EXPECT_FLOAT_EQ(read.light, 0.25f);
    const std::pair<const char*, const char*> bad[] = {{"hour=25", "not in 0 to 24"},
                                                       {"dusk=1", "no member"},
                                                       {"top=#XYZ", "top"},
                                                       {"hour", "not name=value"}};
    for (const auto& [text, why] : bad) {
        eng::FieldInput in;
        in.value = text;
        eng::SkyPhase out;
        std::string error;
        EXPECT_FALSE(eng::FieldTraits<eng::SkyPhase>::parse(in, out, {}, error)) << text;
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
    // In a list a bad phase is skipped, named by its file and line, and the others are kept.
    eng::FieldInput list;
    list.isList = true;
    list.file = "prefabs/world/Weather.xml";
    for (const char* text : {"hour=6 light=0.5", "hour=30", "hour=12 light=1"}) {
        eng::FieldInput item;
        item.value = text;
        item.line = 7 + static_cast<int>(list.items.size());
        list.items.push_back(item);
    }
    std::vector<eng::SkyPhase> kept;
    std::string unused;
    // Parsing a list succeeds even with a bad item in it; the complaint goes to the log.
    EXPECT_TRUE(eng::FieldTraits<std::vector<eng::SkyPhase>>::parse(list, kept, {}, unused));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_FLOAT_EQ(kept[1].hour, 12);
    EXPECT_TRUE(log.contains("prefabs/world/Weather.xml:8: sky phase: hour 30"));

    // Without phases the world's look is left alone.
    sky->phases.clear();
    frames(1);
    EXPECT_EQ(eng::RenderSettings::current().sky.mode, eng::SkyMode::None);
}

}  // namespace
