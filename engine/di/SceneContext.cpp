/*
 * Builds a scene's container under a parent one, lets installers bind into it, then injects the
 * scene's components. Awake enters the context in a shared list of live ones, where
 * parentContainer searches by contract name and OnDestroy finds the children to repoint. Run
 * drives the steps, and container_ doubles as the mark that it has happened.
 */
#include "engine/di/SceneContext.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(MonoInstaller, Component)
ENGINE_REGISTER_COMPONENT(SceneContext, Component)

namespace {

template <class Fn>
void reporting(const std::string& what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::error(what + ": " + e.what());
    }
}

// Depth first, an object's own components before its children's; those already due for destruction
// are left out.
void collect(GameObject& object, std::vector<Component*>& out) {
    for (const auto& c : object.components()) {
        if (!c->destroyRequested()) {
            out.push_back(c.get());
        }
    }
    for (const auto& child : object.children()) {
        collect(*child, out);
    }
}

// The contexts that are awake, in the order they woke.
std::vector<SceneContext*>& liveContexts() {
    static std::vector<SceneContext*> contexts;
    return contexts;
}

// The bool exists so that its initialiser registers the hook at start-up; a reset then leaves no
// pointers to old contexts behind.
[[maybe_unused]] const bool resetRegistered = (Engine::addResetHook([] { liveContexts().clear(); }), true);

bool shareAName(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (const std::string& name : a) {
        if (std::find(b.begin(), b.end(), name) != b.end()) {
            return true;
        }
    }
    return false;
}

}  // namespace

void SceneContext::reflect(Reflector& r) {
    r.field("installers", &SceneContext::installers)
        .field("contractNames", &SceneContext::contractNames)
        .field("parentContractNames", &SceneContext::parentContractNames)
        .field("autoRun", &SceneContext::autoRun)
        .method("Run", &SceneContext::Run);
}

void SceneContext::Awake() {
    liveContexts().push_back(this);
    if (autoRun) {
        Run();
    }
}

void SceneContext::OnDestroy() {
    std::erase(liveContexts(), this);
    if (!container_) {
        return;
    }
    // Children point at the container inside this object, so they must be moved off it before it
    // dies. With C under B under A, losing B puts C on the project's container, not on A's.
    for (SceneContext* other : liveContexts()) {
        if (other->container_ && other->container_->parent() == &*container_) {
            other->container_->setParent(&ProjectContext::Container());
        }
    }
}

DiContainer& SceneContext::parentContainer() const {
    if (!parentContractNames.empty()) {
        // The order of waking decides, not that of parentContractNames: for {"X", "Y"}, a context
        // offering Y that woke before the one offering X is chosen.
        for (SceneContext* other : liveContexts()) {
            if (other != this && other->container_ && shareAName(parentContractNames, other->contractNames)) {
                return *other->container_;
            }
        }
        Log::debug("scene context on " + detail::objectPath(gameObject()) +
                   ": no parent context is loaded; it falls back to the project's");
    }
    return ProjectContext::Container();
}

// Must come before Run, which goes through the list once; with autoRun set, that means before
// Awake.
void SceneContext::addInstaller(std::shared_ptr<Installer> installer) {
    codeInstallers_.push_back(std::move(installer));
}

void SceneContext::Run() {
    const std::string where = "scene context on " + detail::objectPath(gameObject());
    if (container_) {
        Log::warning(where + " has run already");
        return;
    }
    Scene* scene = gameObject() ? gameObject()->scene() : nullptr;
    // From here hasRun() is true, so an installer that calls Run gets the warning instead of a
    // second round.
    container_.emplace("scene context " + (scene ? scene->name() : std::string("(no scene)")),
                       &parentContainer());
    for (std::size_t i = 0; i < installers.size(); ++i) {
        MonoInstaller* installer = installers[i].get();
        if (!installer) {
            Log::warning(where + ": installer " + std::to_string(i) + " is missing");
            continue;
        }
        reporting(where + ": installer " + installer->typeInfo().name + " on " +
                      detail::objectPath(installer->gameObject()),
                  [&] { installer->InstallBindings(*container_); });
    }
    for (const auto& installer : codeInstallers_) {
        reporting(where + ": an installer from code", [&] { installer->InstallBindings(*container_); });
    }
    // Injection waits for the last installer, so that components can draw on the full set of
    // bindings. An installer in this scene gets its own injection from this pass too, after its
    // InstallBindings.
    injectScene();
}

void SceneContext::injectScene() {
    Scene* scene = gameObject() ? gameObject()->scene() : nullptr;
    if (!scene) {
        return;
    }
    std::vector<Component*> components;
    for (GameObject* root : scene->GetRootGameObjects()) {
        collect(*root, components);
    }
    for (Component* c : components) {
        reporting("injecting " + c->typeInfo().name + " on " + detail::objectPath(c->gameObject()),
                  [&] { container_->Inject(*c); });
    }
}

}  // namespace eng
