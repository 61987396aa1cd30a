#include "game/world/PullObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/QualityManager.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// Each template carries its path as its tag, so a test sees which one was copied.
std::string templateText(const std::string& name, const std::string& path) {
    return "<template><object name=\"" + name + "\" tag=\"" + path + "\"/></template>";
}

class PullObjectsTest : public test::HeadlessTest {
protected:
    std::optional<std::filesystem::path> contentDir() const override {
        for (const char* path : {"prefab/Effects/Spark", "prefab/Static/Rock", "prefab/Static/Rock-Low",
                                 "prefab/Static/Stones/Pebble", "prefab/Resources/Pebble-Low"}) {
            std::string name = std::filesystem::path(path).filename().string();
            if (name.ends_with("-Low")) {
                name.resize(name.size() - 4);
            }
            content.write(std::string(path) + ".xml", templateText(name, path));
        }
        return content.path();
    }

    void SetUp() override {
        HeadlessTest::SetUp();
        pool = eng::GameObject::Create("Pool")->AddComponent<PullObjects>();
    }
    void TearDown() override {
        QualityManager::isLow = false;
        HeadlessTest::TearDown();
    }

    test::TempDir content;
    PullObjects* pool = nullptr;
};

TEST_F(PullObjectsTest, InstancesAreInactiveNamedAfterTheTemplateAndReusedOnceReturned) {
    // Callers activate what they get at once; an active instance is in use.
    eng::GameObject* first = PullObjects::Get("Spark");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), "Spark");
    EXPECT_FALSE(first->activeSelf());
    ASSERT_TRUE(first->parent());
    EXPECT_EQ(first->parent()->name(), "_Spark");
    EXPECT_EQ(first->parent()->parent(), pool->gameObject());
    first->SetActive(true);
    first->transform()->SetParent(nullptr);

    eng::GameObject* second = PullObjects::Get("Spark");
    ASSERT_TRUE(second);
    EXPECT_NE(first, second) << "an instance not given back is not handed out again";
    second->SetActive(true);
    PullObjects::Return(first, false);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->parent()->name(), "_Spark");
    EXPECT_EQ(PullObjects::Get("Spark"), first);
    EXPECT_EQ(pool->instanceCount("Spark"), 2u);
}

TEST_F(PullObjectsTest, ThePixelWorldPrefersTheLowFormWithinAFolderButNotOverAnEarlierFolder) {
    struct Case {
        bool low;
        const char* name;
        const char* copied;
    };
    const Case cases[] = {
        {false, "Rock", "prefab/Static/Rock"},
        {true, "Rock", "prefab/Static/Rock-Low"},
        {true, "Spark", "prefab/Effects/Spark"},
        {true, "Pebble", "prefab/Static/Stones/Pebble"},
        {false, "Pebble", "prefab/Static/Stones/Pebble"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.low ? " low" : ""));
        QualityManager::isLow = c.low;
        eng::GameObject* obj = PullObjects::Get(c.name);
        ASSERT_TRUE(obj);
        EXPECT_EQ(obj->tag(), c.copied);
        EXPECT_EQ(obj->name(), c.name);
        PullObjects::Return(obj, true);
    }
}

TEST_F(PullObjectsTest, AMissingTemplateGivesNothingAndIsLoggedEveryTime) {
    for (int i = 0; i < 2; ++i) {
        log.clear();
        EXPECT_EQ(PullObjects::Get("Nowhere"), nullptr);
        EXPECT_TRUE(log.contains("Can't load Nowhere"));
        EXPECT_FALSE(pool->hasTemplate("Nowhere"));
    }
}

TEST_F(PullObjectsTest, DestroyingTheLastInstanceForgetsTheTemplate) {
    eng::GameObject* a = PullObjects::Get("Spark");
    a->SetActive(true);
    eng::GameObject* b = PullObjects::Get("Spark");
    b->SetActive(true);
    PullObjects::Return(a, true);
    EXPECT_TRUE(pool->hasTemplate("Spark"));
    EXPECT_EQ(pool->instanceCount("Spark"), 1u);
    PullObjects::Return(b, true);
    EXPECT_FALSE(pool->hasTemplate("Spark"));
    EXPECT_EQ(pool->instanceCount("Spark"), 0u);
    frames(1);

    eng::GameObject* again = PullObjects::Get("Spark");
    ASSERT_TRUE(again);
    EXPECT_TRUE(pool->hasTemplate("Spark"));
}

TEST_F(PullObjectsTest, ForeignAndDestroyedObjectsAreHandledByName) {
    // An object the pool never made is parked under a holder of its name and handed out later.
    eng::GameObject* stranger = eng::GameObject::Create("Stranger");
    PullObjects::Return(stranger, false);
    EXPECT_FALSE(stranger->activeSelf());
    EXPECT_EQ(stranger->parent()->name(), "_Stranger");
    EXPECT_EQ(PullObjects::Get("Stranger"), stranger);

    // One its user destroyed by other means is passed over.
    eng::GameObject* gone = PullObjects::Get("Spark");
    eng::Destroy(gone);
    eng::GameObject* fresh = PullObjects::Get("Spark");
    EXPECT_NE(fresh, gone);
    frames(1);
    EXPECT_NE(PullObjects::Get("Spark"), nullptr);

    // Returning with destroy what the pool never made still destroys it.
    eng::GameObject* other = eng::GameObject::Create("Other");
    PullObjects::Return(other, true);
    EXPECT_TRUE(other->destroyRequested());
}

// Whatever switches an instance off makes it free: an effect that retires itself is handed out again
// without a Return, and one switched on again after it was parked is in use and passed over.
TEST_F(PullObjectsTest, AnInstanceSwitchedOffByAnyoneIsFreeAndOneSwitchedOnAgainIsNot) {
    pool->PreLoad("Spark", 2);
    ASSERT_EQ(pool->instanceCount("Spark"), 2u);
    eng::GameObject* a = PullObjects::Get("Spark");
    ASSERT_TRUE(a);
    a->SetActive(true);
    eng::GameObject* b = PullObjects::Get("Spark");
    ASSERT_TRUE(b);
    EXPECT_NE(a, b);
    b->SetActive(true);

    a->SetActive(false);  // as a finished effect does
    EXPECT_EQ(PullObjects::Get("Spark"), a);
    a->SetActive(true);

    PullObjects::Return(b, false);
    b->SetActive(true);  // taken straight out of the holder by its user
    eng::GameObject* c = PullObjects::Get("Spark");
    ASSERT_TRUE(c);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(pool->instanceCount("Spark"), 3u);

    // An instance handed out and not yet switched on is not handed out twice.
    EXPECT_NE(PullObjects::Get("Spark"), c);
}

// Thousands of instances in and out, mixed with destroys: every Get is a distinct free instance and
// the counts stay exact.
TEST_F(PullObjectsTest, ManyInstancesComeAndGoWithoutMixUps) {
    std::vector<eng::GameObject*> out;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 300; ++i) {
            eng::GameObject* obj = PullObjects::Get("Spark");
            ASSERT_TRUE(obj);
            ASSERT_FALSE(obj->activeSelf());
            obj->SetActive(true);
            out.push_back(obj);
        }
        for (std::size_t i = 0; i < out.size(); ++i) {
            PullObjects::Return(out[i], i % 3 == 0);
        }
        out.clear();
        frames(1);
    }
    // 300 made, a third destroyed each round and made again by the next.
    EXPECT_EQ(pool->instanceCount("Spark"), 200u);
}

}  // namespace
