// What a player sees when a game starts on the shipped island: the camera framing the avatar, the
// new game's opening camera move, the look drag's speed, and the tabs and buttons of windows the
// game does not have yet kept out of sight.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MyGameManager.h"
#include "game/core/PanelController.h"
#include "game/core/QualityManager.h"
#include "game/core/SceneController.h"
#include "game/core/SceneLoadManager.h"
#include "game/persistence/SaveController.h"
#include "game/player/MyPlayer.h"
#include "game/player/PanelOnPointerEvent.h"
#include "game/player/ThirdPersonCameraController.h"
#include "game/world/SceneIsland.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using eng::Vector3;

struct StartCase {
    const char* name;
    bool pixel;
    const char* region;
};

class GameStartView : public test::HeadlessTest, public ::testing::WithParamInterface<StartCase> {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        QualityManager::isLow = GetParam().pixel;
        SaveController::ResetCache();
    }
    void TearDown() override {
        QualityManager::isLow = false;
        SaveController::ResetCache();
        HeadlessTest::TearDown();
    }

    // Loads the region as the transition scene does after the menu and steps until the game has
    // started (the HUD controls up, the menu state left).
    void start(bool newGame, int width = 1280, int height = 720) {
        engine().device().setScreenSize(width, height);
        SceneLoadManager::IsNewGame = newGame;
        ASSERT_TRUE(loadScene(std::string(GetParam().region) + QualityManager::prefixScene()));
        for (int i = 0; i < 120 && !started(); ++i) {
            frames(1);
        }
        ASSERT_TRUE(started()) << "the game did not start";
        ASSERT_NE(SceneIsland::instance, nullptr);
        rig = SceneIsland::instance->cameraController.get();
        ASSERT_NE(rig, nullptr);
        ASSERT_NE(rig->m_cam.get(), nullptr);
    }
    static bool started() {
        const SceneController* hud = SceneController::instance;
        return hud && hud->panelController && hud->panelController->gameObject()->activeSelf() &&
               !MyPlayer::instance().inMenu() && SceneIsland::instance && SceneIsland::instance->player;
    }
    Vector3 cameraPlace() const { return rig->m_cam->localPosition(); }
    Vector3 restingPlace() const { return rig->settings.cameraEndPos; }

    // The avatar's feet, the top of its head and a point on the ground 15 m ahead of it, on the screen.
    void expectAvatarFramed(const std::string& when) const {
        const eng::Camera* camera = eng::Camera::main();
        ASSERT_NE(camera, nullptr) << when;
        const eng::Transform* avatar = SceneIsland::instance->player->transform();
        const Vector3 feet = camera->WorldToScreenPoint(avatar->position());
        const Vector3 head = camera->WorldToScreenPoint(avatar->position() + Vector3(0, kAvatarHeight, 0));
        const Vector3 ahead = camera->WorldToScreenPoint(avatar->position() + avatar->forward() * 15.0f);
        const float w = camera->pixelWidth();
        const float h = camera->pixelHeight();
        for (const Vector3& p : {feet, head}) {
            EXPECT_GT(p.z, 0) << when << ": behind the camera";
            EXPECT_GT(p.x, 0) << when;
            EXPECT_LT(p.x, w) << when;
        }
        // Above the quick bar's height from the bottom and clear of the top edge.
        EXPECT_GT(feet.y, 0.12f * h) << when << ": the feet are below the view";
        EXPECT_LT(head.y, 0.9f * h) << when << ": the head is cut off at the top";
        EXPECT_GT(head.y, feet.y) << when;
        // What lies ahead shows above the avatar's shoulder.
        EXPECT_GT(ahead.z, 0) << when;
        EXPECT_GT(ahead.y, head.y) << when << ": the way ahead is hidden behind the avatar";
        EXPECT_LT(ahead.y, h) << when;
    }

    static constexpr float kAvatarHeight = 1.8f;
    ThirdPersonCameraController* rig = nullptr;
};

TEST_P(GameStartView, ANewGameFliesTheCameraInOnceAndThenFramesTheAvatar) {
    start(true);
    // The move has begun: the camera is still far behind and above its place.
    EXPECT_GT((cameraPlace() - restingPlace()).magnitude(), 3.0f) << "no opening move";
    step(rig->settings.time + 0.2f);
    EXPECT_LT((cameraPlace() - restingPlace()).magnitude(), 0.01f);
    expectAvatarFramed("after a new game");
    // It played once: it stays where it ended.
    step(3);
    EXPECT_LT((cameraPlace() - restingPlace()).magnitude(), 0.01f);
}

