// Every species shows whole in its previews, however it is spun, and big enough to be known: in the
// pet window (its camera and model as a player opens them) and in the shop's row of previews.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PanelPet.h"
#include "game/animals/PanelPetTame.h"
#include "game/animals/PetUIModel.h"
#include "game/core/OptionTabs.h"
#include "game/core/PanelOption.h"
#include "game/core/ParseObjects.h"
#include "game/core/SceneOption.h"
#include "game/economy/ShopTemplate.h"
#include "tests/support/NewGameFixture.h"

namespace {

using Veldrin::Interface::Game::Pet::PanelPetTame;
using Veldrin::Interface::Game::Pet::PetUIModel;

// Where the model's drawn vertices fall in the camera's picture, in fractions of it.
struct Extent {
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float bottom = std::numeric_limits<float>::max();
    float top = std::numeric_limits<float>::lowest();
    bool behind = false;
};

Extent extentOf(const eng::GameObject& model, const eng::Camera& camera) {
    Extent e;
    const float w = camera.pixelWidth();
    const float h = camera.pixelHeight();
    for (const eng::MeshRenderer* renderer : model.GetComponentsInChildren<eng::MeshRenderer>(false)) {
        const auto* filter = renderer->gameObject()->GetComponent<eng::MeshFilter>();
        const auto mesh = filter ? filter->mesh() : nullptr;
        if (!renderer->enabled() || !mesh) {
            continue;
        }
        for (const eng::Vector3& v : mesh->positions) {
            const eng::Vector3 p = camera.WorldToScreenPoint(renderer->transform()->TransformPoint(v));
            e.behind = e.behind || p.z < camera.nearClipPlane || p.z > camera.farClipPlane;
            e.left = std::min(e.left, p.x / w);
            e.right = std::max(e.right, p.x / w);
            e.bottom = std::min(e.bottom, p.y / h);
            e.top = std::max(e.top, p.y / h);
        }
    }
    return e;
}

// Whole inside the picture at every turn a drag can give it, and at its widest across or tall at
// least `least` of the picture.
void expectFits(eng::GameObject& model, const eng::Camera& camera, float least) {
    float widest = 0;
    for (int yaw = 0; yaw < 360; yaw += 15) {
        SCOPED_TRACE("yaw " + std::to_string(yaw));
        model.transform()->setLocalRotation(eng::Quaternion::euler(0, static_cast<float>(yaw), 0));
        const Extent e = extentOf(model, camera);
        ASSERT_LT(e.left, e.right) << "something is drawn";
        EXPECT_FALSE(e.behind) << "within the clip planes";
        EXPECT_GE(e.left, 0.02f);
        EXPECT_LE(e.right, 0.98f);
        EXPECT_GE(e.bottom, 0.02f);
        EXPECT_LE(e.top, 0.98f);
        widest = std::max({widest, e.right - e.left, e.top - e.bottom});
    }
    EXPECT_GE(widest, least) << "big enough to be known";
}

class PetPreviewFit : public test::NewGameTest {};

TEST_F(PetPreviewFit, EverySpeciesShowsWholeAndBigInThePetWindowAndInTheShop) {
    startNewGame();
    ASSERT_FALSE(HasFatalFailure());
    SceneOption::instance->panelOption->ShowGroup(OptionTabs::Pet);
    frames(1);
    ASSERT_TRUE(SceneOption::instance->panelPet);
    PanelPetTame* window = SceneOption::instance->panelPet->panelPetTame.get();
    ASSERT_TRUE(window && window->PetUiCamera && window->PetUiCamera->targetTexture);

    int offset = 1;
    for (const auto& species : ParseObjects::instance().npcs()->NPCs) {
        SCOPED_TRACE(species->name);
        if (species->name != "WhistleCrab") {  // no row of its own
            window->Set(species);
            ASSERT_TRUE(window->CurrentNpc);
            SCOPED_TRACE("the pet window");
            expectFits(*window->CurrentNpc, *window->PetUiCamera, 0.5f);
        }
        auto model = eng::Resources::Load<eng::Template>("prefab/NPC_UI/" + species->name);
        ASSERT_TRUE(model);
        auto entry = std::make_shared<ShopTemplate>();
        // The flyer's shop camera stands higher.
        entry->name = species->name == "Pterodactyl" ? "dino_pteranodon" : "dino_" + species->name;
        PetUIModel preview;
        preview.Create(entry, *model, offset++);
        ASSERT_TRUE(preview.Model && preview.PetCamera);
        SCOPED_TRACE("the shop");
        // Its wider view makes every model a little smaller there.
        expectFits(*preview.Model, *preview.PetCamera, 0.4f);
    }
}

}  // namespace
