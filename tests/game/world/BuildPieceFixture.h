#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/Events.h"
#include "game/world/BuildBlock.h"
#include "game/world/BuildingTemplate.h"
#include "game/world/SpawnBuildingController.h"
#include "tests/support/HeadlessFixture.h"

namespace test {

// An island scene with a building spawner, and piece models made in code: a root named after its item,
// tagged "House", with a box collider whose pivot is at its bottom (centre half its height up).
class BuildPieceTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Events::ResetForTests();
        engine().scenes().CreateScene("Island");
        spawner = eng::GameObject::Create("Buildings")->AddComponent<SpawnBuildingController>();
    }
    void TearDown() override {
        Events::ResetForTests();
        HeadlessTest::TearDown();
    }

    static eng::GameObject* object(const std::string& name, eng::Vector3 at, float yaw = 0) {
        eng::GameObject* o = eng::GameObject::Create(name);
        o->transform()->setPosition(at);
        o->transform()->setRotation(eng::Quaternion::euler(0, yaw, 0));
        return o;
    }

    // Scenery: a box of `size` centred at `at`.
    static eng::GameObject* block(const std::string& name, eng::Vector3 size, eng::Vector3 at,
                                  const std::string& tag = "Untagged") {
        eng::GameObject* o = object(name, at);
        o->setTag(tag);
        o->AddComponent<eng::BoxCollider>()->size = size;
        return o;
    }

    template <class T>
    static T* model(const std::string& name, eng::Vector3 size, eng::Vector3 at = {}, float yaw = 0) {
        eng::GameObject* o = object(name, at, yaw);
        o->setTag("House");
        auto* box = o->AddComponent<eng::BoxCollider>();
        box->size = size;
        box->center = {0, size.y / 2, 0};
        return o->AddComponent<T>();
    }

    // A built piece, listed by the spawner.
    template <class T>
    T* built(const std::string& name, std::uint8_t kind, eng::Vector3 size, eng::Vector3 at, int id,
             int attachedTo = -1, float yaw = 0) {
        T* piece = model<T>(name, size, at, yaw);
        Veldrin::Building::BuildingTemplate record;
        record.buildingUniqueId = id;
        record.childId = attachedTo;
        piece->LoadObject(kind, name, record);
        spawner->buildings.emplace_back(piece);
        return piece;
    }

    // A ghost, as build mode makes one; its aim found something.
    template <class T>
    static T* ghost(const std::string& name, std::uint8_t kind, eng::Vector3 size, eng::Vector3 at = {},
                    float yaw = 0) {
        T* piece = model<T>(name, size, at, yaw);
        piece->MyInit(kind, name, 424242);
        piece->isInvalidPos = false;
        return piece;
    }

    // The piece faces along the heading `degrees` (180 and -180 alike).
    static void expectYaw(const Veldrin::Building::BuildBlock& piece, float degrees) {
        const eng::Vector3 f = piece.transform()->forward();
        const float yaw = std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
        const float gap = std::remainder(yaw - degrees, 360.0f);
        EXPECT_NEAR(gap, 0, 0.01f) << "heading " << yaw << ", expected " << degrees;
    }

    SpawnBuildingController* spawner = nullptr;
};

inline void expectNear(eng::Vector3 actual, eng::Vector3 expected) {
    EXPECT_TRUE(eng::Vector3::approximately(actual, expected, 1e-4f)) << actual << " != " << expected;
}

}  // namespace test