TEST_P(GameStartView, AContinueStartsWithTheCameraInPlaceAndTheAvatarFramed) {
    start(true);
    step(3);
    restartEngine();
    QualityManager::isLow = GetParam().pixel;
    SaveController::ResetCache();
    start(false);
    EXPECT_LT((cameraPlace() - restingPlace()).magnitude(), 0.01f) << "an opening move at a continue";
    expectAvatarFramed("at a continue");
    step(1);
    EXPECT_LT((cameraPlace() - restingPlace()).magnitude(), 0.01f);
}

// Half the window's width of drag at the default sensitivity turns at least a quarter turn, and the
// same drag upwards tilts the view by no more than the pitch range allows in one go.
TEST_P(GameStartView, HalfTheWindowsWidthOfDragTurnsAtLeastAQuarterTurn) {
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{1024, 768}}) {
        start(true, w, h);
        const PanelOnPointerEvent* surface = SceneController::instance->panelOnPointerEvent.get();
        ASSERT_NE(surface, nullptr);
        const eng::RectTransform* canvas = surface->toucheInputDeltaMy.mainCanvas.get();
        ASSERT_NE(canvas, nullptr);
        const float perPixel = static_cast<float>(MyGameManager::cameraSesitivity()) / canvas->rect().width *
                               rig->rotationSensitivity;
        const float halfWidth = static_cast<float>(w) / 2;
        EXPECT_GE(halfWidth * perPixel, 90.0f) << w << "x" << h;
        // Vertical motion is scaled by the screen's aspect: half the height tilts well within the range.
        const float tilt =
            static_cast<float>(h) / 2 * perPixel * static_cast<float>(h) / static_cast<float>(w);
        EXPECT_LT(tilt, rig->yMaxLimit - rig->yMinLimit) << w << "x" << h;
        EXPECT_GT(tilt, 15.0f) << w << "x" << h;
        restartEngine();
        QualityManager::isLow = GetParam().pixel;
    }
}

// An object by its path from a scene root, found whether or not it is active.
const eng::GameObject* findAny(const std::string& path) {
    const std::size_t slash = path.find('/');
    const eng::GameObject* root = eng::GameObject::Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) {
        return root;
    }
    const eng::Transform* found = root->transform()->Find(path.substr(slash + 1));
    return found ? found->gameObject() : nullptr;
}

// Their windows come with later work: until then a player does not meet a tab or a button that
// opens an empty page, and starting a game does not bring them back.
TEST_P(GameStartView, TabsAndButtonsOfWindowsStillToComeStayHidden) {
    start(true);
    step(3);
    const char* const hidden[] = {
        "HUD/HudStatus/PanelSliderMenu/Buttons/BtnPet",
        "HUD/HudStatus/OfferPanel/SpecialOffer",
        "HUD/HudStatus/OfferPanel/DinoOffer",
        "HUD/HudStatus/OfferPanel/GoldenItemsOffer",
    };
    for (const char* path : hidden) {
        const eng::GameObject* object = findAny(path);
        ASSERT_NE(object, nullptr) << path;
        EXPECT_FALSE(object->activeSelf()) << path;
    }
    // The tabs and buttons of what the game has stay.
    const char* const shown[] = {
        "OptionMenu/PanelOption/TogglesMenu/TabPlayer",      "OptionMenu/PanelOption/TogglesMenu/TabBag",
        "OptionMenu/PanelOption/TogglesMenu/TabPet",         "OptionMenu/PanelOption/TogglesMenu/TabCraft",
        "OptionMenu/PanelOption/TogglesMenu/TabMap",         "OptionMenu/PanelOption/TogglesMenu/TabSettings",
        "HUD/HudStatus/PanelSliderMenu/Buttons/BtnCraft",    "HUD/HudStatus/PanelSliderMenu/Buttons/BtnBag",
        "HUD/HudStatus/PanelSliderMenu/Buttons/BtnSettings", "HUD/HudStatus/PanelSliderMenu/Buttons/BtnMap",
        "OptionMenu/PanelOption/TogglesMenu/TabShop",        "HUD/HudStatus/PanelSliderMenu/Buttons/BtnShop",
        "OptionMenu/PanelOption/TogglesMenu/TabOffers",      "OptionMenu/PanelOption/TogglesMenu/TabRoulette",
        "OptionMenu/PanelOption/TogglesMenu/TabNews",
    };
    for (const char* path : shown) {
        const eng::GameObject* object = findAny(path);
        ASSERT_NE(object, nullptr) << path;
        EXPECT_TRUE(object->activeSelf()) << path;
    }
}

INSTANTIATE_TEST_SUITE_P(Regions, GameStartView,
                         ::testing::Values(StartCase{"Island", false, "Island_1"},
                                           StartCase{"PixelIsland", true, "Island_1"},
                                           StartCase{"Cave", false, "Cave_Island_1_Tree"}),
                         [](const ::testing::TestParamInfo<StartCase>& info) { return info.param.name; });

}  // namespace
