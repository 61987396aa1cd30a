#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/core/ParseObjects.h"
#include "tests/support/HeadlessFixture.h"

namespace test {

// The shipped island loaded straight, with its UI scenes, pool, navigation mesh, creatures and player,
// once the game's load has run: a pet placed before that would be cleared by it.
class IslandTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_TRUE(loadScene("Island_1"));
        // The region loads its UI scenes one after another, and its game after the last.
        for (int i = 0; i < 300 && !engine().scenes().IsLoaded("UI_RewardedChest"); ++i) {
            frames(1);
        }
        ASSERT_TRUE(engine().scenes().IsLoaded("UI_RewardedChest"));
        frames(2);
    }

    // The shipped species of that name, or null.
    static std::shared_ptr<NPCTemplate> speciesNamed(const std::string& name) {
        const std::shared_ptr<NPCCollection> npcs = ParseObjects::instance().npcs();
        return npcs ? npcs->GetTemplateByName(name) : nullptr;
    }
};

}  // namespace test
