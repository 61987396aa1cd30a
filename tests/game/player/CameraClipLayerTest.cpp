/*
 * Checks how the view-distance factors of a list of layers become cull distances on the main
 * camera, and how one list entry is read from text. The fixture builds a tagged camera and one
 * object that carries both the factor list and the view-distance component, then runs a frame, so
 * each camera test starts with the factors already applied at distance 300. The tests change the
 * view distance, a preset or the list, and read the result back from the camera's own array.
 */
#include "game/player/CameraClipLayer.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "game/core/AverageFPS.h"
#include "game/core/MyGameManager.h"
#include "tests/support/HeadlessFixture.h"

namespace {

constexpr int kResources = 11, kResourcesBig = 12, kStaticBig = 13, kBuildings = 14, kNpc = 9, kTerrain = 8;

// The view-distance object with the factors of the five preset layers and one more, and the main camera.
class CameraClipLayerTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine().scenes().CreateScene("Island");
        eng::GameObject* eye = eng::GameObject::Create("Main Camera");
        eye->setTag(eng::Camera::kMainCameraTag);
        camera = eye->AddComponent<eng::Camera>();
        eng::GameObject* o = eng::GameObject::Create("AverageFPS");
        // The object stays inactive while it is wired, so that switching it on at the end finds
        // the list, the link and the distance all in place.
        o->SetActive(false);
        clip = o->AddComponent<CameraClipLayer>();
        clip->list = {ClipLayer(kResources, "Resources", 0.75f),
                      ClipLayer(kResourcesBig, "ResourcesBig", 0.8f),
                      ClipLayer(kStaticBig, "StaticBig", 1),
                      ClipLayer(kBuildings, "Buildings", 0.5f),
                      ClipLayer(kNpc, "NPC", 1),
                      ClipLayer(kTerrain, "Terrain", 0.9f)};
        view = o->AddComponent<AverageFPS>();
        view->cameraClipLayer = eng::Ref<CameraClipLayer>(clip);
        MyGameManager::cameraDistance(300);
        o->SetActive(true);
        frames(1);
    }
    // The layer number is the index into the camera's array, so it must lie within that array.
    float cull(int layer) const { return camera->layerCullDistances[static_cast<std::size_t>(layer)]; }

    eng::Camera* camera = nullptr;
    CameraClipLayer* clip = nullptr;
    AverageFPS* view = nullptr;
};

TEST_F(CameraClipLayerTest, TheFactorsReachTheCameraWithTheViewDistanceAndNeverBelowTheMinimum) {
    EXPECT_TRUE(camera->layerCullSpherical);
    EXPECT_FLOAT_EQ(cull(kResources), 225);
    EXPECT_FLOAT_EQ(cull(kBuildings), 150);
    EXPECT_FLOAT_EQ(cull(kTerrain), 270);
    EXPECT_FLOAT_EQ(cull(0), 0) << "an unlisted layer keeps the far clip";

    // Layer 11 gets 0.75 × 150 = 112.5, above the minimum of 100 and so left alone, while 0.5 ×
    // 150 = 75 falls below it.
    view->SetCameraDistance(150);
    EXPECT_FLOAT_EQ(cull(kResources), 112.5f);
    EXPECT_FLOAT_EQ(cull(kBuildings), 100) << "75 is raised to the minimum";
}

TEST_F(CameraClipLayerTest, ThePresetsSetTheirFiveLayersAndApplyAtOnce) {
    struct Expect {
        const char* name;
        int layer;
        float underwater, normal;
    };
    // The rows must keep the order of the fixture's list, because a row's position is also used as
    // its index there. Terrain has the same factor twice, since neither preset may change it.
    const Expect table[] = {{"Resources", kResources, 0.1f, 0.75f},
                            {"ResourcesBig", kResourcesBig, 0.1f, 0.8f},
                            {"StaticBig", kStaticBig, 0.1f, 1},
                            {"Buildings", kBuildings, 0.1f, 0.5f},
                            {"NPC", kNpc, 0.2f, 1},
                            {"Terrain", kTerrain, 0.9f, 0.9f}};
    // With the minimum still at 100, a product such as 0.1 × 300 = 30 would be raised and hide the
    // factor.
    clip->minCameraDistance = 0;  // to see the factors themselves
    // No frame runs between a preset and the checks, so the preset itself has to pass the new
    // distances to the camera.
    clip->UnderwaterClipLayer();
    for (const Expect& e : table) {
        EXPECT_FLOAT_EQ(clip->list[static_cast<std::size_t>(&e - table)].distance, e.underwater) << e.name;
        EXPECT_FLOAT_EQ(cull(e.layer), e.underwater * 300) << e.name;
    }
    clip->DefaultClipLayer();
    for (const Expect& e : table) {
        EXPECT_FLOAT_EQ(cull(e.layer), e.normal * 300) << e.name;
    }
}

TEST_F(CameraClipLayerTest, APresetNameMissingFromTheListIsLeftOut) {
    clip->list.erase(clip->list.begin());  // no "Resources"
    clip->UnderwaterClipLayer();
    // The minimum is in force here: 0.1 × 300 = 30 becomes 100, whereas the old factor 0.5 would
    // have left 150.
    EXPECT_FLOAT_EQ(cull(kBuildings), 100);
    EXPECT_EQ(clip->list.size(), 5u);
}

TEST(ClipLayerText, ReadsItsMembersAndRefusesWhatIsNotOne) {
    struct Case {
        const char* text;
        bool ok;
        int id;
    };
    // A missing id is accepted and reads as -1. An id of 32, an unknown key and a distance that is
    // not a number are each refused; the id 0 in those rows is never compared.
    for (const Case c :
         {Case{"name=Resources id=11 distance=0.75", true, 11}, Case{"name=StaticBig distance=1", true, -1},
          Case{"name=NPC id=32 distance=1", false, 0}, Case{"name=NPC far=1", false, 0},
          Case{"name=NPC id=9 distance=near", false, 0}}) {
        eng::FieldInput in;
        in.value = c.text;
        ClipLayer out;
        std::string error;
        EXPECT_EQ(eng::FieldTraits<ClipLayer>::parse(in, out, {}, error), c.ok) << c.text << ": " << error;
        if (c.ok) {
            EXPECT_EQ(out.id, c.id) << c.text;
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

}  // namespace
