/*
 * Gives the engine tests components that report their own hooks, and a fixture that feeds scenes
 * to the engine. A Probe hook goes through record or frameHook, which may add an entry to one
 * shared list and then runs the action the test stored under that hook's name. The fixture resets
 * the list and the trace flag around a test, and loads scenes by first writing their text into its
 * content folder.
 */
#include "tests/engine/core/EngineProbe.h"

#include "engine/core/MathFields.h"
#include "engine/core/SceneManager.h"

namespace probe {

ENGINE_REGISTER_COMPONENT(Probe, eng::Component)
ENGINE_REGISTER_COMPONENT(Other, eng::Component)

std::vector<std::string>& calls() {
    static std::vector<std::string> list;
    return list;
}

bool traceFrameHooks = false;

void Probe::reflect(eng::Reflector& r) {
    r.field("count", &Probe::count)
        .field("speed", &Probe::speed)
        .field("flag", &Probe::flag)
        .field("text", &Probe::text)
        .field("offset", &Probe::offset)
        .field("tint", &Probe::tint)
        .field("mood", &Probe::mood)
        .field("target", &Probe::target)
        .field("other", &Probe::other)
        .field("list", &Probe::list)
        .field("targets", &Probe::targets)
        .method("Ping", &Probe::Ping)
        .method("Add", &Probe::Add)
        .method("Say", &Probe::Say);
}

void Probe::record(const std::string& hook) {
    if (hook == "Ping") {
        // Counted before the stored action runs, so an action under "Ping" already sees the new
        // total.
        ++pings;
    }
    // A probe on object A gives "A.Awake"; one without an object gives "?.Awake".
    calls().push_back((gameObject() ? gameObject()->name() : std::string("?")) + "." + hook);
    if (auto it = on.find(hook); it != on.end()) {
        auto action = it->second;  // the action may replace itself
        action(*this);
    }
}

void Probe::frameHook(const std::string& hook) {
    if (traceFrameHooks) {
        record(hook);
    } else if (auto it = on.find(hook); it != on.end()) {
        // Copied as in record: an action may erase its own entry, which would destroy the function
        // while it runs.
        auto action = it->second;
        action(*this);
    }
}

void Other::reflect(eng::Reflector& r) {
    r.method("Ping", &Other::Ping);
}

void EngineTest::SetUp() {
    calls().clear();
    traceFrameHooks = false;
    HeadlessTest::SetUp();
}

void EngineTest::TearDown() {
    // The base goes first, so entries made by hooks during its teardown are wiped too.
    HeadlessTest::TearDown();
    calls().clear();
    traceFrameHooks = false;
}

void EngineTest::writeScene(std::string_view name, std::string_view xml) const {
    content_.write("scenes/" + std::string(name) + ".xml", xml);
}

void EngineTest::writeTemplate(std::string_view name, std::string_view xml) const {
    content_.write("prefabs/" + std::string(name) + ".xml", xml);
}

bool EngineTest::loadSceneText(std::string_view xml, std::string_view name) {
    writeScene(name, xml);
    return loadScene(name);
}

std::string EngineTest::loadError(std::string_view xml, std::string_view name) {
    writeScene(name, xml);
    std::string error;
    const bool ok = engine().scenes().LoadSceneNow(name, eng::LoadSceneMode::Single, &error);
    EXPECT_FALSE(ok) << "the scene loaded";
    return error;
}

std::vector<std::string> EngineTest::takeCalls() {
    std::vector<std::string> out;
    out.swap(calls());
    return out;
}

Probe* EngineTest::probeOn(std::string_view path) const {
    eng::GameObject* o = eng::GameObject::Find(path);
    return o ? o->GetComponent<Probe>() : nullptr;
}

}  // namespace probe
