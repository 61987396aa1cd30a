/*
 * Builds previews of pets for the shop and checks what Create, Show and Hide leave behind in the
 * scene. Create takes a shop entry, a creature template and a place number, hangs a model and a
 * camera under the window's npcParent and gives the camera a texture to film into. Show hands that
 * texture to a RawImage and wakes both objects, and Hide puts both to sleep. A second fixture runs
 * the same steps on a content folder of its own that holds a model but no camera.
 */
#include "game/animals/PetUIModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "game/economy/ShopTemplate.h"
#include "tests/game/animals/PetPreviewFixture.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using Veldrin::Interface::Game::Pet::PetUIModel;

// The name is the one field these tests set, because Create builds the object names from it:
// "pet_0" gives "pet_0Model" and "pet_0Camera".
std::shared_ptr<ShopTemplate> entry(const std::string& name) {
    auto e = std::make_shared<ShopTemplate>();
    e->name = name;
    return e;
}

eng::Vector3 local(const eng::GameObject* o) {
    return o->transform()->localPosition();
}

class PetUIModelTest : public test::HeadlessTest {};

TEST_F(PetUIModelTest, PreviewsStandInARowFromTheFirstPlaceEachFilmedByItsOwnCamera) {
    pettest::PetWindowParts window;
    auto model = eng::Resources::Load<eng::Template>("prefab/NPC_UI/Dodo");
    ASSERT_TRUE(model);
    std::vector<PetUIModel> previews(4);
    for (int i = 0; i < 4; ++i) {
        // Places count from 1 while the index counts from 0. Each place is 10 units deep, so index
        // 0 stands at z 10 and index 3 at z 40.
        previews[static_cast<std::size_t>(i)].Create(entry("pet_" + std::to_string(i)), *model, i + 1);
    }
    for (int i = 0; i < 4; ++i) {
        const PetUIModel& p = previews[static_cast<std::size_t>(i)];
        SCOPED_TRACE(i);
        ASSERT_TRUE(p.Model);
        ASSERT_TRUE(p.PetCamera);
        EXPECT_EQ(p.Model->name(), "pet_" + std::to_string(i) + "Model");
        EXPECT_EQ(p.PetCamera->gameObject()->name(), "pet_" + std::to_string(i) + "Camera");
        EXPECT_EQ(p.Model->transform()->parent(), window.npcParent);
        EXPECT_EQ(p.PetCamera->transform()->parent(), window.npcParent);
        EXPECT_EQ(local(p.Model.get()), (eng::Vector3{0, 0, 10.0f * static_cast<float>(i + 1)}));
        ASSERT_TRUE(p.Texture);
        EXPECT_EQ(p.Texture->width(), 256);
        EXPECT_EQ(p.Texture->height(), 256);
        EXPECT_EQ(p.Texture->depth(), 16);
        EXPECT_EQ(p.PetCamera->targetTexture, p.Texture) << "each preview films into its own texture";
    }
    EXPECT_NE(previews[0].Texture, previews[1].Texture);
    const PetUIModel& first = previews[0];
    const PetUIModel& fourth = previews[3];
    EXPECT_FLOAT_EQ(local(fourth.Model.get()).z - local(first.Model.get()).z, 30);
    // Place 4 puts the model at z 40, and the camera 3 units nearer the origin gives 37.
    EXPECT_EQ(local(fourth.PetCamera->gameObject()), (eng::Vector3{0.2f, 1, 37}));
    EXPECT_FLOAT_EQ(local(fourth.Model.get()).z - local(fourth.PetCamera->gameObject()).z, 3)
        << "its camera 3 units in front of it";

    // The flyer's camera stands higher; no preview lands on the window's own model at the origin.
    PetUIModel flyer, misplaced;
    // Place 5 means z 50 for the model and 47 for the camera, the usual 3 units. The template is
    // still the Dodo's, so the height of 1.8 instead of 1 cannot come from the model that was
    // loaded.
    flyer.Create(entry("dino_pteranodon"), *model, 5);
    EXPECT_EQ(local(flyer.PetCamera->gameObject()), (eng::Vector3{0.2f, 1.8f, 47}));
    // Place 0 would work out to z 0, so it is raised to the first place, z 10.
    misplaced.Create(entry("dino_raptor"), *model, 0);
    EXPECT_EQ(local(misplaced.Model.get()), (eng::Vector3{0, 0, 10}));
}

TEST_F(PetUIModelTest, ShowPutsTheTextureInTheImageAndWakesCameraAndModelHideSendsThemToSleep) {
    pettest::PetWindowParts window;
    auto model = eng::Resources::Load<eng::Template>("prefab/NPC_UI/Raptor");
    ASSERT_TRUE(model);
    PetUIModel preview;
    preview.Create(entry("dino_raptor"), *model, 1);
    auto* image = eng::GameObject::Create("Slot")->AddComponent<eng::RawImage>();
    // Hidden first, so that the active flags checked after Show are known to have been set by Show
    // and not left over from Create.
    preview.Hide();
    EXPECT_FALSE(preview.Model->activeSelf());
    EXPECT_FALSE(preview.PetCamera->gameObject()->activeSelf());
    preview.Show(*image);
    EXPECT_EQ(image->renderTexture(), preview.Texture);
    EXPECT_TRUE(preview.Model->activeSelf());
    EXPECT_TRUE(preview.PetCamera->gameObject()->activeSelf());
    // The woken camera needs a frame to draw in; the revision is read after it.
    frames(1);
    EXPECT_GT(preview.Texture->revision(), 0u) << "the camera drew into the texture";
}

// Content without the camera template.
class PetUIModelWithoutCamera : public test::HeadlessTest {
protected:
    // The file is written before the base SetUp runs, so the content folder is already filled when
    // the fixture starts on it.
    void SetUp() override {
        content.write(
            "prefab/NPC_UI/Box.xml",
            "<template><object name=\"Box\"><component type=\"MeshFilter\"><field name=\"primitive\" "
            "value=\"Box\"/></component><component type=\"MeshRenderer\"/></object></template>");
        HeadlessTest::SetUp();
    }
    std::optional<std::filesystem::path> contentDir() const override { return content.path(); }
    test::TempDir content;
};

TEST_F(PetUIModelWithoutCamera, APreviewHasItsModelAndNoCameraAndShowAndHideActOnTheModel) {
    pettest::PetWindowParts window;
    auto model = eng::Resources::Load<eng::Template>("prefab/NPC_UI/Box");
    ASSERT_TRUE(model);
    PetUIModel preview;
    preview.Create(entry("dino_box"), *model, 2);
    ASSERT_TRUE(preview.Model);
    EXPECT_FALSE(preview.PetCamera);
    EXPECT_EQ(local(preview.Model.get()), (eng::Vector3{0, 0, 20}));
    // Counting the children also catches an empty camera object left under the parent, which the
    // null PetCamera alone would not show.
    EXPECT_EQ(window.npcParent->childCount(), 1) << "nothing but the model";
    auto* image = eng::GameObject::Create("Slot")->AddComponent<eng::RawImage>();
    preview.Hide();
    EXPECT_FALSE(preview.Model->activeSelf());
    preview.Show(*image);
    EXPECT_TRUE(preview.Model->activeSelf());
    EXPECT_EQ(image->renderTexture(), preview.Texture);
}

}  // namespace
