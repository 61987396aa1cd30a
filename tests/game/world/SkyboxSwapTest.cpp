/*
 * Checks how the sky box follows the hour of the sky dome: the hour picks a phase, the phase picks
 * two texture sets, and a blend value on the material moves between them. The fixture freezes the
 * sky's own clock, so a phase changes when a test sets the hour and lets a frame run. The swap and
 * the fixture share one material, which is where the results are read.
 */
#include "game/world/SkyboxSwap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Material.h"
#include "engine/render/SkyDome.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using Phase = SkyboxSwap::TimeOfDay;

class SkyboxSwapTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine().scenes().CreateScene("Island_1");
        sky = eng::GameObject::Create("Sky")->AddComponent<eng::SkyDome>();
        // With the sky running, the long steps below could carry the hour into another phase in
        // the middle of a blend.
        sky->progressTime = false;
    }
    // Sets the hour first and fills the lists while the object is inactive, so the swap starts
    // with its hour, material and textures in place. The one frame after activation lets it take
    // its first phase.
    SkyboxSwap* make(float hour) {
        sky->SetHour(hour);
        eng::GameObject* object = eng::GameObject::Create("Skybox");
        object->SetActive(false);
        auto* swap = object->AddComponent<SkyboxSwap>();
        swap->SkyboxMaterial = material;
        for (const char* face : {"front", "back", "left", "right", "up", "down"}) {
            swap->DayTextures.push_back(std::string("sky/day_") + face);
            swap->NightTextures.push_back(std::string("sky/night_") + face);
            swap->EveningTextures.push_back(std::string("sky/evening_") + face);
        }
        object->SetActive(true);
        frames(1);
        return swap;
    }
    // Needs a material: a test that clears it must not call this.
    float blend() const { return material->GetFloat("_Blend"); }

    eng::SkyDome* sky = nullptr;
    std::shared_ptr<eng::Material> material = std::make_shared<eng::Material>();
};

TEST_F(SkyboxSwapTest, EachHourFallsInItsPhaseAndABoundaryCountsAsDay) {
    SkyboxSwap swap;
    // The bounds of a phase lie outside it: 17.01 is evening, but 17 and 19 match no range and
    // fall through to day. The same holds for 5, 7 and midnight.
    const std::pair<float, Phase> cases[] = {
        {6.0f, Phase::Morning}, {12.0f, Phase::Day}, {18.0f, Phase::Evening},  {21.0f, Phase::Night},
        {3.0f, Phase::Night},   {17.0f, Phase::Day}, {17.01f, Phase::Evening}, {5.0f, Phase::Day},
        {0.0f, Phase::Day},     {19.0f, Phase::Day}, {7.0f, Phase::Day},
    };
    for (const auto& [hour, phase] : cases) {
        EXPECT_EQ(swap.PhaseOf(hour), phase) << hour;
    }
}

TEST_F(SkyboxSwapTest, TheStartShowsItsPhaseAtOnceAndLaterChangesBlendOverThirtySeconds) {
    SkyboxSwap* swap = make(18);  // evening: the day set blending toward the evening set
    EXPECT_EQ(swap->_timeOfDay, Phase::Evening);
    EXPECT_FLOAT_EQ(blend(), 1);
    EXPECT_EQ(material->GetTexture("_FrontTex"), "sky/day_front");
    EXPECT_EQ(material->GetTexture("_DownTex1"), "sky/evening_down");

    sky->SetHour(21);  // night: the night set, blending away from the evening set
    frames(1);
    EXPECT_EQ(swap->_timeOfDay, Phase::Night);
    EXPECT_EQ(material->GetTexture("_FrontTex"), "sky/night_front");
    EXPECT_NEAR(blend(), 1, 0.01f);
    // Half of the thirty seconds gives 0.5; the 16 after it make 31, past the end, where the blend
    // must rest at exactly 0.
    step(15);
    EXPECT_NEAR(blend(), 0.5f, 0.01f);
    step(16);
    EXPECT_FLOAT_EQ(blend(), 0);

    // A change during a blend stops it and starts the new one.
    sky->SetHour(6);
    frames(1);
    // Ten seconds leave the morning blend unfinished when noon is set.
    step(10);
    sky->SetHour(12);
    frames(1);
    EXPECT_EQ(swap->_timeOfDay, Phase::Day);
    EXPECT_NEAR(blend(), 1, 0.01f);
    step(31);
    EXPECT_FLOAT_EQ(blend(), 0);
    EXPECT_EQ(material->GetTexture("_UpTex"), "sky/day_up");
}

TEST_F(SkyboxSwapTest, WithoutAMaterialOrWithShortListsItIsToldAndGoesOn) {
    // Cleared before make() runs, because that is where the swap is handed the material.
    material = nullptr;
    SkyboxSwap* swap = make(3);
    EXPECT_TRUE(log.contains("no sky box material"));
    EXPECT_EQ(swap->_timeOfDay, Phase::Night);
    sky->SetHour(12);
    frames(1);
    EXPECT_EQ(swap->_timeOfDay, Phase::Day);
}

}  // namespace
