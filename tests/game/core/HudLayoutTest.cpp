// The shipped HUD at the screen sizes a player is likely to have: no two controls shown at the same
// time cover each other, and each lies inside the screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// Test parameter: a screen size in pixels, which also gives the test its name.
struct Screen {
    int width;
    int height;
};

// Shown whatever the player is doing: the status bars and the quick food, the top row with the
// offers, the side menu, Home and the quick bar.
const std::vector<std::string> kAlways = {
    "HudStatus/PanelStatus/HPBar",
    "HudStatus/PanelStatus/FoodBar",
    "HudStatus/PanelFood",
    "HudStatus/BtnGift",
    "HudStatus/OfferPanel",
    "HudStatus/BtnInventory",
    "HudStatus/BtnBuild",
    "HudStatus/PanelSliderMenu/BtnToggle",
    "HudStatus/PanelSliderMenu/Buttons/BtnCraft",
    "HudStatus/PanelSliderMenu/Buttons/BtnBag",
    "HudStatus/PanelSliderMenu/Buttons/BtnSettings",
    "HudStatus/PanelSliderMenu/Buttons/BtnMap",
    "PanelController/ButtonsArea/BtnTeleport",
    "PanelInventoryFast",
};

// The controls one mode of play adds to kAlways. A path must not stand in both lists, or the
// control would be compared with itself and reported as an overlap.
struct ControlSet {
    const char* name;
    std::vector<std::string> controls;  // shown together with kAlways
};

// Controls are compared only within one set, so two that never share a mode may occupy the same
// place, such as BtnJump and BtnSwimUp. A control shown in several modes, such as BtnView, has to
// be listed in each of them.
const ControlSet kSets[] = {
    {"ground",
     {"PanelController/ButtonsArea/BtnJump", "PanelController/ButtonsArea/BtnDiveRoll",
      "PanelController/ButtonsArea/BtnRun", "PanelController/ButtonsArea/BtnAttack",
      "PanelController/ButtonsArea/BtnView", "PanelInteraction/BtnAction", "PanelController/Aim",
      "DinoButtons/BtnSaddle", "DinoButtons/BtnSwichPetType", "DinoButtons/BtnNursePet"}},
    {"swim",
     {"PanelController/ButtonsArea/BtnSwimUp", "PanelController/ButtonsArea/BtnSwimDown",
      "PanelController/ButtonsArea/BtnRun", "PanelController/ButtonsArea/BtnAttack",
      "PanelController/ButtonsArea/BtnView", "PanelInteraction/BtnAction", "PanelUnderwater/OxygenBar",
      "DinoButtons/BtnSaddle", "DinoButtons/BtnSwichPetType", "DinoButtons/BtnNursePet"}},
    {"ride",
     {"PanelInteractionRide/BtnAction", "PanelInteractionRide/BtnMoveUp", "PanelInteractionRide/BtnMoveDown",
      "PanelInteractionRide/BtnUnSaddle", "PanelController/ButtonsArea/BtnView", "PanelController/Aim"}},
    {"build",
     {"PanelController/ButtonsArea/BtnAccept", "PanelController/ButtonsArea/BtnDelete",
      "PanelController/ButtonsArea/BtnRotate", "PanelController/ButtonsArea/BtnOffBuild",
      "PanelInteraction/BtnAction", "PanelBuilding", "PanelController/Aim"}},
};

// Corners for failure messages, lower values first. The casts drop fractions, so an overlap of
// less than a pixel can print as edges that merely touch.
std::string describe(const eng::Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.xMin())) + "," +
           std::to_string(static_cast<int>(r.yMin())) + ")-(" + std::to_string(static_cast<int>(r.xMax())) +
           "," + std::to_string(static_cast<int>(r.yMax())) + ")";
}

class HudLayout : public test::HeadlessTest, public ::testing::WithParamInterface<Screen> {};

// Loads the HUD once per screen size, then collects the rectangles for each mode and compares them
// pair by pair. Active states are not consulted; the lists alone decide what counts as shown
// together.
TEST_P(HudLayout, NoTwoControlsShownTogetherOverlapAndAllAreOnTheScreen) {
    const Screen screen = GetParam();
    // The size is set ahead of the load and a frame is run after it, so the rectangles read below
    // belong to this screen.
    engine().device().setScreenSize(screen.width, screen.height);
    ASSERT_TRUE(loadScene("UI_Controller"));
    frames(1);
    const eng::GameObject* hud = eng::GameObject::Find("HUD");
    ASSERT_NE(hud, nullptr);
    const eng::Rect whole(0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height));

    for (const ControlSet& set : kSets) {
        // A fresh copy for each mode, so the controls of one do not carry over into the next.
        std::vector<std::string> shown = kAlways;
        shown.insert(shown.end(), set.controls.begin(), set.controls.end());
        std::vector<eng::Rect> rects;
        for (const std::string& path : shown) {
            // Controls of other modes are hidden now: found whether active or not.
            const eng::Transform* object = hud->transform()->Find(path);
            ASSERT_NE(object, nullptr) << path;
            const auto* rect = object->gameObject()->GetComponent<eng::RectTransform>();
            ASSERT_NE(rect, nullptr) << path;
            // rects runs parallel to shown: the same index means the same control. The assertions
            // above leave the test on a missing object, so the two cannot get out of step.
            rects.push_back(rect->worldRect());
            const eng::Rect& r = rects.back();
            // Edges are inclusive: a control flush with the screen border passes. A failure does
            // not stop the loop, so one run lists all the offenders.
            EXPECT_TRUE(r.xMin() >= whole.xMin() && r.yMin() >= whole.yMin() && r.xMax() <= whole.xMax() &&
                        r.yMax() <= whole.yMax())
                << set.name << ": " << path << " " << describe(r) << " leaves the screen";
        }
        // Starting j after i takes each pair once and no control with itself. For "ground" that is
        // 14 + 10 = 24 controls and 276 pairs.
        for (std::size_t i = 0; i < shown.size(); ++i) {
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                EXPECT_FALSE(rects[i].overlaps(rects[j]))
                    << set.name << ": " << shown[i] << " " << describe(rects[i]) << " overlaps " << shown[j]
                    << " " << describe(rects[j]);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayout,
                         ::testing::Values(Screen{1280, 720}, Screen{1920, 1080}, Screen{1024, 768}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             // Gives names such as 1280x720. GoogleTest accepts only letters,
                             // digits and underscores here and needs the names to be unique, so a
                             // size may be listed only once.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
