#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

namespace eng {

namespace {
Engine* currentEngine = nullptr;

std::vector<std::function<void()>>& resetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

// A hook that throws is logged with the object's path; the frame goes on.
template <class Fn>
void guarded(Component& c, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::error(std::string(hook) + " of " + c.typeInfo().name + " on " +
                   detail::objectPath(c.gameObject()) + " threw: " + e.what());
    } catch (...) {
        Log::error(std::string(hook) + " of " + c.typeInfo().name + " on " +
                   detail::objectPath(c.gameObject()) + " threw");
    }
}
}  // namespace

// Hooks may add or destroy components and children, so the passes below walk copies.
std::vector<Ref<Component>> Engine::componentsOf(const GameObject& o) {
    std::vector<Ref<Component>> list;
    list.reserve(o.components_.size());
    for (const auto& c : o.components_) {
        list.emplace_back(c.get());
    }
    return list;
}

std::vector<Ref<GameObject>> Engine::childrenOf(const GameObject& o) {
    std::vector<Ref<GameObject>> list;
    list.reserve(o.children_.size());
    for (const auto& c : o.children_) {
        list.emplace_back(c.get());
    }
    return list;
}

Engine::Engine(Options options) : options_(std::move(options)) {
    previous_ = currentEngine;
    currentEngine = this;
    Time::setState(&time_);
    if (options_.contentDir) {
        Resources::setContentRoot(*options_.contentDir);
    } else {
        Resources::UnloadUnusedAssets();
    }
    if (options_.dataDir) {
        DataFolder::setRoot(*options_.dataDir);
    }
    if (options_.randomSeed) {
        Random::setSeed(*options_.randomSeed);
    }
    scenes_ = std::make_unique<SceneManager>();
    prefs_ = std::make_unique<Prefs>(DataFolder::configPath() / "prefs.xml");
    device_ = std::make_unique<Device>();
    if (options_.deviceId) {
        device_->setUniqueIdentifierForTests(*options_.deviceId);
    }
}

Engine::~Engine() {
    scenes_->unloadAll();
    processDestroys(true);
    prefs_->save();
    scenes_.reset();
    currentEngine = previous_;
    Time::setState(previous_ ? &previous_->time_ : nullptr);
}

Engine& Engine::instance() {
    return *currentEngine;
}
bool Engine::exists() {
    return currentEngine != nullptr;
}

void Engine::addResetHook(std::function<void()> hook) {
    resetHooks().push_back(std::move(hook));
}

void Engine::resetSingletons() {
    for (auto& hook : resetHooks()) {
        hook();
    }
}

void Engine::addPhaseHook(FramePhase phase, std::function<void()> hook) {
    phaseHooks_[static_cast<int>(phase)].push_back(std::move(hook));
}

void Engine::awaken(Component& c) {
    if (c.awoken_) {
        return;
    }
    c.awoken_ = true;
    if (c.isTransform_) {
        return;
    }
    c.slot_ = behaviours_.size();
    behaviours_.push_back(&c);
    c.registered_ = true;
    pendingStart_.push_back(c.handle());
    guarded(c, "Awake", [&] { c.Awake(); });
}

void Engine::enableComponent(Component& c) {
    if (c.onEnableCalled_ || c.isTransform_ || !c.awoken_) {
        return;
    }
    c.onEnableCalled_ = true;
    guarded(c, "OnEnable", [&] { c.OnEnable(); });
}

void Engine::disableComponent(Component& c) {
    if (!c.onEnableCalled_) {
        return;
    }
    c.onEnableCalled_ = false;
    scheduler_.stopAll(c);
    guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

void Engine::activateHierarchy(GameObject& o) {
    const std::vector<Ref<Component>> list = componentsOf(o);
    Ref<GameObject> self(&o);
    for (auto& ref : list) {
        Component* c = ref.get();
        if (!self || !o.activeInHierarchy()) {
            return;
        }
        if (!c) {
            continue;
        }
        awaken(*c);
        if (c->enabled_ && ref && o.activeInHierarchy()) {
            enableComponent(*c);
        }
    }
    const std::vector<Ref<GameObject>> children = childrenOf(o);
    for (auto& ref : children) {
        if (!self || !o.activeInHierarchy()) {
            return;
        }
        GameObject* child = ref.get();
        if (child && child->activeSelf_ && child->parent_ == &o) {
            activateHierarchy(*child);
        }
    }
}

void Engine::deactivateHierarchy(GameObject& o) {
    const std::vector<Ref<Component>> list = componentsOf(o);
    for (auto& ref : list) {
        if (Component* c = ref.get()) {
            disableComponent(*c);
        }
    }
    const std::vector<Ref<GameObject>> children = childrenOf(o);
    for (auto& ref : children) {
        GameObject* child = ref.get();
        if (child && child->activeSelf_) {
            deactivateHierarchy(*child);
        }
    }
}

void Engine::unregister(Component& c) {
    scheduler_.stopAll(c);
    scheduler_.cancelInvoke(c);
    if (c.registered_ && c.slot_ < behaviours_.size() && behaviours_[c.slot_] == &c) {
        behaviours_[c.slot_] = nullptr;
        behavioursDirty_ = true;
    }
    c.registered_ = false;
}

void Engine::requestDestroy(Object& o, float delay) {
    if (delay <= 0) {
        if (o.destroyRequested_) {
            return;
        }
        o.destroyRequested_ = true;
    }
    pendingDestroy_.push_back({o.handle(), time_.time + std::max(delay, 0.0f)});
}

void Engine::processDestroys(bool all) {
    // Destroys requested by OnDestroy hooks run in the same pass.
    for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
        PendingDestroy p = pendingDestroy_[i];
        if (!all && p.due > time_.time) {
            continue;
        }
        pendingDestroy_[i].due = -1;
        if (auto h = p.target.lock(); h && h->object) {
            destroyNow(*h->object);
        }
    }
    std::erase_if(pendingDestroy_, [](const PendingDestroy& p) { return p.due < 0 || p.target.expired(); });
}

