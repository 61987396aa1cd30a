/*
 * Checks two on-screen labels in a headless engine: one placed by field values, one showing the
 * frame rate. Each test creates a component on a new object, then steps frames, because the
 * expected values appear only after frames have run. The first compares the label's own record of
 * its drawing with the UI text it puts on screen; the second feeds fixed frame lengths, so the
 * rate is known in advance.
 */
#include "game/core/FPSDisplay.h"

#include <gtest/gtest.h>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using MSystem::DrawGUI::DrawOnGUI;
using MSystem::DrawGUI::FPSDisplay;
using MSystem::DrawGUI::TextAnchor;

class FPSDisplayTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine().scenes().CreateScene("Main");
    }
};

TEST_F(FPSDisplayTest, LabelGeometryIsAFractionOfTheScreenFixedAtStart) {
    // Set before the first frame, since the label takes its size then: width 1920, height and font
    // size a tenth of 1080, which is 108.
    engine().device().setScreenSize(1920, 1080);
    auto* label = eng::GameObject::Create("Overlay")->AddComponent<DrawOnGUI>();
    // As scene data would set them.
    ASSERT_TRUE(label->setField("Position", "10,20"));
    ASSERT_TRUE(label->setField("textAnchor", "MiddleCenter"));
    frames(1);
    EXPECT_EQ(label->rect, eng::Rect(10, 20, 1920, 108));
    EXPECT_EQ(label->style.fontSize, 108);
    EXPECT_EQ(label->style.alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(label->style.textColor.r, 1.0f);
    EXPECT_EQ(label->style.textColor.b, 0.5f);

    label->DrowOnGUI("hello");
    EXPECT_EQ(label->lastText, "hello");
    EXPECT_EQ(label->lastRect, label->rect);
    EXPECT_EQ(label->lastStyle.fontSize, 108);
    // The label shows on screen: its text at the rect's top-left corner (screen y grows upwards).
    ASSERT_NE(label->label(), nullptr);
    EXPECT_EQ(label->label()->text(), "hello");
    EXPECT_EQ(label->label()->fontSize, 108);
    EXPECT_EQ(label->label()->alignment, eng::TextAnchor::MiddleCenter);
    frames(1);
    const auto corners = eng::rectOf(label->label()->gameObject())->GetWorldCorners();
    EXPECT_FLOAT_EQ(corners[1].x, 10);
    EXPECT_FLOAT_EQ(corners[1].y, 1080 - 20);
    EXPECT_FLOAT_EQ(corners[2].x - corners[1].x, 1920);

    // A later change of screen size is not followed.
    engine().device().setScreenSize(800, 600);
    frames(1);
    EXPECT_EQ(label->rect.width, 1920);
}

TEST_F(FPSDisplayTest, ShowsTheSmoothedRateAndFreezesWhilePaused) {
    auto* fps = eng::GameObject::Create("Fps")->AddComponent<FPSDisplay>();
    // 90 frames of 1/30 s make 3 s, enough for the smoothed value to settle.
    engine().StepFrames(90, 1.0f / 30.0f);
    EXPECT_EQ(fps->lastText, "30");

    eng::Time::setTimeScale(0);
    // These frames run at 60 per second, so a label still updating would move off 30.
    engine().StepFrames(60, 1.0f / 60.0f);
    EXPECT_EQ(fps->lastText, "30");

    eng::Time::setTimeScale(1);
    engine().StepFrames(150, 1.0f / 60.0f);
    EXPECT_EQ(fps->lastText, "60");
}

}  // namespace
