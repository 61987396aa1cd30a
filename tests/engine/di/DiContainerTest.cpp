/*
 * Tests the dependency injection container: what it binds, when it makes objects, and how it
 * searches and fails. Small probe types stand for services; some take the container in their
 * constructor and resolve their own needs from it. Bindings are looked up by type, first in the
 * container itself and then in its parents. Failures arrive as DiError, whose message the failure
 * helper hands back for comparison.
 */
#include "engine/di/DiContainer.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/HeadlessFixture.h"

namespace eng {
namespace {

struct ProbeClock {
    virtual ~ProbeClock() = default;
    virtual int now() const = 0;
};
struct FixedProbeClock : ProbeClock {
    // Counts constructions over the whole process, so SetUp has to set it back to 0 for each test.
    static inline int made = 0;
    FixedProbeClock() { ++made; }
    int now() const override { return 42; }
};
// Made from the container, resolving what it needs there.
struct ProbeScheduler {
    // Keeps a reference to the container's clock, so it must not be used after that clock is gone.
    explicit ProbeScheduler(DiContainer& container) : clock(container.Resolve<ProbeClock>()) {}
    ProbeClock& clock;
};
// Asks for its own type while it is still being made. The container has to notice this, or the
// constructor would call itself without end.
struct NeedsItself {
    explicit NeedsItself(DiContainer& container) { container.Resolve<NeedsItself>(); }
};
struct ProbeSettings {
    int volume = 3;
};

// A component, so the engine can destroy it while a container still has it bound.
class DiServiceProbe : public Component {
    ENGINE_COMPONENT(DiServiceProbe)
};
ENGINE_REGISTER_COMPONENT(DiServiceProbe, Component)

class DiContainerTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        test::HeadlessTest::SetUp();
        FixedProbeClock::made = 0;
    }
    // The message of the DiError that `fn` throws.
    template <class Fn>
    static std::string failure(Fn&& fn) {
        try {
            fn();
        } catch (const DiError& e) {
            // The return type is std::string, so the message is copied before the exception object
            // goes away.
            return e.what();
        }
        // Also marks the test as failed when nothing was thrown; exceptions of other types pass
        // through.
        ADD_FAILURE() << "no DiError";
        return {};
    }
};

TEST_F(DiContainerTest, SinglesAreMadeOnceOnFirstResolveAndMayResolveTheirNeeds) {
    DiContainer container("test");
    container.BindSingle<ProbeClock, FixedProbeClock>();
    container.BindSingle<ProbeScheduler>();
    EXPECT_EQ(FixedProbeClock::made, 0);
    // This one call makes both objects: the scheduler's constructor resolves the clock while the
    // scheduler itself is being made.
    ProbeScheduler& scheduler = container.Resolve<ProbeScheduler>();
    EXPECT_EQ(scheduler.clock.now(), 42);
    // Addresses are compared, since equal values would not show that the object is the same.
    EXPECT_EQ(&container.Resolve<ProbeClock>(), &scheduler.clock);
    EXPECT_EQ(&container.Resolve<ProbeScheduler>(), &scheduler);
    EXPECT_EQ(FixedProbeClock::made, 1);
}

TEST_F(DiContainerTest, InstancesAndTheParentFallback) {
    // Bound by address below, not copied, so the settings are declared before the containers and
    // outlive them.
    ProbeSettings projectSettings{1}, sceneSettings{2};
    DiContainer project("project");
    project.BindInstance(projectSettings);
    project.BindSingle<ProbeClock, FixedProbeClock>();
    DiContainer scene("scene", &project);
    EXPECT_EQ(&scene.Resolve<ProbeSettings>(), &projectSettings);
    scene.BindInstance(sceneSettings);  // the nearer binding wins
    EXPECT_EQ(&scene.Resolve<ProbeSettings>(), &sceneSettings);
    // Only the project binds the clock, so the scene reaches it through its parent.
    EXPECT_EQ(scene.Resolve<ProbeClock>().now(), 42);
    EXPECT_TRUE(scene.HasBinding<ProbeClock>());
    EXPECT_FALSE(project.HasBinding<ProbeScheduler>());

    auto shared = std::make_shared<ProbeSettings>(ProbeSettings{9});
    DiContainer other("other");
    other.BindInstance(shared);
    // Within one container the first binding wins, so the volume stays 9 and does not become 2. A
    // child container, as above, may bind the type anew.
    other.BindInstance(sceneSettings);
    EXPECT_TRUE(log.contains("is bound twice in other; the first binding stays"));
    EXPECT_EQ(other.Resolve<ProbeSettings>().volume, 9);
}

TEST_F(DiContainerTest, FailuresNameTheTypeAndTheContainer) {
    DiContainer project("project");
    DiContainer scene("scene UI_Quest", &project);
    EXPECT_NE(failure([&] { scene.Resolve<ProbeSettings>(); }).find("no binding for "), std::string::npos);
    // The message is checked in two parts, which leaves open what stands before the type's short
    // name, such as its namespace.
    EXPECT_NE(failure([&] {
                  scene.Resolve<ProbeSettings>();
              }).find("ProbeSettings in scene UI_Quest or its parents"),
              std::string::npos);
    // TryResolve answers a missing binding with null where Resolve throws.
    EXPECT_EQ(scene.TryResolve<ProbeSettings>(), nullptr);

    scene.BindSingle<NeedsItself>();
    EXPECT_NE(failure([&] { scene.Resolve<NeedsItself>(); }).find("needs itself"), std::string::npos);

    GameObject* object = GameObject::Create("Service");
    auto* service = object->AddComponent<DiServiceProbe>();
    scene.BindInstance(*service);
    EXPECT_EQ(&scene.Resolve<DiServiceProbe>(), service);
    // The binding outlives the component. Resolving must notice that the object is gone rather
    // than hand out the old address.
    DestroyImmediate(object);
    EXPECT_NE(failure([&] {
                  scene.Resolve<DiServiceProbe>();
              }).find("the DiServiceProbe bound in scene UI_Quest is missing or was destroyed"),
              std::string::npos);
    EXPECT_EQ(scene.TryResolve<DiServiceProbe>(), nullptr);
}

TEST_F(DiContainerTest, CallResolvesEachArgument) {
    struct ProbePanel {
        ProbeSettings* settings = nullptr;
        ProbeClock* clock = nullptr;
        // One parameter is a pointer and the other a reference; Call works out the bound type from
        // either form.
        void Init(ProbeSettings* s, ProbeClock& c) {
            settings = s;
            clock = &c;
        }
    };
    ProbeSettings settings;
    DiContainer container("test");
    container.BindInstance(settings);
    container.BindSingle<ProbeClock, FixedProbeClock>();
    ProbePanel panel;
    // Takes the arguments from the method's own signature, so a new parameter needs a binding but
    // no change here.
    container.Call(panel, &ProbePanel::Init);
    EXPECT_EQ(panel.settings, &settings);
    EXPECT_EQ(panel.clock->now(), 42);
}

}  // namespace
}  // namespace eng