void Engine::destroyNow(Object& o) {
    if (auto* go = dynamic_cast<GameObject*>(&o)) {
        destroyObjectNow(*go);
        return;
    }
    auto* c = dynamic_cast<Component*>(&o);
    if (!c) {
        return;
    }
    if (c->isTransform_) {
        Log::error("a Transform cannot be destroyed on its own: " + detail::objectPath(c->gameObject()));
        return;
    }
    disableComponent(*c);
    if (c->awoken_) {
        guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
    }
    unregister(*c);
    if (GameObject* owner = c->gameObject()) {
        auto& list = owner->components_;
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
        if (it != list.end()) {
            std::unique_ptr<Component> doomed = std::move(*it);
            list.erase(it);
        }
    }
}

void Engine::callHooks(GameObject& o, bool includeInactive, const std::function<void(Component&)>& fn) {
    if (!includeInactive && !o.activeSelf_) {
        return;
    }
    const std::vector<Ref<Component>> list = componentsOf(o);
    for (auto& ref : list) {
        if (Component* c = ref.get()) {
            fn(*c);
        }
    }
    const std::vector<Ref<GameObject>> children = childrenOf(o);
    for (auto& ref : children) {
        if (GameObject* child = ref.get()) {
            callHooks(*child, includeInactive, fn);
        }
    }
}

bool Engine::retireObject(GameObject& o) {
    Ref<GameObject> self(&o);
    if (o.isLive() && o.activeInHierarchy()) {
        deactivateHierarchy(o);
    }
    callHooks(o, true, [&](Component& c) {
        if (c.awoken_ && !c.isTransform_) {
            guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
        }
    });
    if (!self) {
        return false;
    }
    callHooks(o, true, [&](Component& c) { unregister(c); });
    return true;
}

void Engine::destroyObjectNow(GameObject& o) {
    if (!retireObject(o)) {
        return;
    }
    std::unique_ptr<GameObject> doomed;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &o; });
        if (it != list.end()) {
            doomed = std::move(*it);
            list.erase(it);
        }
    };
    if (o.parent_) {
        take(o.parent_->children_);
    } else if (o.scene_) {
        take(o.scene_->roots_);
    }
}

GameObject* Engine::instantiate(const Template& original, const Vector3* position, const Quaternion* rotation,
                                Transform* parent) {
    std::vector<std::unique_ptr<GameObject>> roots;
    std::string error;
    if (!ObjectBuilder::build(original.document(), roots, error)) {
        Log::error("Instantiate " + original.path() + " failed: " + error);
        return nullptr;
    }
    std::unique_ptr<GameObject> object = std::move(roots.front());
    GameObject* raw = object.get();
    raw->name_ += "(Clone)";
    GameObject* parentObject = parent ? parent->gameObject() : nullptr;
    if (parentObject) {
        raw->parent_ = parentObject;
        parentObject->children_.push_back(std::move(object));
    } else {
        Scene* scene = scenes_->GetActiveScene();
        if (!scene) {
            scene = scenes_->CreateScene("Untitled");
        }
        raw->scene_ = scene;
        scene->roots_.push_back(std::move(object));
    }
    if (position) {
        raw->transform()->setPosition(*position);
    }
    if (rotation) {
        raw->transform()->setRotation(*rotation);
    }
    if (raw->isLive() && raw->activeInHierarchy()) {
        activateHierarchy(*raw);
    }
    return raw;
}

