/*
 * Drives the weather controller through a headless engine and reads the outcome from its public
 * fields, the sky and the rain. The fixture builds an island that allows weather, a sky and a rain
 * controller, then runs one frame so that the controller has started before a test touches it.
 * Tests of the dice seed the random generator, force rolls by zeroing the timer and count what
 * comes up. The others set a state, then call the update methods directly or let time pass.
 */
#include "game/world/WeatherController.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Random.h"
#include "engine/render/SkyDome.h"
#include "game/core/SceneTemplate.h"
#include "game/player/MyPlayer.h"
#include "game/player/PlayerStatistic.h"
#include "game/world/RainController.h"
#include "game/world/SceneIsland.h"
#include "game/world/WeatherUpdateer.h"
#include "tests/support/HeadlessFixture.h"

namespace {

class WeatherControllerTest : public test::HeadlessTest {
protected:
    // The sky's values, the island's definition and the rain link must be in place before the
    // closing frame. Sky values set after it would come too late to be the defaults the tests
    // compare with.
    void SetUp() override {
        HeadlessTest::SetUp();
        engine().scenes().CreateScene("Island_1");
        MyPlayer::instance().inMenu(false);
        island = eng::GameObject::Create("Island")->AddComponent<SceneIsland>();
        island->CurrentScene = std::make_shared<SceneTemplate>();
        island->CurrentScene->useWeather = true;

        eng::GameObject* object = eng::GameObject::Create("Sky");
        sky = object->AddComponent<eng::SkyDome>();
        sky->progressTime = false;
        sky->cloudDensity = 0.6f;
        sky->cloudBrightness = 0.9f;
        weather = object->AddComponent<WeatherController>();
        rain = eng::GameObject::Create("Rain")->AddComponent<RainController>();
        weather->rainController = rain;
        frames(1);  // the controller reads the sky's defaults as it starts
    }

    // One roll now.
    void roll() {
        // A timer at zero is due, so the very next frame rolls. Whether that roll changed anything
        // is then told by changeWeather.
        weather->timer = 0;
        frames(1);
    }
    void days(int count) { MyPlayer::instance().statistic->daysCount = count; }

