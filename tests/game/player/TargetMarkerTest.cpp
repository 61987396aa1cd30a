/*
 * Tests the two displays that tell the player about a target: the health bar raised by hits, and
 * the marker that points to a place in the world. Both are built by hand from bare objects, given
 * one frame to start, and then driven by events or SetTargetPosition followed by time steps. The
 * marker tests rely on geometry, with the camera at the origin while the player is moved
 * separately. The shared event hub is reset before and after each test so that listeners do not
 * carry over.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/Events.h"
#include "game/core/WorldEvents.h"
#include "game/player/TargetHP.h"
#include "game/player/TargetUI.h"
#include "game/world/SceneIsland.h"
#include "game/world/WorldEventRecords.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// Builds a child with a RectTransform already in place before T is added. Passing false to
// SetParent keeps the local values, so the child is not shifted to hold a world position.
template <class T>
T* child(eng::GameObject* parent, const char* name) {
    eng::GameObject* o = eng::GameObject::Create(name);
    o->transform()->SetParent(parent->transform(), false);
    o->AddComponent<eng::RectTransform>();
    return o->AddComponent<T>();
}

class TargetHPTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The reset comes before the bar exists, because a later one would also drop the bar's own
        // listener.
        Events::ResetForTests();
        eng::GameObject* root = eng::GameObject::Create("TargetHP");
        root->AddComponent<eng::RectTransform>();
        bar = root->AddComponent<Veldrin::Interface::Game::TargetHP>();
        bar->sliderHP = eng::Ref<eng::Slider>(child<eng::Slider>(root, "Slider"));
        bar->textName = eng::Ref<eng::Text>(child<eng::Text>(root, "Name"));
        // One frame lets the bar start and hide itself, the state the first expectation relies on.
        frames(1);
    }
    void TearDown() override {
        Events::ResetForTests();
        HeadlessTest::TearDown();
    }
    bool shown() const { return bar->gameObject()->activeSelf(); }
    float value() const { return bar->sliderHP->value(); }

    Veldrin::Interface::Game::TargetHP* bar = nullptr;
};

TEST_F(TargetHPTest, EachHitShowsTheBarForThreeSecondsAndItGlidesToTheNewValue) {
    EXPECT_FALSE(shown());
    WorldEvents::AttackObjectPanel("Oak", 8, 10);
    EXPECT_TRUE(shown());
    EXPECT_EQ(bar->textName->text(), "Oak");
    // 0.4 s is enough for the glide to end at 8 / 10 = 0.8.
    step(0.4f);
    EXPECT_NEAR(value(), 0.8f, 1e-4);

    step(1.6f);
    WorldEvents::AttackObjectPanel("Oak", 4, 10);
    // Caught in the middle of the glide, the value must lie strictly between the old 0.8 and the
    // new 0.4. A bar that jumped would fail here.
    step(0.15f);
    EXPECT_LT(value(), 0.8f);
    EXPECT_GT(value(), 0.4f);
    step(2.7f);  // 2.85 s after the second hit, 4.85 s after the first
    EXPECT_TRUE(shown());
    EXPECT_NEAR(value(), 0.4f, 1e-4);
    // Now 3.15 s after the second hit, so the three seconds have run out. They count from the
    // latest hit and not from the first.
    step(0.3f);
    EXPECT_FALSE(shown());
    // Hidden, it still listens.
    WorldEvents::AttackObjectPanel("Dodo", 30, 60);
    EXPECT_TRUE(shown());
    EXPECT_EQ(bar->textName->text(), "Dodo");
}

// A camera at the origin looking along +z over a canvas the size of its screen, and the shipped
// player character that the region root makes.
class TargetUITest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Events::ResetForTests();
        // Must follow the reset, which would otherwise remove this listener and leave found at 0.
        Events::instance().AddListener(this, &TargetUITest::OnFound);
        eng::GameObject* eye = eng::GameObject::Create("Camera");
        eye->setTag("MainCamera");
        camera = eye->AddComponent<eng::Camera>();
        island = eng::GameObject::Create("Island")->AddComponent<SceneIsland>();
        ASSERT_TRUE(island->player);

        eng::GameObject* canvas = eng::GameObject::Create("Canvas");
        eng::RectTransform* canvasRect = canvas->AddComponent<eng::RectTransform>();
        // With the canvas as large as the camera's picture in pixels, screen and canvas
        // coordinates agree.
        canvasRect->setSizeDelta({camera->pixelWidth(), camera->pixelHeight()});
        eng::GameObject* root = eng::GameObject::Create("TargetUI");
        root->transform()->SetParent(canvas->transform(), false);
        root->AddComponent<eng::RectTransform>();
        marker = root->AddComponent<TargetUI>();
        marker->mainCanvas = eng::Ref<eng::RectTransform>(canvasRect);
        eng::Image* arrow = child<eng::Image>(root, "Marker");
        // Anchoring to the lower left corner makes anchoredPosition count from there, so y near 0
        // is the bottom edge and y near height the top. The edge() checks depend on it.
        arrow->GetComponent<eng::RectTransform>()->setAnchorMin({0, 0});
        arrow->GetComponent<eng::RectTransform>()->setAnchorMax({0, 0});
        marker->marker = eng::Ref<eng::RectTransform>(arrow->GetComponent<eng::RectTransform>());
        marker->markerIcon = eng::Ref<eng::Image>(arrow);
        marker->textDist = eng::Ref<eng::Text>(child<eng::Text>(arrow->gameObject(), "Distance"));
        marker->arrowSprite = eng::Resources::Load<eng::Sprite>("ui/icons/TargetArrow");
        marker->upDownSprite = eng::Resources::Load<eng::Sprite>("ui/icons/TargetUpDown");
        marker->axeTargetTemplate = "prefab/UI/TargetMarker";
        frames(1);
    }
    void TearDown() override {
        Events::ResetForTests();
        HeadlessTest::TearDown();
    }
    void OnFound(EventTargetFind&) { ++found; }
    void playerAt(eng::Vector3 p) { island->player->transform()->setPosition(p); }
    bool shown() const { return marker->gameObject()->activeSelf(); }
    eng::Vector2 edge() const { return marker->marker->anchoredPosition(); }

    eng::Camera* camera = nullptr;
    SceneIsland* island = nullptr;
    TargetUI* marker = nullptr;
    int found = 0;
};

TEST_F(TargetUITest, AnOffScreenTargetGetsTheEdgeArrowWithItsDistanceUntilThePlayerReachesIt) {
    EXPECT_FALSE(shown());
    // The player stands 25 units from the target, which the label shows as 2.50, a tenth of the
    // distance. At x = 300 and only 10 ahead of the camera, the target is far off to the right.
    playerAt({300, 0, -15});
    marker->SetTargetPosition({300, 0, 10}, TargetUI::TargetAnimationType::Axe);
    step(0.1f);
    ASSERT_TRUE(shown());
    EXPECT_TRUE(marker->marker->gameObject()->activeSelf());
    EXPECT_EQ(marker->markerIcon->sprite, marker->arrowSprite);
    EXPECT_EQ(marker->textDist->text(), "2.50");
    EXPECT_GT(edge().x, marker->width / 2);  // on the right edge

    // Two units away counts as reached: the find event fires and the marker hides. The later half
    // second checks that the event is not raised again.
    playerAt({300, 0, 8});
    step(0.1f);
    EXPECT_EQ(found, 1);
    EXPECT_FALSE(shown());
    step(0.5f);
    EXPECT_EQ(found, 1);
}

TEST_F(TargetUITest, ATargetBehindTheCameraIsMarkedAtTheTopEdgeWhenHigherAndTheBottomWhenLower) {
    // The target is 80 units from the player, too far to be reached, and its z of -20 puts it
    // behind the camera. Only its height differs between the two halves of the test.
    playerAt({0, 0, -100});
    marker->SetTargetPosition({0, 10, -20}, TargetUI::TargetAnimationType::Leaf);
    step(0.1f);
    EXPECT_EQ(marker->markerIcon->sprite, marker->upDownSprite);
    EXPECT_NEAR(edge().y, marker->height, marker->maxSize);

    marker->SetTargetPosition({0, -10, -20}, TargetUI::TargetAnimationType::Leaf);
    step(0.1f);
    EXPECT_NEAR(edge().y, 0, marker->maxSize);
}

TEST_F(TargetUITest, TheMarkerShrinksWithDistanceBetweenItsBounds) {
    playerAt({0, 0, -100});
    // The size falls by a quarter per unit of distance from the camera, from 5 down to a floor of
    // 2.5: at 4 it is 5 - 1 = 4, at 10 it is 2.5, and at 30 it stays there. The player waits at z
    // = -100 so that no target is reached.
    const struct {
        float distance;
        float size;
    } cases[] = {{0, 5}, {4, 4}, {10, 2.5f}, {30, 2.5f}};
    for (const auto& c : cases) {
        marker->SetTargetPosition({0, 0, c.distance}, TargetUI::TargetAnimationType::Spear);
        step(0.05f);
        EXPECT_FLOAT_EQ(marker->marker->sizeDelta().x, c.size) << c.distance;
    }
    // On screen the in-world marker stands half a unit in front of the target, towards the player.
    ASSERT_TRUE(marker->_axeTarget);
    EXPECT_TRUE(marker->_axeTarget->activeSelf());
    // The last case left the target at z = 30, and the player is on the negative side, so half a
    // unit towards the player gives 29.5.
    EXPECT_NEAR(marker->_axeTarget->transform()->position().z, 29.5f, 1e-3);
}

}  // namespace
