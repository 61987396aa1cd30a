#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Shapes.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/MApplication.h"
#include "game/world/BuildBlock.h"
#include "game/world/BuildScript.h"
#include "game/world/PullObjects.h"
#include "game/world/SpawnBuildingController.h"
#include "tests/game/player/PlayerFixture.h"

namespace test {

// `count` more models of the item in the pool: plain building pieces, a flat 2 x 0.2 x 2 box tagged
// "House", named after the item.
inline void parkPieces(const std::string& item, int count = 1) {
    for (int i = 0; i < count; ++i) {
        eng::GameObject* o = eng::GameObject::Create(item);
        o->SetActive(false);
        o->setTag("House");
        eng::BoxCollider* c = o->AddComponent<eng::BoxCollider>();
        c->size = {2, 0.2f, 2};
        c->center = {0, 0.1f, 0};
        o->AddComponent<Veldrin::Building::BuildBlock>();
        PullObjects::Return(o, false);
    }
}

// Flat ground tagged "Map" at y 0, a camera 3 m above the origin looking at (0, 0, 4), the object
// pool, build mode with its three buttons and the building spawner with its "Buildings" parent. Piece
// models are parked in the pool under an item name, so build mode and the spawner get them from it as
// they would the shipped models.
class BuildingSceneTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        eng::GameObject::Create("Pool")->AddComponent<PullObjects>();
        eng::GameObject* ground = eng::GameObject::Create("Ground");
        ground->SetActive(false);
        ground->setTag("Map");
        ground->transform()->setPosition({0, -0.5f, 0});
        ground->AddComponent<eng::BoxCollider>()->size = {60, 1, 60};
        ground->SetActive(true);

        eng::GameObject* eye = eng::GameObject::Create("Camera");
        eye->setTag("MainCamera");
        eye->transform()->setPosition({0, 3, 0});
        camera = eye->AddComponent<eng::Camera>();
        aim({0, 0, 4});
        MApplication::instance()->UpdateScreenCenter(static_cast<int>(camera->pixelWidth()),
                                                     static_cast<int>(camera->pixelHeight()));

        eng::GameObject* hud = eng::GameObject::Create("Build");
        hud->SetActive(false);
        build = hud->AddComponent<BuildScript>();
        build->btnAccept = button(hud, "BtnAccept");
        build->btnRotate = button(hud, "BtnRotate");
        build->btnDelete = button(hud, "BtnDelete");
        hud->SetActive(true);

        buildings = eng::GameObject::Create("Buildings");
        buildings->SetActive(false);
        spawner = buildings->AddComponent<SpawnBuildingController>();
        spawner->parent = eng::Ref<eng::GameObject>(buildings);
        buildings->SetActive(true);
        frames(1);
    }

    static eng::Ref<eng::Button> button(eng::GameObject* parent, const char* name) {
        eng::GameObject* o = eng::GameObject::Create(name);
        o->transform()->SetParent(parent->transform(), false);
        o->AddComponent<eng::RectTransform>();
        return eng::Ref<eng::Button>(o->AddComponent<eng::Button>());
    }

    static void park(const std::string& item, int count = 1) { parkPieces(item, count); }

    // Turns the camera so that the screen centre looks at the point.
    void aim(eng::Vector3 point) { camera->transform()->LookAt(point); }
    eng::Vector3 centre() const { return {camera->pixelWidth() / 2, camera->pixelHeight() / 2, 0}; }

    static int inBag(const std::string& item) { return player().items.GetItemsCountWithName(item); }
    static int standing() { return static_cast<int>(SpawnBuildingController::instance()->buildings.size()); }
    Veldrin::Building::BuildBlock* piece(int id) const {
        for (const auto& p : spawner->buildings) {
            if (p && p->uniqueId == id) {
                return p.get();
            }
        }
        return nullptr;
    }

    eng::Camera* camera = nullptr;
    BuildScript* build = nullptr;
    SpawnBuildingController* spawner = nullptr;
    eng::GameObject* buildings = nullptr;
};

}  // namespace test
