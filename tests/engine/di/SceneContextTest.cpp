/*
 * Tests how a scene's context fills its container and injects the components of the scene. A run
 * first lets the installers bind, the scene's own before those added by code, and then calls the
 * inject hook of the components registered for it. What the scene does not bind comes from a
 * parent: a loaded context with a matching contract name, or else the project's container. Scenes
 * are given as text, and the probe components record what they received.
 */
#include "engine/di/SceneContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "tests/engine/core/EngineProbe.h"

namespace eng {
namespace {

// Has no state; the tests only compare which instance arrives.
class QuestTimerProbe : public Component {
    ENGINE_COMPONENT(QuestTimerProbe)
};
ENGINE_REGISTER_COMPONENT(QuestTimerProbe, Component)

struct ProjectClockProbe {
    int ticks = 7;
};

// Binds the scene's timer, set in the scene as a field, as installers of the game do.
class QuestInstallerProbe : public MonoInstaller {
    ENGINE_COMPONENT(QuestInstallerProbe)
public:
    Ref<QuestTimerProbe> timer;
    void InstallBindings(DiContainer& container) override { container.BindInstance(timer); }
    // The name must match the field name in the scene text, which is how the reference to the
    // timer gets set.
    static void reflect(Reflector& r) { r.field("timer", &QuestInstallerProbe::timer); }
};
ENGINE_REGISTER_COMPONENT(QuestInstallerProbe, MonoInstaller)

class QuestPanelProbe : public Component {
    ENGINE_COMPONENT(QuestPanelProbe)
public:
    QuestTimerProbe* timer = nullptr;
    ProjectClockProbe* clock = nullptr;
    // Tells a panel that was never injected from one injected once or twice.
    int injections = 0;
    // Runs only if both arguments can be resolved, so a missing timer leaves the clock unset as
    // well.
    void Init(QuestTimerProbe* t, ProjectClockProbe& c) {
        timer = t;
        clock = &c;
        ++injections;
    }
    // Hands the member function to the container, which finds the arguments; the registration
    // after the class makes this hook known.
    void inject(DiContainer& container) { container.Call(*this, &QuestPanelProbe::Init); }
};
ENGINE_REGISTER_COMPONENT(QuestPanelProbe, Component)
[[maybe_unused]] const bool questPanelInjectable = Injection::Register<QuestPanelProbe>();

// Injected through its base's hook.
class QuestSubPanelProbe : public QuestPanelProbe {
    // Has no registration of its own, so it is served only if the hook of the base is found for
    // derived types too.
    ENGINE_COMPONENT(QuestSubPanelProbe)
};
ENGINE_REGISTER_COMPONENT(QuestSubPanelProbe, QuestPanelProbe)

// Needs what nobody binds.
class LonelyPanelProbe : public Component {
    ENGINE_COMPONENT(LonelyPanelProbe)
public:
    // The list of ints stands for a missing service; the one installer that binds it is written
    // inside a test below.
    void inject(DiContainer& container) { container.Resolve<std::vector<int>>(); }
};
ENGINE_REGISTER_COMPONENT(LonelyPanelProbe, Component)
[[maybe_unused]] const bool lonelyInjectable = Injection::Register<LonelyPanelProbe>();

// The context lists its installer by object reference and does not set autoRun, so it waits for a
// call to Run. One panel sits on an inactive object, one uses a derived type and one cannot be
// served, to cover the three cases in one pass.
constexpr const char* kQuestScene = R"(<scene>
  <object name="Context">
    <component type="SceneContext">
      <field name="installers"><item ref="Installers"/></field>
    </component>
  </object>
  <object name="Installers">
    <component type="QuestInstallerProbe"><field name="timer" ref="Timer"/></component>
  </object>
  <object name="Timer"><component type="QuestTimerProbe"/></object>
  <object name="Canvas">
    <object name="Lonely"><component type="LonelyPanelProbe"/></object>
    <object name="Quest" active="false"><component type="QuestPanelProbe"/></object>
    <object name="Sub"><component type="QuestSubPanelProbe"/></object>
  </object>
</scene>)";

class SceneContextTest : public probe::EngineTest {
protected:
    void SetUp() override {
        probe::EngineTest::SetUp();
        // Has to come before the scene loads: a context with autoRun injects while loading and
        // would not find the clock.
        ProjectContext::Container().BindInstance(clock);
        ASSERT_TRUE(loadSceneText(kQuestScene, "Quest"));
        context = GameObject::Find("Context")->GetComponent<SceneContext>();
    }
    // By path under "Canvas", inactive objects too.
    QuestPanelProbe* panel(const char* child) {
        // Starts from the active Canvas and goes down with findChild. Asking for the base type
        // also finds the derived panel on Sub.
        return GameObject::Find("Canvas")->findChild(child)->GetComponent<QuestPanelProbe>();
    }

