/*
 * Runs a scene switch as a state machine: Update calls one handler per frame, picked by the
 * current state, and the handler sets the state that follows. SwitchScene only records the wanted
 * name; UpdateRun sees that it differs from the current one and starts the round from Reset
 * through Preload, Load, Unload, Postload and Ready back to Run. A failed load goes straight back
 * to Run on the old scene.
 */
#include "game/core/AbstractSceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

ENGINE_REGISTER_COMPONENT(AbstractSceneManager, eng::Component)

AbstractSceneManager::~AbstractSceneManager() = default;

void AbstractSceneManager::Awake() {
    eng::DontDestroyOnLoad(gameObject());
    // None runs the Ready step, so the first frame reports the scene the manager was made in.
    _UpdateDelegates = {&AbstractSceneManager::UpdateReady,   &AbstractSceneManager::UpdateReset,
                        &AbstractSceneManager::UpdatePreload, &AbstractSceneManager::UpdateLoad,
                        &AbstractSceneManager::UpdateUnload,  &AbstractSceneManager::UpdatePostload,
                        &AbstractSceneManager::UpdateReady,   &AbstractSceneManager::UpdateRun};
    _CurrentSceneParams.clear();
    eng::Scene* active = eng::Engine::instance().scenes().GetActiveScene();
    _CurrentSceneName = active ? active->name() : std::string();
    // Equal names mean that UpdateRun finds nothing to do until SwitchScene is called.
    _NextSceneName = _CurrentSceneName;
}

void AbstractSceneManager::OnDestroy() {
    // Null entries make any later Update do nothing.
    _UpdateDelegates = {};
}

void AbstractSceneManager::Update() {
    // The state value is the table index, so the table in Awake must keep the order of
    // SceneStateEnum: Load is 3 and picks the fourth entry, UpdateLoad.
    const auto index = static_cast<std::size_t>(_SceneState);
    if (index < _UpdateDelegates.size() && _UpdateDelegates[index]) {
        (this->*_UpdateDelegates[index])();
    }
}

void AbstractSceneManager::SwitchScene(const std::string& nextSceneName, std::vector<std::any> parameters) {
    // Compared with the requested scene, not the current one, so a repeated request is dropped
    // together with its parameters. If C is requested while B loads, B still finishes and becomes
    // current, then UpdateRun sees B differ from C and starts another round.
    if (nextSceneName != _NextSceneName) {
        _NextSceneName = nextSceneName;
        _CurrentSceneParams = std::move(parameters);
    }
}

void AbstractSceneManager::UpdateReset() {
    // An empty name means there is no scene to close.
    if (!_CurrentSceneName.empty()) {
        OnCurrentSceneClose();
        if (ShallCallGCCollectOnCurrentSceneClose()) {
            CollectUnreferencedMemory();
        }
    }
    _SceneState = SceneStateEnum::Preload;
}

void AbstractSceneManager::UpdatePreload() {
    OnNextScenePreload();
    _LoadingSceneName = _NextSceneName;
    _SceneLoadTask =
        eng::Engine::instance().scenes().LoadSceneAsync(_LoadingSceneName, eng::LoadSceneMode::Single);
    _SceneState = SceneStateEnum::Load;
}

void AbstractSceneManager::UpdateLoad() {
    if (_SceneLoadTask && !_SceneLoadTask->isDone()) {
        OnNextSceneLoadProgressUpdate(_SceneLoadTask->progress());
        return;
    }
    const bool loaded = _SceneLoadTask && _SceneLoadTask->succeeded();
    // Outcome and error text are taken before the task is released below.
    const std::string error = _SceneLoadTask ? _SceneLoadTask->error() : std::string("no load was started");
    _SceneLoadTask.reset();
    if (!loaded) {
        // The old scene is still there: stay on it and drop this switch (a newer request still goes on).
        eng::Log::error("AbstractSceneManager: cannot switch to scene \"" + _LoadingSceneName +
                        "\": " + error);
        // Making the names equal keeps UpdateRun from starting the same failed load over and over.
        if (_NextSceneName == _LoadingSceneName) {
            _NextSceneName = _CurrentSceneName;
        }
        _LoadingSceneName.clear();
        _SceneState = SceneStateEnum::Run;
        return;
    }
    _SceneState = _CurrentSceneName.empty() ? SceneStateEnum::Postload : SceneStateEnum::Unload;
}

void AbstractSceneManager::UpdateUnload() {
    // The first pass starts the release and waits a frame; the optional being set is what marks it
    // as started.
    if (!_ResourceUnloadTask) {
        OnCurrentScenePreUnLoad();
        eng::Resources::UnloadUnusedAssets();
        _ResourceUnloadTask = ResourceUnloadTask{};
        return;
    }
    if (!_ResourceUnloadTask->isDone) {
        OnCurrentSceneUnLoadProgressUpdate(_ResourceUnloadTask->progress);
        return;
    }
    _ResourceUnloadTask.reset();
    _SceneState = SceneStateEnum::Postload;
}

void AbstractSceneManager::UpdatePostload() {
    // Runs before the names move on, so CurrentSceneName still gives the old scene inside this
    // hook.
    OnNextScenePostLoad();
    _PreviousSceneName = _CurrentSceneName;
    _CurrentSceneName = _LoadingSceneName;
    _LoadingSceneName.clear();
    _SceneState = SceneStateEnum::Ready;
}

void AbstractSceneManager::UpdateReady() {
    if (ShallCallGCCollectOnCurrentSceneReady()) {
        CollectUnreferencedMemory();
    }
    // Set before the hook, which therefore already sees the Run state.
    _SceneState = SceneStateEnum::Run;
    OnCurrentSceneReadyAndRunning();
}

void AbstractSceneManager::UpdateRun() {
    if (_CurrentSceneName != _NextSceneName) {
        _SceneState = SceneStateEnum::Reset;
    }
}
