#pragma once

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/core/Events.h"
#include "game/world/SceneIsland.h"
#include "tests/support/HeadlessFixture.h"

namespace test {

// A bare island root in region Island_1, published as the running region, with no listeners left
// over from another test: enough for the bookkeeping that keys its state by place.
class IslandRootTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Events::ResetForTests();
        engine().scenes().CreateScene("Island");
        island = eng::GameObject::Create("Root")->AddComponent<SceneIsland>();
        SceneIsland::instance = island;
        island->Region = "Island_1";
    }
    void TearDown() override {
        Events::ResetForTests();
        HeadlessTest::TearDown();
    }

    SceneIsland* island = nullptr;
};

}  // namespace test
