#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "tests/support/HeadlessFixture.h"

namespace probe {

enum class Mood { Calm, Angry, Sleepy };

}  // namespace probe

template <>
struct eng::EnumNames<probe::Mood> {
    static constexpr std::pair<std::string_view, probe::Mood> entries[] = {
        {"Calm", probe::Mood::Calm}, {"Angry", probe::Mood::Angry}, {"Sleepy", probe::Mood::Sleepy}};
};

namespace probe {

// Every hook call of every probe, as "ObjectName.Hook", in call order.
std::vector<std::string>& calls();
// Frame hooks (Update, FixedUpdate, LateUpdate) are only counted unless this is set.
extern bool traceFrameHooks;

// A component that records its hooks and lets a test act inside any of them.
class Probe : public eng::Component {
    ENGINE_COMPONENT(Probe)
    static void reflect(eng::Reflector& r);

    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string text;
    eng::Vector3 offset;
    eng::Color tint = eng::Color::white();
    Mood mood = Mood::Calm;
    eng::Ref<eng::GameObject> target;
    eng::Ref<Probe> other;
    std::vector<int> list;
    std::vector<eng::Ref<eng::GameObject>> targets;

    int pings = 0;
    int updates = 0;
    int fixedUpdates = 0;
    int lateUpdates = 0;
    // Runs inside the named hook ("Awake", "Update", ...), after it is recorded.
    std::map<std::string, std::function<void(Probe&)>> on;

    void Ping() { record("Ping"); }
    void Add(int n) { count += n; }
    void Say(const std::string& words) { text = words; }

    void Awake() override { record("Awake"); }
    void OnEnable() override { record("OnEnable"); }
    void Start() override { record("Start"); }
    void Update() override {
        ++updates;
        frameHook("Update");
    }
    void FixedUpdate() override {
        ++fixedUpdates;
        frameHook("FixedUpdate");
    }
    void LateUpdate() override {
        ++lateUpdates;
        frameHook("LateUpdate");
    }
    void OnDisable() override { record("OnDisable"); }
    void OnDestroy() override { record("OnDestroy"); }
    void OnApplicationPause(bool) override { record("OnApplicationPause"); }

private:
    void record(const std::string& hook);
    void frameHook(const std::string& hook);
};

// A second type, for lookups by type and messages to several components.
class Other : public eng::Component {
    ENGINE_COMPONENT(Other)
    static void reflect(eng::Reflector& r);
    int pings = 0;
    void Ping() { ++pings; }
};

// A headless engine reading content from a temporary folder that the test writes.
class EngineTest : public test::HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;
    std::optional<std::filesystem::path> contentDir() const override { return content_.path(); }

    void writeScene(std::string_view name, std::string_view xml) const;
    void writeTemplate(std::string_view name, std::string_view xml) const;
    // Writes and loads (single) a scene; fails the test when it does not load.
    bool loadSceneText(std::string_view xml, std::string_view name = "Test");
    // Loads a scene that must fail, and returns the error.
    std::string loadError(std::string_view xml, std::string_view name = "Broken");

    // The calls recorded since the last take, and clears them.
    std::vector<std::string> takeCalls();

    Probe* probeOn(std::string_view path) const;

    test::TempDir content_;
};

}  // namespace probe
