#pragma once

#include <any>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class AsyncOperation;
}

// Switches from one scene to the next through a fixed sequence of states, one step per frame, with an
// overridable operation at each stage. A reusable base: derive from it and override the stages.
class AbstractSceneManager : public eng::Component {
    ENGINE_COMPONENT(AbstractSceneManager)
public:
    enum class SceneStateEnum {
        None = 0,
        Reset = 1,
        Preload = 2,
        Load = 3,
        Unload = 4,
        Postload = 5,
        Ready = 6,
        Run = 7,
        Count_ = 8
    };

    ~AbstractSceneManager() override = 0;

    void Awake() override;
    void Start() override {}
    void OnDestroy() override;
    void Update() override;

    // Starts a switch when the name differs from the scene that is next already.
    virtual void SwitchScene(const std::string& nextSceneName, std::vector<std::any> parameters = {});

    const std::string& CurrentSceneName() const { return _CurrentSceneName; }
    const std::vector<std::any>& CurrentSceneParams() const { return _CurrentSceneParams; }

protected:
    virtual void OnCurrentSceneClose() {}
    virtual bool ShallCallGCCollectOnCurrentSceneClose() { return true; }
    virtual void OnNextScenePreload() {}
    virtual void OnNextSceneLoadProgressUpdate(float /*progress*/) {}
    virtual void OnCurrentScenePreUnLoad() {}
    virtual void OnCurrentSceneUnLoadProgressUpdate(float /*progress*/) {}
    virtual void OnNextScenePostLoad() {}
    virtual bool ShallCallGCCollectOnCurrentSceneReady() { return false; }
    virtual void OnCurrentSceneReadyAndRunning() {}
    // Memory is freed as it goes in this runtime; kept as the point where a collection would run.
    virtual void CollectUnreferencedMemory() {}

    const std::string& PreviousSceneName() const { return _PreviousSceneName; }
    const std::string& NextSceneName() const { return _NextSceneName; }
    SceneStateEnum SceneState() const { return _SceneState; }
    void SetCurrentSceneParams(std::vector<std::any> parameters) {
        _CurrentSceneParams = std::move(parameters);
    }

private:
    // The release of unreferenced assets; it finishes as soon as it starts here.
    struct ResourceUnloadTask {
        bool isDone = true;
        float progress = 1;
    };

    void UpdateReset();
    void UpdatePreload();
    void UpdateLoad();
    void UpdateUnload();
    void UpdatePostload();
    void UpdateReady();
    void UpdateRun();

    std::vector<std::any> _CurrentSceneParams;
    std::string _PreviousSceneName;
    std::string _CurrentSceneName;
    std::string _NextSceneName;
    // The scene the running load brings; a switch requested meanwhile must not rename it.
    std::string _LoadingSceneName;
    std::shared_ptr<eng::AsyncOperation> _SceneLoadTask;
    std::optional<ResourceUnloadTask> _ResourceUnloadTask;
    SceneStateEnum _SceneState = SceneStateEnum::None;
    std::array<void (AbstractSceneManager::*)(), static_cast<std::size_t>(SceneStateEnum::Count_)>
        _UpdateDelegates{};
};
