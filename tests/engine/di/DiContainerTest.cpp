#include "engine/di/DiContainer.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/HeadlessFixture.h"

namespace eng {
namespace {

struct Clock {
    virtual ~Clock() = default;
    virtual int now() const = 0;
};
struct FixedClock : Clock {
    static inline int made = 0;
    FixedClock() { ++made; }
    int now() const override { return 42; }
};
// Made from the container, resolving what it needs there.
struct Scheduler {
    explicit Scheduler(DiContainer& container) : clock(container.Resolve<Clock>()) {}
    Clock& clock;
};
struct NeedsItself {
    explicit NeedsItself(DiContainer& container) { container.Resolve<NeedsItself>(); }
};
struct Settings {
    int volume = 3;
};

class DiServiceProbe : public Component {
    ENGINE_COMPONENT(DiServiceProbe)
};
ENGINE_REGISTER_COMPONENT(DiServiceProbe, Component)

class DiContainerTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        test::HeadlessTest::SetUp();
        FixedClock::made = 0;
    }
    // The message of the DiError that `fn` throws.
    template <class Fn>
    static std::string failure(Fn&& fn) {
        try {
            fn();
        } catch (const DiError& e) {
            return e.what();
        }
        ADD_FAILURE() << "no DiError";
        return {};
    }
};

TEST_F(DiContainerTest, SinglesAreMadeOnceOnFirstResolveAndMayResolveTheirNeeds) {
    DiContainer container("test");
    container.BindSingle<Clock, FixedClock>();
    container.BindSingle<Scheduler>();
    EXPECT_EQ(FixedClock::made, 0);
    Scheduler& scheduler = container.Resolve<Scheduler>();
    EXPECT_EQ(scheduler.clock.now(), 42);
    EXPECT_EQ(&container.Resolve<Clock>(), &scheduler.clock);
    EXPECT_EQ(&container.Resolve<Scheduler>(), &scheduler);
    EXPECT_EQ(FixedClock::made, 1);
}

TEST_F(DiContainerTest, InstancesAndTheParentFallback) {
    Settings projectSettings{1}, sceneSettings{2};
    DiContainer project("project");
    project.BindInstance(projectSettings);
    project.BindSingle<Clock, FixedClock>();
    DiContainer scene("scene", &project);
    EXPECT_EQ(&scene.Resolve<Settings>(), &projectSettings);
    scene.BindInstance(sceneSettings);  // the nearer binding wins
    EXPECT_EQ(&scene.Resolve<Settings>(), &sceneSettings);
    EXPECT_EQ(scene.Resolve<Clock>().now(), 42);
    EXPECT_TRUE(scene.HasBinding<Clock>());
    EXPECT_FALSE(project.HasBinding<Scheduler>());

    auto shared = std::make_shared<Settings>(Settings{9});
    DiContainer other("other");
    other.BindInstance(shared);
    other.BindInstance(sceneSettings);
    EXPECT_TRUE(log.contains("is bound twice in other; the first binding stays"));
    EXPECT_EQ(other.Resolve<Settings>().volume, 9);
}

TEST_F(DiContainerTest, FailuresNameTheTypeAndTheContainer) {
    DiContainer project("project");
    DiContainer scene("scene UI_Quest", &project);
    EXPECT_NE(failure([&] { scene.Resolve<Settings>(); }).find("no binding for "), std::string::npos);
    EXPECT_NE(failure([&] { scene.Resolve<Settings>(); }).find("Settings in scene UI_Quest or its parents"),
              std::string::npos);
    EXPECT_EQ(scene.TryResolve<Settings>(), nullptr);

    scene.BindSingle<NeedsItself>();
    EXPECT_NE(failure([&] { scene.Resolve<NeedsItself>(); }).find("needs itself"), std::string::npos);

    GameObject* object = GameObject::Create("Service");
    auto* service = object->AddComponent<DiServiceProbe>();
    scene.BindInstance(*service);
    EXPECT_EQ(&scene.Resolve<DiServiceProbe>(), service);
    DestroyImmediate(object);
    EXPECT_NE(failure([&] {
                  scene.Resolve<DiServiceProbe>();
              }).find("the DiServiceProbe bound in scene UI_Quest is missing or was destroyed"),
              std::string::npos);
    EXPECT_EQ(scene.TryResolve<DiServiceProbe>(), nullptr);
}

TEST_F(DiContainerTest, CallResolvesEachArgument) {
    struct Panel {
        Settings* settings = nullptr;
        Clock* clock = nullptr;
        void Init(Settings* s, Clock& c) {
            settings = s;
            clock = &c;
        }
    };
    Settings settings;
    DiContainer container("test");
    container.BindInstance(settings);
    container.BindSingle<Clock, FixedClock>();
    Panel panel;
    container.Call(panel, &Panel::Init);
    EXPECT_EQ(panel.settings, &settings);
    EXPECT_EQ(panel.clock->now(), 42);
}

}  // namespace
}  // namespace eng
