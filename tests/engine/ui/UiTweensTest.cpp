/*
 * Runs the UiTweens shortcuts on real widgets and checks how they move, finish and stop. The
 * fixture builds one panel carrying the rect, image and group, with the label and slider as
 * children, so destroying the panel takes every target with it. Each test starts tweens lasting
 * one second, advances time with step() and asks the Tween handles whether they are still active.
 * The handles are separate from the widgets and can be asked after the widgets are gone.
 */
#include "engine/ui/UiTweens.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiBuild.h"

namespace {

using eng::Tween;
using eng::UiTweens;

// The pointers are borrowed from the canvas's object tree and stop being usable once the panel is
// destroyed.
class UiTweensTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        eng::GameObject* canvas = uitest::canvas(engine());
        panel = uitest::imageRect(canvas, "Panel");
        rect = eng::rectOf(panel);
        image = panel->GetComponent<eng::Image>();
        image->type = eng::ImageType::Filled;
        group = panel->AddComponent<eng::CanvasGroup>();
        label = uitest::rect(panel, "Label")->AddComponent<eng::Text>();
        slider = uitest::imageRect(panel, "Slider")->AddComponent<eng::Slider>();
        // The slider tweens aim at 7.5 and 10, so the range must reach that far or the value would
        // be clamped short of its target.
        slider->setMaxValue(10);
        frames(1);
    }
    eng::GameObject* panel = nullptr;
    eng::RectTransform* rect = nullptr;
    eng::Image* image = nullptr;
    eng::CanvasGroup* group = nullptr;
    eng::Text* label = nullptr;
    eng::Slider* slider = nullptr;
};

TEST_F(UiTweensTest, EachShortcutReachesItsEndValue) {
    // Collects over the whole table, but only the slider case changes the slider, so the last
    // entry is that tween's end value.
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&heard](float v) { heard.push_back(v); });
    struct Case {
        std::string name;
        std::function<Tween()> make;
        std::function<std::vector<float>()> read;
        std::vector<float> end;
    };
    // The cases run in order on shared widgets, each starting where the last one left off: the
    // label fades to alpha 0 first, and the colour case then takes it to 0.75. An end value has to
    // differ from the value before it, or the halfway check fails.
    const Case cases[] = {
        {"anchored move",
         [&] {
             return UiTweens::AnchorMove(*rect, {120, -40}, 1);
         },
         [&] {
             return std::vector<float>{rect->anchoredPosition().x, rect->anchoredPosition().y};
         },
         {120, -40}},
        {"image fade",
         [&] { return UiTweens::Fade(*image, 0.25f, 1); },
         [&] { return std::vector<float>{image->color.a}; },
         {0.25f}},
        {"text fade",
         [&] { return UiTweens::Fade(*label, 0, 1); },
         [&] { return std::vector<float>{label->color.a}; },
         {0}},
        {"group fade",
         [&] { return UiTweens::Fade(*group, 0.5f, 1); },
         [&] { return std::vector<float>{group->alpha}; },
         {0.5f}},
        {"colour",
         [&] {
             return UiTweens::ColorTo(*label, {1, 0.5f, 0, 0.75f}, 1);
         },
         [&] {
             const eng::Color c = label->color;
             return std::vector<float>{c.r, c.g, c.b, c.a};
         },
         {1, 0.5f, 0, 0.75f}},
        {"fill amount",
         [&] { return UiTweens::FillAmount(*image, 0.3f, 1); },
         [&] { return std::vector<float>{image->fillAmount()}; },
         {0.3f}},
        {"slider value",
         [&] { return UiTweens::Value(*slider, 7.5f, 1); },
         [&] { return std::vector<float>{slider->value()}; },
         {7.5f}},
    };
    for (const Case& c : cases) {
        // Read before the tween is made, so that it is the untouched starting value.
        const std::vector<float> start = c.read();
        const Tween tween = c.make();
        step(0.5f);
        EXPECT_NE(c.read(), start) << c.name << " moves on the way";
        // The steps add up to 1.1 for a duration of 1; the surplus makes sure rounding cannot
        // leave the tween just short of its end.
        step(0.6f);
        EXPECT_FALSE(tween.IsActive()) << c.name;
        const std::vector<float> got = c.read();
        ASSERT_EQ(got.size(), c.end.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i], c.end[i], 1e-5f) << c.name << " component " << i;
        }
    }
    ASSERT_FALSE(heard.empty());
    // There are only two step() calls in the slider case, so more than two values means the
    // listener also hears the updates within a step.
    EXPECT_GT(heard.size(), 2u) << "the slider's listeners hear the steps";
    EXPECT_FLOAT_EQ(heard.back(), 7.5f);
}

TEST_F(UiTweensTest, ADestroyedWidgetKillsItsTweensWithoutBeingTouched) {
    const std::vector<Tween> tweens = {UiTweens::AnchorMove(*rect, {50, 50}, 1),
                                       UiTweens::Fade(*image, 0, 1),
                                       UiTweens::Fade(*group, 0, 1),
                                       UiTweens::ColorTo(*label, eng::Color::red(), 1),
                                       UiTweens::FillAmount(*image, 0, 1),
                                       UiTweens::Value(*slider, 10, 1)};
    // A fifth of the duration, so all six tweens are under way and none can have ended by itself
    // before the panel goes.
    step(0.2f);
    for (const Tween& t : tweens) {
        EXPECT_TRUE(t.IsActive());
    }
    eng::Destroy(panel);
    // The handles are asked only after time has moved on again, which is when a tween would try to
    // write to its lost target.
    step(0.2f);
    for (const Tween& t : tweens) {
        EXPECT_FALSE(t.IsActive());
    }
    EXPECT_EQ(eng::Tweens::activeCount(), 0);
}

TEST_F(UiTweensTest, KillByWidgetStopsOnlyThatWidgetsTweens) {
    const Tween fade = UiTweens::Fade(*image, 0, 1);
    const Tween move = UiTweens::AnchorMove(*rect, {50, 50}, 1);
    step(0.2f);
    // Returns the number of tweens stopped. The move is not counted although its rect sits on the
    // same object, because tweens are matched by the component they were given.
    EXPECT_EQ(eng::Tweens::Kill(image), 1);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_TRUE(move.IsActive()) << "the rect is a target of its own";
}

}  // namespace
