#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace eng {

class Component;
class Device;
class GameObject;
class Prefs;
class SceneManager;
class Template;
struct Quaternion;
struct Vector3;
class Transform;
struct FrameHookLists;

// Points in the frame where subsystems built on the core (physics, input, animation, tweens, render)
// hook in. LateUpdate runs right after the components' LateUpdate hooks.
enum class FramePhase { FixedStep, Input, Animation, Tweens, LateUpdate, Render, Count };

// The engine: owns the scenes, the clock, the scheduler and the services; runs one frame at a time.
class Engine {
public:
    struct Options {
        std::optional<std::filesystem::path> contentDir;
        std::optional<std::filesystem::path> dataDir;
        std::optional<std::uint32_t> randomSeed;
        std::optional<std::string> deviceId;  // tests fix it
    };

    explicit Engine(Options options);
    Engine() : Engine(Options{}) {}
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& instance();
    static bool exists();

    // One frame of `dt` seconds of real time.
    void Frame(float dt);
    // Whole frames of a fixed length on the virtual clock until `seconds` have passed.
    void Step(float seconds, float frameLength = 1.0f / 30.0f);
    void StepFrames(int frames, float frameLength = 1.0f / 30.0f);

    SceneManager& scenes() { return *scenes_; }
    Scheduler& scheduler() { return scheduler_; }
    Prefs& prefs() { return *prefs_; }
    Device& device() { return *device_; }
    Time::State& clock() { return time_; }

    // Application notifications, passed to every live component.
    void notifyFocus(bool hasFocus);
    void notifyPause(bool paused);
    void notifyQuit();
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    void addPhaseHook(FramePhase phase, std::function<void()> hook);

    // Singletons of the layers above register how to drop their state; tests call resetSingletons.
    static void addResetHook(std::function<void()> hook);
    static void resetSingletons();

    // Object lifecycle, used by GameObject and the scene manager.
    void awaken(Component& c);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void activateHierarchy(GameObject& o);
    void deactivateHierarchy(GameObject& o);
    void requestDestroy(Object& o, float delay);
    void destroyNow(Object& o);
    // Runs the destroy hooks of an object and its children and takes them off the frame; the caller
    // frees them. False when a hook already destroyed the object.
    bool retireObject(GameObject& o);
    void processDestroys(bool all);
    GameObject* instantiate(const Template& original, const Vector3* position, const Quaternion* rotation,
                            Transform* parent);
    GameObject* instantiate(const GameObject& original, Transform* parent);

private:
    // Puts a built tree under `parent` (or at the root of the active scene) and wakes it.
    GameObject* place(std::unique_ptr<GameObject> object, const Vector3* position, const Quaternion* rotation,
                      Transform* parent);
    static std::vector<Ref<Component>> componentsOf(const GameObject& o);
    static std::vector<Ref<GameObject>> childrenOf(const GameObject& o);
    void unregister(Component& c);
    template <class Fn>
    void forEachBehaviour(Fn&& fn);
    // Enabled and started behaviours are in the list of every frame hook their class declares.
    void joinFrameLists(Component& c);
    void leaveFrameLists(Component& c);
    void runStarts();
    void runFixedSteps();
    void runPhase(FramePhase phase);
    void destroyObjectNow(GameObject& o);
    void callHooks(GameObject& o, bool includeInactive, const std::function<void(Component&)>& fn);

    Options options_;
    Time::State time_;
    Scheduler scheduler_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<Device> device_;
    std::vector<Component*> behaviours_;
    bool behavioursDirty_ = false;
    std::unique_ptr<FrameHookLists> frameLists_;
    std::uint64_t nextWakeOrder_ = 0;
    // Awoken or first enabled, not started, by wake order: Start runs in the order behaviours woke.
    struct PendingStart {
        std::uint64_t order;
        std::weak_ptr<ObjectHandle> handle;
    };
    std::vector<PendingStart> pendingStart_;
    bool pendingStartSorted_ = true;
    // The pass of runStarts under way, so that a behaviour enabled by a Start that woke after the one
    // running still starts in this pass.
    std::vector<PendingStart>* startBatch_ = nullptr;
    std::size_t startIndex_ = 0;
    void queueStart(Component& c);
    struct PendingDestroy {
        std::weak_ptr<ObjectHandle> target;
        double due;
    };
    std::vector<PendingDestroy> pendingDestroy_;
    std::deque<std::function<void()>> phaseHooks_[static_cast<int>(FramePhase::Count)];
    bool quitRequested_ = false;
    bool quitNotified_ = false;
    Engine* previous_ = nullptr;
};

// Places a copy of a template; at the origin of its parent (or of the active scene) by default.
GameObject* Instantiate(const Template& original, Transform* parent = nullptr);
GameObject* Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// A copy of a live object made by content (a cell template inside a window, say), named with
// "(Clone)", under `parent` or at the root of the active scene; null (and a log line) for an object
// made by code.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
// By resource path ("prefabs/ui/ItemCell"); null (and a log line) when there is no such template.
GameObject* Instantiate(std::string_view templatePath, Transform* parent = nullptr);

// Searches every loaded scene, the persistent one included.
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

}  // namespace eng

#include "engine/core/FindObjects.h"
