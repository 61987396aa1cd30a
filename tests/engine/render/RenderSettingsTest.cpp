/*
 * Checks the fog formulas, the settings that choose between them, and the life of the settings
 * shared across the engine. The first two tests call the maths directly and need no engine; the
 * last uses the headless fixture, because it resets the engine's singletons and reads the log. Fog
 * amounts run from 0, clear, to 1, fully hidden.
 */
#include "engine/render/RenderSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using eng::FogMode;
using eng::RenderSettings;

TEST(Fog, TheThreeFormulasAtTheirEdges) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        const char* what;
        float amount, expected;
    };
    // Linear fog is the share of the way from start to end, held to 0..1: (200 - 100) / (300 -
    // 100) = 0.5. When the end is not past the start there is no span to divide by, and the amount
    // becomes a step at the end distance: with start 300 and end 100, distance 200 gives 1, not
    // the 0.5 the plain division would give.
    const Row rows[] = {
        {"linear, before the start", RenderSettings::linearFog(100, 300, 50), 0},
        {"linear, halfway", RenderSettings::linearFog(100, 300, 200), 0.5f},
        {"linear, beyond the end", RenderSettings::linearFog(100, 300, 1000), 1},
        {"linear, behind the camera", RenderSettings::linearFog(0, 100, -50), 0},
        {"linear wall, before it", RenderSettings::linearFog(200, 200, 150), 0},
        {"linear wall, at it", RenderSettings::linearFog(200, 200, 200), 1},
        {"linear, end before start", RenderSettings::linearFog(300, 100, 200), 1},
        {"linear, closed in at 0", RenderSettings::linearFog(0, 0, 0), 1},
        {"exponential at 0", RenderSettings::exponentialFog(0.1f, 0), 0},
        {"exponential", RenderSettings::exponentialFog(0.01f, 100), 1 - std::exp(-1.0f)},
        {"exponential, negative density", RenderSettings::exponentialFog(-1, 100), 0},
        {"exponential, NaN density", RenderSettings::exponentialFog(nan, 100), 0},
        {"exponential, infinitely far", RenderSettings::exponentialFog(0.01f, inf), 1},
        {"squared", RenderSettings::exponentialSquaredFog(0.01f, 100), 1 - std::exp(-1.0f)},
        {"squared, half as far", RenderSettings::exponentialSquaredFog(0.01f, 50), 1 - std::exp(-0.25f)},
        {"squared, negative distance", RenderSettings::exponentialSquaredFog(0.01f, -100), 0},
    };
    for (const Row& row : rows) {
        // A NaN amount fails this check too, because no comparison with NaN holds.
        EXPECT_NEAR(row.amount, row.expected, 1e-6f) << row.what;
    }
}

TEST(Fog, TheSettingsUseTheirModeAndNoFogWhenOff) {
    RenderSettings s;
    s.fogStartDistance = 0;
    s.fogEndDistance = 200;
    s.fogDensity = 0.01f;
    EXPECT_EQ(s.fogAmount(100), 0) << "fog starts off";
    s.fog = true;
    EXPECT_FLOAT_EQ(s.fogAmount(100), 0.5f);
    s.fogMode = FogMode::Exponential;
    EXPECT_FLOAT_EQ(s.fogAmount(100), 1 - std::exp(-1.0f));
    s.fogMode = FogMode::ExponentialSquared;
    // Measured at 200 because at 100 density times distance is 1, whose square is also 1, so both
    // exponential modes would agree. Here the product is 2 and the exponent -4.
    EXPECT_FLOAT_EQ(s.fogAmount(200), 1 - std::exp(-4.0f));
}

class RenderSettingsReset : public test::HeadlessTest {};

TEST_F(RenderSettingsReset, SettingsAndQualityAreOnePerEngineAndResetWithIt) {
    RenderSettings::current().fog = true;
    eng::QualitySettings::current().shadowDistance = 40;
    EXPECT_TRUE(eng::RenderSystem::instance().settings().fog);
    eng::Engine::resetSingletons();
    // Fetched again after the reset, since a reference taken earlier could belong to the settings
    // that went.
    EXPECT_FALSE(RenderSettings::current().fog);
    EXPECT_FLOAT_EQ(eng::QualitySettings::current().shadowDistance, 150);

    eng::QualitySettings::current().setLevel(7);
    EXPECT_EQ(eng::QualitySettings::current().level, 2);
    EXPECT_TRUE(log.contains("quality: there is no level 7; taking 2"));
}

}  // namespace