    // The project's container refers to this very object, so panels can be checked by its address.
    ProjectClockProbe clock;
    SceneContext* context = nullptr;
};

TEST_F(SceneContextTest, RunsItsInstallersAndInjectsTheWholeSceneWhenTold) {
    frames(2);
    EXPECT_FALSE(context->hasRun());  // only when told
    EXPECT_EQ(panel("Sub")->injections, 0);

    // Called by its name, as a scene event could do it, and not through C++.
    context->callMethod("Run");
    ASSERT_TRUE(context->hasRun());
    QuestTimerProbe* timer = GameObject::Find("Timer")->GetComponent<QuestTimerProbe>();
    // The timer comes from the scene's installer and the clock from the project, so each panel
    // needs both containers.
    for (const char* path : {"Quest", "Sub"}) {  // inactive ones too, and by the base's hook
        EXPECT_EQ(panel(path)->timer, timer) << path;
        EXPECT_EQ(panel(path)->clock, &clock) << path;  // from the project's container
    }
    // The panel that cannot be served is named with its object and the missing type; the rest went on.
    EXPECT_TRUE(
        log.contains("injecting LonelyPanelProbe on Canvas/Lonely: dependency injection: no binding for"));
    EXPECT_TRUE(log.contains("in scene context Quest or its parents"));

    // A second run only logs a warning: the panel keeps its count of 1.
    context->Run();
    EXPECT_TRUE(log.contains("scene context on Context has run already"));
    EXPECT_EQ(panel("Sub")->injections, 1);
}

TEST_F(SceneContextTest, AMissingInstallerIsAWarningAndCodeInstallersRunAfterTheScenes) {
    struct Extra : Installer {
        void InstallBindings(DiContainer& container) override {
            // The scene's installer has bound the timer by now.
            EXPECT_TRUE(container.HasBinding<QuestTimerProbe>());
            // Binds the member itself without a copy, so the installer must live as long as the
            // container is used.
            container.BindInstance(numbers);
        }
        std::vector<int> numbers{1, 2};
    };
    auto extra = std::make_shared<Extra>();
    // The scene's installer has index 0, so the empty entry is number 1 in the warning. It is
    // skipped and the others still run.
    context->installers.push_back(nullptr);
    // The test keeps its own shared pointer as well, to compare addresses after the run.
    context->addInstaller(extra);
    context->Run();
    EXPECT_TRUE(log.contains("installer 1 is missing"));
    EXPECT_FALSE(log.contains("LonelyPanelProbe"));  // served by the code installer
    EXPECT_EQ(&context->container()->Resolve<std::vector<int>>(), &extra->numbers);
}

TEST_F(SceneContextTest, AnAutoRunContextRunsAsItWakes) {
    std::string scene = kQuestScene;
    // 31 is the length of the searched tag, so exactly the tag is replaced by itself plus the
    // autoRun field. A change to the tag in the scene text needs a change here.
    scene.replace(scene.find("<component type=\"SceneContext\">"), 31,
                  "<component type=\"SceneContext\"><field name=\"autoRun\" value=\"true\"/>");
    ASSERT_TRUE(loadSceneText(scene, "QuestAuto"));
    // Looks the context up again, because the fixture's pointer was taken from the scene loaded in
    // SetUp.
    EXPECT_TRUE(GameObject::Find("Context")->GetComponent<SceneContext>()->hasRun());
    // No frame has run since the load, so the injection happened during loading.
    EXPECT_EQ(panel("Sub")->injections, 1);
}

// A scene whose context serves others by contract name: its timer is what the quest scene's panels
// lack.
constexpr const char* kSharedScene = R"(<scene>
  <object name="SharedContext">
    <component type="SceneContext">
      <field name="installers"><item ref="SharedContext"/></field>
      <field name="contractNames"><item value="Shared"/></field>
      <field name="autoRun" value="true"/>
    </component>
    <component type="QuestInstallerProbe"><field name="timer" ref="SharedTimer"/></component>
  </object>
  <object name="SharedTimer"><component type="QuestTimerProbe"/></object>
</scene>)";

