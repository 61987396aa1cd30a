/*
 * Runs the life cycle of objects and behaviours and the order of work in a frame. A behaviour is
 * awoken, enabled, queued for Start and, once it is both started and enabled, joined to the lists
 * the frame hooks run from; disabling takes it out again. Hooks may create, switch off or destroy
 * things at any point, so the passes walk copies, indices and weak handles, and leave holes to be
 * closed between frames. Destroy requests wait in a queue that Frame empties near its end. Engines
 * nest: a new one becomes current and its destructor puts the previous one back.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Device.h"
#include "engine/core/EnableCounts.h"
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

// A static inside a function is made on first use, so hooks can also be registered while other
// globals are still being initialised.
std::vector<std::function<void()>>& resetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

template <class Fn>
void guarded(Component& c, const char* hook, Fn&& fn) {
    detail::guardedHook(c, hook, std::forward<Fn>(fn));
}

// A subclass registered under its base's type reports the base's hooks: give it every hook.
unsigned declaredHooks(const Component& c) {
    const TypeInfo& info = c.typeInfo();
    // typeid on the reference gives the object's run-time class, which differs from cppType when
    // the type information belongs to a base.
    if (info.cppType == nullptr || *info.cppType != typeid(c)) {
        return kAllFrameHooks;
    }
    return info.frameHooks & kAllFrameHooks;
}

template <class Fn>
void forEachHook(unsigned hookBits, Fn&& fn) {
    for (unsigned i = 0; i < static_cast<unsigned>(FrameHook::Count); ++i) {
        if (hookBits & frameHookBit(static_cast<FrameHook>(i))) {
            fn(static_cast<FrameHook>(i));
        }
    }
}

// Counts a running pass, however it ends.
class PassScope {
public:
    explicit PassScope(int& passes) : passes_(passes) { ++passes_; }
    ~PassScope() { --passes_; }
    // A copy would lower the count a second time when it is destroyed.
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

private:
    int& passes_;
};
}  // namespace

// To be called from inside a catch block: the bare throw raises the exception being handled again
// to learn its type, and with none in flight it would end the program.
void detail::reportHookFailure(const Component& c, const char* hook) {
    const std::string where = std::string(hook) + " of " + c.typeInfo().name + " on " +
                              detail::objectPath(c.gameObject()) + " threw";
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(where + ": " + e.what());
    } catch (...) {
        Log::error(where);
    }
}

// One dense list per frame hook: the enabled, started behaviours whose class declares the hook, in
// the order they woke, which is the order the hooks run in. A behaviour that leaves becomes a hole
// (coming back fills it again) until a compaction between frames, so entries move under a running
// pass only when one joins, and the pass then finds its place again.
struct FrameHookLists {
    struct Entry {
        std::uint64_t wakeOrder;
        Component* component;  // null: a hole
    };
    // Entries are sorted by wakeOrder with no order twice, and `holes` is the number of null ones;
    // place and compact depend on this.
    struct List {
        std::vector<Entry> entries;
        std::size_t holes = 0;
    };

    std::array<List, static_cast<std::size_t>(FrameHook::Count)> lists;
    // run compares this before and after a hook to learn whether entries moved. Filling a hole
    // moves nothing and is not counted.
    std::uint64_t joins = 0;  // entries inserted so far
    int passes = 0;           // passes running now

    List& of(FrameHook hook) { return lists[static_cast<std::size_t>(hook)]; }

    // Finds the entry with this order or, if there is none, where it belongs. Holes keep their
    // order, so the binary search works across them.
    static std::vector<Entry>::iterator place(List& list, std::uint64_t wakeOrder) {
        return std::lower_bound(list.entries.begin(), list.entries.end(), wakeOrder,
                                [](const Entry& e, std::uint64_t order) { return e.wakeOrder < order; });
    }

    void add(FrameHook hook, std::uint64_t wakeOrder, Component* c) {
        List& list = of(hook);
        auto at = place(list, wakeOrder);
        if (at != list.entries.end() && at->wakeOrder == wakeOrder) {
            if (at->component == nullptr) {
                --list.holes;  // its own hole: it left earlier in this or a recent frame
            }
            at->component = c;
            return;
        }
        list.entries.insert(at, {wakeOrder, c});  // at the end for a behaviour that just started
        ++joins;
    }

    void remove(FrameHook hook, std::uint64_t wakeOrder, const Component* c) {
        List& list = of(hook);
        auto at = place(list, wakeOrder);
        // Checks the component too, so removing one that already left does not count its hole
        // twice.
        if (at != list.entries.end() && at->wakeOrder == wakeOrder && at->component == c) {
            at->component = nullptr;
            ++list.holes;
        }
    }

    // Holes cost a pass little, and keeping a few makes switching a behaviour off and on cheap.
    void compact() {
        // A pass still running further up, as when a hook calls Frame, holds an index into a list
        // that erasing would shift.
        if (passes > 0) {
            return;
        }
        for (List& list : lists) {
            // Compacts when more than half are holes: of 10 entries, 5 holes stay and 6 are
            // cleared.
            if (list.holes * 2 > list.entries.size()) {
                std::erase_if(list.entries, [](const Entry& e) { return e.component == nullptr; });
                list.holes = 0;
            }
        }
    }

    template <class Fn>
    void run(FrameHook hook, Fn&& fn) {
        List& list = of(hook);
        PassScope scope(passes);
        // Walks by index and reads the size on each turn, since a hook may insert entries and make
        // the vector reallocate.
        for (std::size_t i = 0; i < list.entries.size(); ++i) {
            Component* c = list.entries[i].component;
            if (c == nullptr) {
                continue;
            }
            // Copied before the call, as the entry may be somewhere else after it.
            const std::uint64_t wakeOrder = list.entries[i].wakeOrder;
            const std::uint64_t joinsBefore = joins;
            fn(*c);
            // If a behaviour that woke earlier joins while index 3 runs, the running one moves to
            // 4; without the new lookup it would run twice. Its entry is still there, at worst as
            // a hole, because compaction waits for the pass.
            if (joins != joinsBefore) {
                // Behaviours after this one that joined run in this pass, as they would have.
                i = static_cast<std::size_t>(place(list, wakeOrder) - list.entries.begin());
            }
        }
    }
};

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

Engine::Engine(Options options)
    : options_(std::move(options)), frameLists_(std::make_unique<FrameHookLists>()) {
    previous_ = currentEngine;
    currentEngine = this;
    Time::setState(&time_);
    if (options_.contentDir) {
        Resources::setContentRoot(*options_.contentDir);
    } else {
        Resources::UnloadUnusedAssets();
    }
    // Must come before Prefs is made, whose file path is taken from the data folder.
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
    // Destroys still queued are carried out whatever their time, and before the save, so
    // preferences written by their OnDestroy hooks are kept. This engine stays current until its
    // scenes are gone, as hooks may ask for instance().
    scenes_->unloadAll();
    processDestroys(true);
    prefs_->save();
    scenes_.reset();
    currentEngine = previous_;
    Time::setState(previous_ ? &previous_->time_ : nullptr);
}

// Needs a current engine, as the pointer is not checked; exists() tells whether there is one.
Engine& Engine::instance() {
    return *currentEngine;
}
bool Engine::exists() {
    return currentEngine != nullptr;
}

// The list belongs to the process and not to an engine, so a hook stays registered after the
// engine is gone.
void Engine::addResetHook(std::function<void()> hook) {
    resetHooks().push_back(std::move(hook));
}

void Engine::resetSingletons() {
    // A hook must not register another one from here: growing the vector would invalidate the
    // loop.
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
    // Set before Awake runs, so that a nested activation reaching this component does not wake it
    // twice.
    c.awoken_ = true;
    // A transform counts as awake but gets no slot, wake order or hooks.
    if (c.isTransform_) {
        return;
    }
    // Remembers its index so that unregister finds it without a search; Frame renumbers the slots
    // when it closes gaps.
    c.slot_ = behaviours_.size();
    behaviours_.push_back(&c);
    c.registered_ = true;
    // Orders only grow, so they give one sequence for Start and for the frame hooks.
    c.wakeOrder_ = nextWakeOrder_++;
    c.frameHooks_ = declaredHooks(c);
    // Queued before Awake, so that components woken inside that hook line up behind this one. As
    // the highest order so far it can go at the end without spoiling the queue's sorting.
    pendingStart_.push_back({c.wakeOrder_, c.handle()});
    guarded(c, "Awake", [&] { c.Awake(); });
}

void Engine::enableComponent(Component& c) {
    if (c.onEnableCalled_ || c.isTransform_ || !c.awoken_) {
        return;
    }
    // Set before the hook, so that a disableComponent reached from inside OnEnable is carried out
    // and not ignored.
    c.onEnableCalled_ = true;
    // runStarts met it while it was disabled and dropped it from the queue, so its Start has to be
    // queued again.
    if (c.awaitingEnable_) {
        c.awaitingEnable_ = false;
        queueStart(c);
    }
    detail::countEnable(c.typeInfo());
    // Does nothing before Start has run; runStarts then makes the same call.
    joinFrameLists(c);
    guarded(c, "OnEnable", [&] { c.OnEnable(); });
}

void Engine::disableComponent(Component& c) {
    if (!c.onEnableCalled_) {
        return;
    }
    c.onEnableCalled_ = false;
    leaveFrameLists(c);
    // Pending invokes are not cancelled here; unregister does that.
    scheduler_.stopAll(c);
    guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

void Engine::activateHierarchy(GameObject& o) {
    const std::vector<Ref<Component>> list = componentsOf(o);
    // A hook may destroy or switch off this object, so both are checked again before each
    // component and each child.
    Ref<GameObject> self(&o);
    for (auto& ref : list) {
        Component* c = ref.get();
        if (!self || !o.activeInHierarchy()) {
            return;
        }
        if (!c) {
            continue;
        }
        // Each component is awoken and enabled before the next one awakes, and children follow
        // after the components of their parent.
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
        // A child that a hook moved to another parent is no longer this object's to activate.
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
        // A child switched off by itself was already inactive, and so was everything below it.
        if (child && child->activeSelf_) {
            deactivateHierarchy(*child);
        }
    }
}

void Engine::joinFrameLists(Component& c) {
    // Enabling and starting can come in either order, and both call this; the later call is the
    // one that gets past the check.
    if (c.inFrameLists_ || !c.registered_ || !c.onEnableCalled_ || !c.started_) {
        return;
    }
    c.inFrameLists_ = true;
    forEachHook(c.frameHooks_, [&](FrameHook hook) { frameLists_->add(hook, c.wakeOrder_, &c); });
}

void Engine::leaveFrameLists(Component& c) {
    if (!c.inFrameLists_) {
        return;
    }
    c.inFrameLists_ = false;
    // The hook bits and wake order are fixed in awaken, so this reaches the same entries that
    // joinFrameLists made.
    forEachHook(c.frameHooks_, [&](FrameHook hook) { frameLists_->remove(hook, c.wakeOrder_, &c); });
}

void Engine::unregister(Component& c) {
    leaveFrameLists(c);
    scheduler_.stopAll(c);
    scheduler_.cancelInvoke(c);
    if (c.registered_ && c.slot_ < behaviours_.size() && behaviours_[c.slot_] == &c) {
        // Emptied and not erased: erasing would shift the slots of those behind it and the index
        // of a pass over the list.
        behaviours_[c.slot_] = nullptr;
        behavioursDirty_ = true;
    }
    c.registered_ = false;
}

void Engine::requestDestroy(Object& o, float delay) {
    if (delay <= 0) {
        // A second immediate request is dropped. A delayed one does not set the flag, so the
        // object can still be destroyed sooner.
        if (o.destroyRequested_) {
            return;
        }
        o.destroyRequested_ = true;
    }
    // Due in scaled game time: at time 10 a delay of 2.5 gives 12.5. A negative delay counts as
    // zero.
    pendingDestroy_.push_back({o.handle(), time_.time + std::max(delay, 0.0f)});
}

void Engine::processDestroys(bool all) {
    // Destroys requested by OnDestroy hooks run in the same pass.
    for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
        // A copy, because an OnDestroy hook may add requests and make the vector reallocate.
        PendingDestroy p = pendingDestroy_[i];
        if (!all && p.due > time_.time) {
            continue;
        }
        // Marks the entry as handled; the erase below drops it, along with entries whose target
        // has gone in the meantime.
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
    // The order is OnDisable, OnDestroy, leaving the engine's lists, and then freeing the
    // component. One that was never awake gets no OnDestroy.
    disableComponent(*c);
    if (c->awoken_) {
        guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
    }
    unregister(*c);
    if (GameObject* owner = c->gameObject()) {
        auto& list = owner->components_;
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
        if (it != list.end()) {
            // Taken out of the list first, so that its destructor runs when the owner no longer
            // lists it.
            std::unique_ptr<Component> doomed = std::move(*it);
            list.erase(it);
        }
    }
}

void Engine::callHooks(GameObject& o, bool includeInactive, const std::function<void(Component&)>& fn) {
    // Leaves out an inactive object with everything below it. Whether a component is enabled is
    // not looked at here.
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
    // An object that was not active has nothing to disable.
    if (o.isLive() && o.activeInHierarchy()) {
        deactivateHierarchy(o);
    }
    callHooks(o, true, [&](Component& c) {
        if (c.awoken_ && !c.isTransform_) {
            guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
        }
    });
    // One of the hooks may have destroyed the object already; false tells the caller not to touch
    // it again.
    if (!self) {
        return false;
    }
    // A second walk, so that the OnDestroy hooks have run before components leave the engine's
    // lists, and so that components added by those hooks are reached too.
    callHooks(o, true, [&](Component& c) { unregister(c); });
    return true;
}

void Engine::destroyObjectNow(GameObject& o) {
    if (!retireObject(o)) {
        return;
    }
    // Declared out here so that the object and its subtree are freed at the end of the function,
    // after the owner's list has been closed up.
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
    if (!ObjectBuilder::build(original.sharedDocument(), roots, error)) {
        Log::error("Instantiate " + original.path() + " failed: " + error);
        return nullptr;
    }
    return place(std::move(roots.front()), position, rotation, parent);
}

GameObject* Engine::instantiate(const GameObject& original, Transform* parent) {
    std::string error;
    std::unique_ptr<GameObject> object = ObjectBuilder::copy(original, error);
    if (!object) {
        Log::error("Instantiate " + original.path() + " failed: " + error);
        return nullptr;
    }
    // No position or rotation is passed, so the copy keeps its own.
    return place(std::move(object), nullptr, nullptr, parent);
}

GameObject* Engine::place(std::unique_ptr<GameObject> object, const Vector3* position,
                          const Quaternion* rotation, Transform* parent) {
    GameObject* raw = object.get();
    raw->name_ += "(Clone)";
    GameObject* parentObject = parent ? parent->gameObject() : nullptr;
    if (parentObject) {
        raw->parent_ = parentObject;
        parentObject->children_.push_back(std::move(object));
    } else {
        // Without a parent the object becomes a root of the active scene, and a scene is made if
        // there is none.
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
    // Activation comes last, so Awake and OnEnable see the final name, parent, position and
    // rotation. Under an inactive parent no hook runs yet.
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
        // Read by index, since a hook may grow the vector; null is the slot of a behaviour that
        // was unregistered.
        Component* c = behaviours_[i];
        if (c && c->onEnableCalled_ && c->started_) {
            fn(*c);
        }
    }
}

void Engine::queueStart(Component& c) {
    PendingStart entry{c.wakeOrder_, c.handle()};
    // With orders 3, 7 and 9 in the batch and 3 starting now, a behaviour with order 5 goes in
    // before 7 and starts in this pass. One with order 2 has missed its turn and goes to the queue
    // for the next pass.
    if (startBatch_ && startIndex_ < startBatch_->size() &&
        c.wakeOrder_ > (*startBatch_)[startIndex_].order) {
        // Woke after the Start running now: it would have been met later in this pass.
        auto at = std::upper_bound(
            startBatch_->begin() + static_cast<std::ptrdiff_t>(startIndex_) + 1, startBatch_->end(),
            c.wakeOrder_, [](std::uint64_t order, const PendingStart& p) { return order < p.order; });
        startBatch_->insert(at, std::move(entry));
        return;
    }
    // Stays true while entries arrive in rising order, so runStarts sorts only when one came late.
    pendingStartSorted_ =
        pendingStartSorted_ && (pendingStart_.empty() || pendingStart_.back().order < c.wakeOrder_);
    pendingStart_.push_back(std::move(entry));
}

void Engine::runStarts() {
    if (pendingStart_.empty()) {
        return;
    }
    std::vector<PendingStart> batch;
    // Behaviours awoken during this pass land in the emptied member queue and wait for the next
    // call.
    batch.swap(pendingStart_);
    if (!pendingStartSorted_) {
        std::stable_sort(batch.begin(), batch.end(),
                         [](const PendingStart& a, const PendingStart& b) { return a.order < b.order; });
        pendingStartSorted_ = true;
    }
    // A behaviour that is awake but not enabled leaves the queue, rather than being looked at every
    // frame: its first OnEnable puts it back (a spawner's hidden creatures keep many such).
    startBatch_ = &batch;
    // The index is a member so that queueStart knows how far the pass has come, and the size is
    // read again because it may insert into the batch.
    for (startIndex_ = 0; startIndex_ < batch.size(); ++startIndex_) {
        auto h = batch[startIndex_].handle.lock();
        if (!h || !h->object) {
            continue;
        }
        auto* c = static_cast<Component*>(h->object);
        if (c->started_) {
            continue;
        }
        if (!c->onEnableCalled_) {
            c->awaitingEnable_ = true;
            continue;
        }
        // Set, and joined to the lists, before Start runs, so that a Start which disables its own
        // behaviour takes it out again. Frame runs its hooks after this pass, so a behaviour can
        // update in the frame it starts in.
        c->started_ = true;
        joinFrameLists(*c);
        guarded(*c, "Start", [&] { c->Start(); });
    }
    // The batch is a local variable, so the pointer to it must not outlive this call.
    startBatch_ = nullptr;
    startIndex_ = 0;
}

void Engine::runFixedSteps() {
    time_.fixedAccumulator += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    // With a step of 0.02 and frames of 0.05, the first frame runs 2 steps and carries 0.01 over,
    // and the next runs 3. The small tolerance keeps rounding from putting off a step that is due.
    // The step must be above zero, or the loop would not end.
    while (time_.fixedAccumulator + 1e-9 >= step) {
        time_.fixedAccumulator -= step;
        time_.fixedTime += step;
        time_.inFixedStep = true;
        frameLists_->run(FrameHook::FixedUpdate,
                         [](Component& c) { guarded(c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
        runPhase(FramePhase::FixedStep);
        scheduler_.resume(WaitKind::FixedUpdate, time_.time, time_.unscaledTime);
        time_.inFixedStep = false;
    }
}

void Engine::runPhase(FramePhase phase) {
    // A hook added during the pass (a layer's first object made inside another hook) runs from the
    // next pass; the deque keeps the running hook where it is while the list grows.
    auto& hooks = phaseHooks_[static_cast<int>(phase)];
    for (std::size_t i = 0, n = hooks.size(); i < n; ++i) {
        hooks[i]();
    }
}

void Engine::Frame(float dt) {
    dt = std::max(dt, 0.0f);
    time_.frameCount += 1;
    time_.unscaledDeltaTime = dt;
    time_.unscaledTime += dt;
    // The cap comes before the scale: a dt of 0.5 with a maximum of 0.1 and a scale of 2 gives
    // 0.2, while the unscaled time advances by the full 0.5. The cap also limits how many fixed
    // steps a slow frame can ask for.
    time_.deltaTime = std::min(dt, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;

    // Comes before the starts, so that behaviours woken here can start and update in this same
    // frame.
    scenes_->processPending();
    runStarts();
    runFixedSteps();
    runPhase(FramePhase::Input);
    frameLists_->run(FrameHook::Update, [](Component& c) { guarded(c, "Update", [&] { c.Update(); }); });
    scheduler_.runInvokes(time_.time);
    scheduler_.resume(WaitKind::NextFrame, time_.time, time_.unscaledTime);
    runPhase(FramePhase::Animation);
    runPhase(FramePhase::Tweens);
    // Runs after the animation and tween phases, so these hooks see the results of both for this
    // frame.
    frameLists_->run(FrameHook::LateUpdate,
                     [](Component& c) { guarded(c, "LateUpdate", [&] { c.LateUpdate(); }); });
    runPhase(FramePhase::LateUpdate);
    runPhase(FramePhase::Render);
    frameLists_->run(FrameHook::OnGUI, [](Component& c) { guarded(c, "OnGUI", [&] { c.OnGUI(); }); });
    scheduler_.resume(WaitKind::EndOfFrame, time_.time, time_.unscaledTime);
    // Until here, objects whose destruction was requested during the frame still exist, for
    // rendering and OnGUI too.
    processDestroys(false);
    scheduler_.sweep();
    // Closes the gaps unregister left and renumbers the slots, which it relies on to find a
    // behaviour.
    if (behavioursDirty_) {
        std::erase(behaviours_, nullptr);
        for (std::size_t i = 0; i < behaviours_.size(); ++i) {
            behaviours_[i]->slot_ = i;
        }
        behavioursDirty_ = false;
    }
    frameLists_->compact();
    // Many changes within a frame cost one save.
    if (prefs_->dirty()) {
        prefs_->save();
    }
}

void Engine::Step(float seconds, float frameLength) {
    if (frameLength <= 0) {
        return;
    }
    // Rounds up, so at least the time asked for is run: 0.25 at 0.1 gives 3 frames. The small
    // deduction keeps a quotient like 10.000001 from becoming 11, and even zero seconds runs one
    // frame.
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
    // Set before the hooks run, so that one which asks to quit again does not start a second
    // round.
    quitNotified_ = true;
    forEachBehaviour([](Component& c) { guarded(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); }); });
    // Keeps what the quit hooks stored, as no further frame may come to save it.
    prefs_->save();
}

GameObject* Instantiate(const Template& original, Transform* parent) {
    // The null position and rotation leave the object where its template puts it.
    return Engine::instance().instantiate(original, nullptr, nullptr, parent);
}

GameObject* Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return Engine::instance().instantiate(original, &position, &rotation, parent);
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    return Engine::instance().instantiate(original, parent);
}

GameObject* Instantiate(std::string_view templatePath, Transform* parent) {
    // Held until the call returns, so the template stays loaded while the object is built from it.
    auto t = Resources::Load<Template>(templatePath);
    if (!t) {
        Log::error("Instantiate: no template \"" + std::string(templatePath) + "\"");
        return nullptr;
    }
    return Instantiate(*t, parent);
}

}  // namespace eng