template <class Fn>
void Engine::forEachBehaviour(Fn&& fn) {
    // Behaviours added during the pass wait for the next one.
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = behaviours_[i];
        if (c && c->onEnableCalled_ && c->started_) {
            fn(*c);
        }
    }
}

void Engine::runStarts() {
    if (pendingStart_.empty()) {
        return;
    }
    std::vector<std::weak_ptr<ObjectHandle>> batch;
    batch.swap(pendingStart_);
    for (auto& weak : batch) {
        auto h = weak.lock();
        if (!h || !h->object) {
            continue;
        }
        auto* c = static_cast<Component*>(h->object);
        if (c->started_) {
            continue;
        }
        if (!c->onEnableCalled_) {
            pendingStart_.push_back(weak);  // starts when it is first enabled
            continue;
        }
        c->started_ = true;
        guarded(*c, "Start", [&] { c->Start(); });
    }
}

void Engine::runFixedSteps() {
    time_.fixedAccumulator += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    while (time_.fixedAccumulator + 1e-9 >= step) {
        time_.fixedAccumulator -= step;
        time_.fixedTime += step;
        time_.inFixedStep = true;
        forEachBehaviour([](Component& c) { guarded(c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
        for (auto& hook : phaseHooks_[static_cast<int>(FramePhase::FixedStep)]) {
            hook();
        }
        scheduler_.resume(WaitKind::FixedUpdate, time_.time, time_.unscaledTime);
        time_.inFixedStep = false;
    }
}

void Engine::Frame(float dt) {
    dt = std::max(dt, 0.0f);
    time_.frameCount += 1;
    time_.unscaledDeltaTime = dt;
    time_.unscaledTime += dt;
    time_.deltaTime = std::min(dt, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;

    scenes_->processPending();
    runStarts();
    runFixedSteps();
    for (auto& hook : phaseHooks_[static_cast<int>(FramePhase::Input)]) {
        hook();
    }
    forEachBehaviour([](Component& c) { guarded(c, "Update", [&] { c.Update(); }); });
    scheduler_.runInvokes(time_.time);
    scheduler_.resume(WaitKind::NextFrame, time_.time, time_.unscaledTime);
    for (auto& hook : phaseHooks_[static_cast<int>(FramePhase::Animation)]) {
        hook();
    }
    for (auto& hook : phaseHooks_[static_cast<int>(FramePhase::Tweens)]) {
        hook();
    }
    forEachBehaviour([](Component& c) { guarded(c, "LateUpdate", [&] { c.LateUpdate(); }); });
    for (auto& hook : phaseHooks_[static_cast<int>(FramePhase::Render)]) {
        hook();
    }
    forEachBehaviour([](Component& c) { guarded(c, "OnGUI", [&] { c.OnGUI(); }); });
    scheduler_.resume(WaitKind::EndOfFrame, time_.time, time_.unscaledTime);
    processDestroys(false);
    scheduler_.sweep();
    if (behavioursDirty_) {
        std::erase(behaviours_, nullptr);
        for (std::size_t i = 0; i < behaviours_.size(); ++i) {
            behaviours_[i]->slot_ = i;
        }
        behavioursDirty_ = false;
    }
    if (prefs_->dirty()) {
        prefs_->save();
    }
}

void Engine::Step(float seconds, float frameLength) {
    if (frameLength <= 0) {
        return;
    }
    const int frames = std::max(1, static_cast<int>(std::ceil(seconds / frameLength - 1e-4)));
    StepFrames(frames, frameLength);
}

void Engine::StepFrames(int frames, float frameLength) {
    for (int i = 0; i < frames; ++i) {
        Frame(frameLength);
    }
}

void Engine::notifyFocus(bool hasFocus) {
    forEachBehaviour(
        [&](Component& c) { guarded(c, "OnApplicationFocus", [&] { c.OnApplicationFocus(hasFocus); }); });
}

void Engine::notifyPause(bool paused) {
    forEachBehaviour(
        [&](Component& c) { guarded(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); }); });
}

void Engine::notifyQuit() {
    if (quitNotified_) {
        return;
    }
    quitNotified_ = true;
    forEachBehaviour([](Component& c) { guarded(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); }); });
    prefs_->save();
}

GameObject* Instantiate(const Template& original, Transform* parent) {
    return Engine::instance().instantiate(original, nullptr, nullptr, parent);
}

GameObject* Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return Engine::instance().instantiate(original, &position, &rotation, parent);
}

GameObject* Instantiate(std::string_view templatePath, Transform* parent) {
    auto t = Resources::Load<Template>(templatePath);
    if (!t) {
        Log::error("Instantiate: no template \"" + std::string(templatePath) + "\"");
        return nullptr;
    }
    return Instantiate(*t, parent);
}

}  // namespace eng
