#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"

namespace eng {

class GameObject;
struct ObjectDesc;

enum class LoadSceneMode { Single, Additive };

// A scene load or unload under way. Completes on a later frame; `succeeded` tells how it ended.
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    bool succeeded() const { return succeeded_; }
    float progress() const { return progress_; }
    const std::string& error() const { return error_; }
    const std::string& sceneName() const { return sceneName_; }
    // Called once when the operation is done (successfully or not).
    void onCompleted(std::function<void(AsyncOperation&)> callback);

private:
    friend class SceneManager;
    void complete(bool ok, std::string error);
    std::string sceneName_;
    bool done_ = false;
    bool succeeded_ = false;
    float progress_ = 0;
    std::string error_;
    std::vector<std::function<void(AsyncOperation&)>> callbacks_;
};

// A list of callbacks that can be removed again by the id `add` returned.
template <class... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;
    int add(Callback cb) {
        entries_.push_back({nextId_, std::move(cb)});
        return nextId_++;
    }
    void remove(int id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }
    void call(Args... args) {
        auto snapshot = entries_;  // a callback may add or remove others
        for (auto& e : snapshot) {
            e.callback(args...);
        }
    }

private:
    struct Entry {
        int id;
        Callback callback;
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

// Loads scene documents (content/scenes/NAME.xml), keeps the loaded scenes and the active one.
class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    // Both complete at the start of a later frame; the async form reports progress first.
    std::shared_ptr<AsyncOperation> LoadScene(std::string_view name,
                                              LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    // Builds a scene from its document right now; for the app's start and for tests.
    bool LoadSceneNow(std::string_view name, LoadSceneMode mode, std::string* error = nullptr);

    Scene* GetActiveScene() const { return active_; }
    bool SetActiveScene(Scene* scene);
    Scene* GetSceneByName(std::string_view name) const;
    bool IsLoaded(std::string_view name) const { return GetSceneByName(name) != nullptr; }
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    Scene* GetSceneAt(int index) const;
    // A new empty scene made in code; it becomes active when none is.
    Scene* CreateScene(std::string_view name);
    // The scene of objects kept across scene changes; not counted among the loaded scenes.
    Scene* persistentScene();
    // Loaded scenes, then the persistent one.
    std::vector<Scene*> allScenes() const;

    CallbackList<Scene&, LoadSceneMode> sceneLoaded;
    CallbackList<Scene&> sceneUnloaded;
    CallbackList<Scene*, Scene*> activeSceneChanged;

    // Runs the operations that are due; called by the frame loop at the start of a frame.
    void processPending();
    void unloadAll();
    void moveToPersistent(GameObject* object);

private:
    struct Pending {
        enum class Kind { Load, Unload } kind;
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
        std::int64_t readyFrame;
        bool async;
    };
    std::shared_ptr<AsyncOperation> queue(Pending::Kind kind, std::string_view name, LoadSceneMode mode,
                                          bool async);
    bool loadNow(const std::string& name, LoadSceneMode mode, std::string& error);
    bool unloadNow(Scene* scene);

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::vector<Pending> pending_;
    int nextHandle_ = 1;
};

}  // namespace eng
