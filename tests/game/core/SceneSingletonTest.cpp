#include "game/core/SceneSingleton.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/support/HeadlessFixture.h"

class LoneKeeper : public eng::Component {
    ENGINE_COMPONENT(LoneKeeper)
};
ENGINE_REGISTER_COMPONENT(LoneKeeper, eng::Component)

class LoneKeeperKin : public LoneKeeper {
    ENGINE_COMPONENT(LoneKeeperKin)
};
ENGINE_REGISTER_COMPONENT(LoneKeeperKin, LoneKeeper)

namespace {

using Keeper = SceneSingleton<LoneKeeper>;

class SceneSingletonTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // A miss remembered by an earlier test must not hide what this one makes.
        ASSERT_EQ(Keeper::find(), nullptr);
        eng::GameObject::Create("Other")->AddComponent<LoneKeeperKin>()->setEnabled(false);
        frames(1);
    }
};

// A search that found none is remembered, yet every way one can come into the world is seen at the
// next look: made later, switched on (its component or its object), or a subclass of it.
TEST_F(SceneSingletonTest, AMissIsRememberedUntilOneCanHaveAppeared) {
    struct Case {
        const char* way;
        void (*appear)(eng::GameObject& holder);
    };
    const Case cases[] = {
        {"made later", [](eng::GameObject& holder) { holder.AddComponent<LoneKeeper>(); }},
        {"component switched on",
         [](eng::GameObject& holder) {
             auto* keeper = holder.AddComponent<LoneKeeper>();
             keeper->setEnabled(false);
             ASSERT_EQ(Keeper::find(), nullptr);
             keeper->setEnabled(true);
         }},
        {"object switched on",
         [](eng::GameObject& holder) {
             holder.SetActive(false);
             holder.AddComponent<LoneKeeper>();
             ASSERT_EQ(Keeper::find(), nullptr);
             holder.SetActive(true);
         }},
        {"a subclass", [](eng::GameObject& holder) { holder.AddComponent<LoneKeeperKin>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        eng::GameObject* holder = eng::GameObject::Create("Holder");
        EXPECT_EQ(Keeper::find(), nullptr);
        EXPECT_EQ(Keeper::find(), nullptr);
        c.appear(*holder);
        LoneKeeper* keeper = holder->GetComponent<LoneKeeper>();
        ASSERT_TRUE(keeper);
        EXPECT_EQ(Keeper::find(), keeper);
        // Kept until destroyed, then looked up again and missed.
        eng::Destroy(holder);
        frames(1);
        EXPECT_EQ(Keeper::find(), nullptr);
    }
}

// One that offers itself is kept without a search: a second offer does not take its place, and once the
// kept one is destroyed the next look searches again.
TEST_F(SceneSingletonTest, AnOfferedOneIsKeptUntilDestroyed) {
    eng::GameObject* first = eng::GameObject::Create("First");
    eng::GameObject* second = eng::GameObject::Create("Second");
    auto* kept = first->AddComponent<LoneKeeper>();
    auto* other = second->AddComponent<LoneKeeper>();
    Keeper::offer(other);
    Keeper::offer(kept);
    EXPECT_EQ(Keeper::find(), other);
    eng::Destroy(second);
    frames(1);
    EXPECT_EQ(Keeper::find(), kept);
    eng::Destroy(first);
    frames(1);
    EXPECT_EQ(Keeper::find(), nullptr);
}

}  // namespace