// Names two contracts, of which no loaded context offers the first; the search must go on to
// Shared.
constexpr const char* kChildScene = R"(<scene>
  <object name="ChildContext">
    <component type="SceneContext">
      <field name="parentContractNames"><item value="Other"/><item value="Shared"/></field>
      <field name="autoRun" value="true"/>
    </component>
  </object>
  <object name="ChildPanel"><component type="QuestPanelProbe"/></object>
</scene>)";

TEST_F(SceneContextTest, AContextTakesWhatItLacksFromTheLoadedContextItsContractNames) {
    ASSERT_TRUE(loadSceneText(kSharedScene, "Shared"));
    // The second scene is loaded by its name, so it is written out first.
    writeScene("Child", kChildScene);
    // Additive keeps the shared scene loaded; otherwise the parent context would be gone before
    // the child looks for it.
    ASSERT_TRUE(engine().scenes().LoadSceneNow("Child", LoadSceneMode::Additive));
    auto* child = GameObject::Find("ChildContext")->GetComponent<SceneContext>();
    auto* shared = GameObject::Find("SharedContext")->GetComponent<SceneContext>();
    auto* panel = GameObject::Find("ChildPanel")->GetComponent<QuestPanelProbe>();
    EXPECT_EQ(panel->timer, GameObject::Find("SharedTimer")->GetComponent<QuestTimerProbe>());
    EXPECT_EQ(panel->clock, &clock);  // the parent falls back to the project's
    // The parent is the shared context's own container, not a copy of its bindings.
    ASSERT_EQ(child->container()->parent(), shared->container());

    // The parent goes first: the child falls back to the project's container, never to a dead one.
    Destroy(shared->gameObject());
    // Destroy takes effect in a frame, so the link to the parent is checked only after one.
    frames(1);
    EXPECT_EQ(child->container()->parent(), &ProjectContext::Container());
    // The timer was bound in the lost parent only, so it can no longer be found, while the
    // project's clock still can.
    EXPECT_EQ(child->container()->TryResolve<QuestTimerProbe>(), nullptr);
    EXPECT_EQ(&child->container()->Resolve<ProjectClockProbe>(), &clock);
}

TEST_F(SceneContextTest, WithoutItsParentLoadedAContextFallsBackToTheProjects) {
    ASSERT_TRUE(loadSceneText(kChildScene, "Child"));
    auto* child = GameObject::Find("ChildContext")->GetComponent<SceneContext>();
    EXPECT_EQ(child->container()->parent(), &ProjectContext::Container());
    // The clock could be had from the project but the timer could not, so Init was not called at
    // all.
    EXPECT_EQ(GameObject::Find("ChildPanel")->GetComponent<QuestPanelProbe>()->injections, 0);
    EXPECT_TRUE(log.contains("injecting QuestPanelProbe on ChildPanel"));
}

}  // namespace
}  // namespace eng
