// The shipped pictures and display models of the pet window and the shop, for every species.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "game/animals/AnimalController.h"
#include "game/animals/AnimalObject.h"
#include "game/animals/AnimalsAutoTarget.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/core/MyLoad.h"
#include "game/core/ParseObjects.h"
#include "tests/support/HeadlessFixture.h"

namespace {

class PetPreviewContent : public test::HeadlessTest {};

TEST_F(PetPreviewContent, EverySpeciesHasItsDisplayModelIconAndColourPictures) {
    const auto npcs = ParseObjects::instance().npcs();
    ASSERT_TRUE(npcs);
    // An empty list would let the loop below pass without having looked at a single species.
    ASSERT_FALSE(npcs->NPCs.empty());
    for (const auto& species : npcs->NPCs) {
        // Adds the species to each failure message inside the loop, as the checks themselves do
        // not say which one they ran on.
        SCOPED_TRACE(species->name);
        auto model = eng::Resources::Load<eng::Template>("prefab/NPC_UI/" + species->name);
        // A missing model ends the test here, because everything below needs a copy of it. The
        // later expectations only record a failure and go on, so one run can report several faulty
        // pictures.
        ASSERT_TRUE(model);
        eng::GameObject* copy = eng::Instantiate(*model);
        ASSERT_TRUE(copy);
        EXPECT_FALSE(copy->GetComponentsInChildren<eng::MeshRenderer>(true).empty()) << "something to see";
        // A display copy: nothing that thinks, walks, collides or is targeted.
        EXPECT_FALSE(copy->GetComponentInChildren<AnimalController>(true));
        EXPECT_FALSE(copy->GetComponentInChildren<AnimalObject>(true));
        EXPECT_FALSE(copy->GetComponentInChildren<AnimalsAutoTarget>(true));
        EXPECT_FALSE(copy->GetComponentInChildren<eng::NavMeshAgent>(true));
        EXPECT_FALSE(copy->GetComponentInChildren<eng::Collider>(true));
        EXPECT_NE(copy->tag(), "Animals");

        EXPECT_TRUE(species->GetIcon());
        // Each colour on offer needs both a picture for its row and a skin for the model; a
        // species that offers none passes.
        for (const NPCTemplateTameColor& offer : species->tame.colors) {
            SCOPED_TRACE(eng::enumName(offer.color));
            EXPECT_TRUE(species->GetColorSprite(offer.color));
            EXPECT_TRUE(species->GetColorSkin(offer.color));
        }
    }
    // The currency pictures do not depend on a species, so they are checked once, after the loop.
    for (const char* name : {"GOLD", "SAPPHIRE", "coin_little", "SAPPHIRE_little"}) {
        EXPECT_TRUE(MyLoad::GetIcon(name, false)) << name;
    }
}

TEST_F(PetPreviewContent, ThePreviewCameraDrawsIntoATextureNeverOntoTheScreen) {
    auto camera = eng::Resources::Load<eng::Template>("prefab/NPC_UI/CameraUI");
    ASSERT_TRUE(camera);
    eng::GameObject* copy = eng::Instantiate(*camera);
    auto* c = copy->GetComponent<eng::Camera>();
    ASSERT_TRUE(c);
    // Without a target texture the camera would draw to the screen, and the size below would have
    // nothing to be read from.
    ASSERT_TRUE(c->targetTexture);
    EXPECT_EQ(c->targetTexture->width(), 256);
    EXPECT_LT(c->farClipPlane, 10) << "short of the next preview in the row";
    // A second copy of the same template is made just for this comparison. With a shared texture,
    // previews shown side by side would overwrite one another's picture.
    EXPECT_NE(c->targetTexture, eng::Instantiate(*camera)->GetComponent<eng::Camera>()->targetTexture)
        << "every copy has a texture of its own";
}

}  // namespace
