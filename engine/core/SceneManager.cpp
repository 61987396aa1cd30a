/*
 * Loads, tracks and unloads scenes, and reports the results through operation objects and callback
 * lists. Requests go into a pending queue, and processPending later carries them out through
 * loadNow and unloadNow; LoadSceneNow skips the queue. The loaded scenes are owned by one list,
 * and the active scene is a plain pointer into it, so the pointer must be moved on whenever its
 * scene leaves the list. The persistent scene is held apart from that list, which keeps it out of
 * lookups, counts and scene changes.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Document.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"

namespace eng {

// An operation that is already done runs the callback inside this call; otherwise it is kept until
// complete().
void AsyncOperation::onCompleted(std::function<void(AsyncOperation&)> callback) {
    if (done_) {
        callback(*this);
    } else {
        callbacks_.push_back(std::move(callback));
    }
}

// The result fields are set before the callbacks run, so a callback reads the final state. The
// list is moved to a local first: a callback that registers another finds done_ set and runs it at
// once, without touching the list being walked.
void AsyncOperation::complete(bool ok, std::string error) {
    done_ = true;
    succeeded_ = ok;
    progress_ = 1;
    error_ = std::move(error);
    auto callbacks = std::move(callbacks_);
    for (auto& cb : callbacks) {
        cb(*this);
    }
}

SceneManager::SceneManager() = default;

SceneManager::~SceneManager() = default;

// Several loaded scenes may share a name; the one loaded or created earliest wins.
Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& s : scenes_) {
        if (s->name() == name) {
            return s.get();
        }
    }
    return nullptr;
}

Scene* SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= sceneCount()) {
        return nullptr;
    }
    return scenes_[static_cast<std::size_t>(index)].get();
}

// Accepts only a scene in the loaded list, so null and the persistent scene return false. Setting
// the scene that is already active returns true without calling activeSceneChanged.
bool SceneManager::SetActiveScene(Scene* scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == scene; });
    if (it == scenes_.end()) {
        return false;
    }
    Scene* previous = active_;
    active_ = scene;
    if (previous != scene) {
        activeSceneChanged.call(previous, scene);
    }
    return true;
}

Scene* SceneManager::CreateScene(std::string_view name) {
    auto scene = std::make_unique<Scene>(std::string(name), nextHandle_++);
    scene->loaded_ = true;
    Scene* raw = scene.get();
    scenes_.push_back(std::move(scene));
    // Assigned directly, so becoming active this way does not call activeSceneChanged.
    if (!active_) {
        active_ = raw;
    }
    return raw;
}

// Made on first use, with a handle from the same counter as the other scenes, so handles do not
// collide.
Scene* SceneManager::persistentScene() {
    if (!persistent_) {
        persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", nextHandle_++);
        persistent_->loaded_ = true;
    }
    return persistent_.get();
}

std::vector<Scene*> SceneManager::allScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) {
        out.push_back(s.get());
    }
    if (persistent_) {
        out.push_back(persistent_.get());
    }
    return out;
}

std::shared_ptr<AsyncOperation> SceneManager::queue(Pending::Kind kind, std::string_view name,
                                                    LoadSceneMode mode, bool async) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = std::string(name);
    // The ready frame is the next one, so a request made in frame 10 cannot run before frame 11,
    // even if processPending comes later in frame 10.
    pending_.push_back({kind, std::string(name), mode, op, Time::frameCount() + 1, async});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    return queue(Pending::Kind::Load, name, mode, false);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    return queue(Pending::Kind::Load, name, mode, true);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    // The mode only fills the field; the unload branch of processPending does not read it.
    return queue(Pending::Kind::Unload, name, LoadSceneMode::Additive, true);
}

void SceneManager::processPending() {
    const std::int64_t now = Time::frameCount();
    // Operations queued by the callbacks below wait for a later frame.
    std::vector<Pending> due;
    // Due entries are moved out before any of them runs, because loads, unloads and callbacks may
    // queue more operations and so change pending_.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->readyFrame <= now) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : due) {
        // The progress value marks whether an async operation has had its first pass. Requested in
        // frame 10, it is set to 0.9 in frame 11, goes back into the queue for frame 12, and does
        // its real work there. A synchronous one runs in frame 11.
        if (p.async && p.op->progress_ < 0.9f) {
            // An asynchronous load reads its document first and finishes a frame later.
            p.op->progress_ = 0.9f;
            p.readyFrame = now + 1;
            pending_.push_back(std::move(p));
            continue;
        }
        std::string error;
        bool ok = false;
        if (p.kind == Pending::Kind::Load) {
            ok = loadNow(p.name, p.mode, error);
        } else {
            Scene* scene = GetSceneByName(p.name);
            ok = scene && unloadNow(scene);
            if (!ok) {
                error = "scene \"" + p.name + "\" is not loaded";
                Log::error("unload failed: " + error);
            }
        }
        // For a load this comes after the objects are activated and sceneLoaded has been called.
        // Failures complete the operation too, with the error text.
        p.op->complete(ok, error);
    }
}

bool SceneManager::LoadSceneNow(std::string_view name, LoadSceneMode mode, std::string* error) {
    std::string why;
    bool ok = loadNow(std::string(name), mode, why);
    if (error) {
        *error = why;
    }
    return ok;
}

bool SceneManager::loadNow(const std::string& name, LoadSceneMode mode, std::string& error) {
    const std::string resourcePath = "scenes/" + name;
    std::string why;
    // The reason for a failed lookup is collected in why and wrapped into the error together with
    // the full resource path.
    auto file = Resources::resolve(resourcePath, {".xml"}, why);
    if (!file) {
        error = "scene \"" + name + "\" not found (" + resourcePath + ".xml: " + why + ")";
        Log::error("scene load failed: " + error);
        return false;
    }
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto doc = parseDocument(resourcePath + ".xml", text.str(), false, error);
    // The roots are built into a local list, so a failed build discards them without a scene ever
    // being registered.
    std::vector<std::unique_ptr<GameObject>> roots;
    if (!doc || !ObjectBuilder::build(doc, roots, error)) {
        Log::error("scene load failed: " + error);
        return false;
    }
    // The new scene is complete before the old ones go, so a broken document leaves them in place.
    if (mode == LoadSceneMode::Single) {
        // With A active and B loaded, unloading A makes B active, unloading B leaves null, and
        // SetActiveScene below then reports the change from null to the new scene. Listeners
        // therefore see each of these steps.
        while (!scenes_.empty()) {
            unloadNow(scenes_.front().get());
        }
    }
    auto scene = std::make_unique<Scene>(name, nextHandle_++);
    scene->path_ = resourcePath;
    scene->loaded_ = true;
    Scene* raw = scene.get();
    scenes_.push_back(std::move(scene));
    // All roots are attached before anything is activated or announced, so callbacks find the
    // whole scene in place.
    for (auto& root : roots) {
        root->scene_ = raw;
        raw->roots_.push_back(std::move(root));
    }
    if (mode == LoadSceneMode::Single || !active_) {
        SetActiveScene(raw);
    }
    Engine& engine = Engine::instance();
    // The loop walks a copy of the root pointers, so roots added during activation are not visited
    // here. Roots that are switched off themselves stay inactive.
    for (GameObject* root : raw->GetRootGameObjects()) {
        if (root->activeSelf()) {
            engine.activateHierarchy(*root);
        }
    }
    sceneLoaded.call(*raw, mode);
    return true;
}

// Returns false for a scene that is not in the loaded list. Retires the roots first, then destroys
// them, and only then takes the scene off the list and tells the listeners.
bool SceneManager::unloadNow(Scene* scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == scene; });
    if (it == scenes_.end()) {
        return false;
    }
    Engine& engine = Engine::instance();
    std::vector<Ref<GameObject>> roots;
    for (GameObject* root : scene->GetRootGameObjects()) {
        roots.emplace_back(root);
    }
    for (auto& root : roots) {
        // Each reference is tested when its turn comes, so a root that is gone by then is skipped.
        if (GameObject* o = root.get()) {
            engine.retireObject(*o);
        }
    }
    scene->roots_.clear();
    scene->loaded_ = false;
    // The local owner keeps the scene alive through both callbacks. They receive a valid scene
    // that has no roots and reports itself as not loaded; it is destroyed on return.
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    if (active_ == scene) {
        // The earliest remaining scene takes over, or null when none is left.
        active_ = scenes_.empty() ? nullptr : scenes_.front().get();
        activeSceneChanged.call(scene, active_);
    }
    sceneUnloaded.call(*owned);
    return true;
}

void SceneManager::unloadAll() {
    while (!scenes_.empty()) {
        unloadNow(scenes_.front().get());
    }
    if (persistent_) {
        Engine& engine = Engine::instance();
        // The persistent scene object itself stays; only its roots are destroyed.
        for (GameObject* root : persistent_->GetRootGameObjects()) {
            engine.destroyNow(*root);
        }
    }
    // Dropped operations are not completed, so their callbacks do not run.
    pending_.clear();
}

// Moves the whole hierarchy that contains the object, since only a root sits in a scene's list.
// Does nothing when the root has no scene or is already persistent.
void SceneManager::moveToPersistent(GameObject* object) {
    GameObject* root = object->root();
    Scene* from = root->scene_;
    Scene* to = persistentScene();
    if (!from || from == to) {
        return;
    }
    auto it = std::find_if(from->roots_.begin(), from->roots_.end(),
                           [&](const auto& p) { return p.get() == root; });
    if (it == from->roots_.end()) {
        return;
    }
    // Ownership passes through a local pointer, because erasing an entry that still owned the root
    // would destroy it.
    std::unique_ptr<GameObject> owned = std::move(*it);
    from->roots_.erase(it);
    root->scene_ = to;
    to->roots_.push_back(std::move(owned));
}

}  // namespace eng