    SceneIsland* island = nullptr;
    eng::SkyDome* sky = nullptr;
    WeatherController* weather = nullptr;
    RainController* rain = nullptr;
};

TEST_F(WeatherControllerTest, TheWeightedPickGivesClearFourInFiveAndTheLastRowPastTheEnd) {
    // A row's lower edge belongs to it: 0.799 is still Clear while 0.8 is already Dust, and 0.9 is
    // already Fog. 1.0 lies past the last row's share and must still yield a row.
    const std::pair<float, WeatherKind> cases[] = {
        {0.0f, WeatherKind::Clear},  {0.799f, WeatherKind::Clear}, {0.8f, WeatherKind::Dust},
        {0.899f, WeatherKind::Dust}, {0.9f, WeatherKind::Fog},     {1.0f, WeatherKind::Fog},
    };
    for (const auto& [unit, kind] : cases) {
        EXPECT_EQ(WeatherController::WeightedPick(unit).Weather, kind) << unit;
    }
}

TEST_F(WeatherControllerTest, StartingResetsTheWeatherAndTakesTheSkysLookAsDefault) {
    EXPECT_EQ(weather->Clouds, CloudCover::None);
    EXPECT_EQ(weather->Weather, WeatherKind::Clear);
    EXPECT_NEAR(weather->timer, 30, 0.05f);  // one frame has run
    EXPECT_FLOAT_EQ(weather->cloudDensityDefault, 0.6f);
    EXPECT_FLOAT_EQ(weather->cloudBrightness, 0.9f);
    EXPECT_FLOAT_EQ(rain->Intensity, 0);
}

TEST_F(WeatherControllerTest, TheFirstTwoDaysStayClearAndRainOneChangeInTen) {
    eng::Random::setSeed(7);
    std::map<CloudCover, int> clouds;
    int changes = 0;
    int rains = 0;
    for (int i = 0; i < 600; ++i) {
        // Alternates the day counts 0 and 1, so each of the two days gets 300 rolls.
        days(i % 2);
        roll();
        if (!weather->changeWeather) {
            continue;
        }
        ++changes;
        ++clouds[weather->Clouds];
        EXPECT_EQ(weather->Weather, WeatherKind::Clear);
        rains += weather->isRainNow ? 1 : 0;
    }
    // About half of the 600 rolls bring a change, and about a tenth of those changes, some 30,
    // bring rain. The margins leave room for chance but would catch a clearly different rate.
    EXPECT_NEAR(changes, 300, 45);
    EXPECT_NEAR(rains, changes / 10, 15);
    // None to Broken; Overcast never.
    EXPECT_EQ(clouds.size(), 4u);
    EXPECT_EQ(clouds.count(CloudCover::Overcast), 0u);
}

TEST_F(WeatherControllerTest, FromTheThirdDayDustAndFogComeAndAlwaysRainWhileRainIsAllowed) {
    eng::Random::setSeed(11);
    // The count starts at zero, so 2 stands for the third day.
    days(2);
    std::map<WeatherKind, int> seen;
    for (int i = 0; i < 400; ++i) {
        roll();
        if (!weather->changeWeather) {
            continue;
        }
        ++seen[weather->Weather];
        if (weather->Weather == WeatherKind::Dust || weather->Weather == WeatherKind::Fog) {
            EXPECT_TRUE(weather->isRainNow);
            EXPECT_GT(rain->Intensity, 0);
        }
    }
    EXPECT_GT(seen[WeatherKind::Dust], 0);
    EXPECT_GT(seen[WeatherKind::Fog], 0);
    // count() asks without inserting, whereas the bracket access above adds a zero entry for a
    // kind that never came.
    EXPECT_EQ(seen.count(WeatherKind::Storm), 0u);

    weather->useRain = false;
    for (int i = 0; i < 100; ++i) {
        roll();
        // Checked after each roll, whether or not it changed the weather, so rain left over from
        // the first loop has to end with the first roll here.
        EXPECT_FALSE(weather->isRainNow);
    }
}

TEST_F(WeatherControllerTest, After39RollsWithoutChangeTheNextAlwaysChanges) {
    eng::Random::setSeed(3);
    for (int i = 0; i < 30; ++i) {
        // Sets the count just short of the forced change before each roll. With odds of about one
        // half, thirty changes in a row by luck would be roughly one in a billion, so it is the
        // rule that is tested and not the dice.
        weather->countWeather = 39;
        roll();
        EXPECT_TRUE(weather->changeWeather);
        EXPECT_EQ(weather->countWeather, 0);
    }
}

TEST_F(WeatherControllerTest, InAMenuTheTimerWaitsWhileTheSkyKeepsFading) {
    MyPlayer::instance().inMenu(true);
    // Gives the sky a target of 0 to fade to from its 0.6, so any movement shows.
    weather->cloudDensity = 0;
    weather->timer = 30;
    step(5);
    EXPECT_FLOAT_EQ(weather->timer, 30);
    EXPECT_LT(sky->cloudDensity, 0.6f * 0.7f);  // 5 s at a tenth a second: about 0.6 × e^-0.5
    EXPECT_GT(sky->cloudDensity, 0.6f * 0.5f);
    MyPlayer::instance().inMenu(false);
    step(1);
    EXPECT_NEAR(weather->timer, 29, 0.05f);
}

TEST_F(WeatherControllerTest, EachWeatherSetsItsLookFogFactorAndRainRange) {
    struct Case {
        WeatherKind kind;
        float fog, brightness, fogRange, rainMin, rainMax;
    };
    const float fogDefault = weather->atmosphereFogDefault;
    // Storm comes before Dust and Fog on purpose of the check: a cloud brightness left at the
    // storm's 0.3 would fail in the next row, which expects the default 0.9 again.
    const Case cases[] = {
        {WeatherKind::Clear, fogDefault, 0.9f, 1, 0, 200},
        {WeatherKind::Storm, 1, 0.3f, 0.2f, 1000, 1500},
        {WeatherKind::Dust, 0.5f, 0.9f, 0.7f, 200, 600},
        {WeatherKind::Fog, 1, 0.9f, 0.5f, 400, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        weather->Weather = c.kind;
        weather->isRainNow = true;
        // Called directly, without a roll, so that Storm can be tested although the dice never
        // gave it above. The intensity is drawn from a range, hence the two bounds.
        weather->UpdateWeather();
        EXPECT_FLOAT_EQ(weather->atmosphereFog, c.fog);
        EXPECT_FLOAT_EQ(weather->cloudBrightness, c.brightness);
        EXPECT_FLOAT_EQ(rain->FogRange, c.fogRange);
        EXPECT_GE(rain->Intensity, c.rainMin);
        EXPECT_LE(rain->Intensity, c.rainMax);
        EXPECT_FLOAT_EQ(weather->lastRainIntensity, rain->Intensity);
        weather->isRainNow = false;
        weather->UpdateWeather();
        EXPECT_FLOAT_EQ(rain->Intensity, 0);
    }
    // Custom takes the sky as it is and leaves the rain alone.
    rain->Intensity = 77;
    sky->atmosphereFogginess = 0.25f;
    weather->Weather = WeatherKind::Custom;
    weather->UpdateWeather();
    EXPECT_FLOAT_EQ(weather->atmosphereFog, 0.25f);
    EXPECT_FLOAT_EQ(rain->Intensity, 77);

    // Every cover but None uses the sky's default density of 0.6. Few, Scattered and Broken differ
    // only in sharpness: 5, 3 and 1.
    const std::tuple<CloudCover, float, float> clouds[] = {
        {CloudCover::None, 0, 1},      {CloudCover::Few, 0.6f, 5},      {CloudCover::Scattered, 0.6f, 3},
        {CloudCover::Broken, 0.6f, 1}, {CloudCover::Overcast, 0.6f, 1},
    };
    for (const auto& [cover, density, sharpness] : clouds) {
        weather->Clouds = cover;
        weather->UpdateClouds();
        EXPECT_FLOAT_EQ(weather->cloudDensity, density);
        EXPECT_FLOAT_EQ(weather->cloudSharpness, sharpness);
    }
}

TEST_F(WeatherControllerTest, ARegionWithoutARainControllerOrDefinitionRunsWithoutWeather) {
    weather->rainController = eng::Ref<RainController>();
    weather->timer = 30;
    // Forty seconds are more than the thirty on the timer, so a running timer would have come due.
    // It must stand still, and the notice must appear once, not once a frame.
    step(40);
    int told = 0;
    for (const eng::Log::Line& line : log.lines()) {
        told += line.text.find("the region runs without weather") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(told, 1);
    EXPECT_FLOAT_EQ(weather->timer, 30);

    weather->rainController = rain;
    // The rain controller is back, so only the island's flag can hold the timer now; after the
    // reset below it is the lack of a definition.
    island->CurrentScene->useWeather = false;
    step(40);
    EXPECT_FLOAT_EQ(weather->timer, 30);
    island->CurrentScene.reset();
    step(1);
    EXPECT_FLOAT_EQ(weather->timer, 30);
}

TEST_F(WeatherControllerTest, TheDeveloperBridgeForcesAStorm) {
    auto* bridge = weather->gameObject()->AddComponent<WeatherUpdateer>();
    // Lets the bridge start before its switch is thrown.
    frames(1);
    bridge->use = true;
    bridge->isRainNow = true;
    bridge->Weather = WeatherKind::Storm;
    bridge->Clouds = CloudCover::Overcast;
    frames(1);
    EXPECT_EQ(weather->Weather, WeatherKind::Storm);
    EXPECT_EQ(weather->Clouds, CloudCover::Overcast);
    EXPECT_TRUE(weather->isRainNow);
    // The storm's rain range and its 0.3 brightness show that the forced kind was applied, not
    // merely copied into the fields.
    EXPECT_GE(rain->Intensity, 1000);
    EXPECT_FLOAT_EQ(weather->cloudBrightness, 0.3f);
}

}  // namespace
