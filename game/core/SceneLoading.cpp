/*
 * Keeps one loading screen alive across scene loads and carries out the change from one region to
 * another. LoadScene checks the target, unloads the current region with its extra scenes and
 * requests the new one. SceneLoaded then brings in the extra scenes, loads the slot and drops the
 * screen, while RegionLoadFailed tries the old region once and otherwise goes to the menu.
 * IsLoading refuses a second change meanwhile. The region change and the settings flow share the
 * map of extra scene operations, so both can tell what is still in progress.
 */
#include "game/core/SceneLoading.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/core/Events.h"
#include "game/core/Localization.h"
#include "game/core/MyGameManager.h"
#include "game/core/MyMusic.h"
#include "game/core/PanelSettings.h"
#include "game/core/ParseObjects.h"
#include "game/core/QualityManager.h"
#include "game/core/SceneCollection.h"
#include "game/core/SceneController.h"
#include "game/core/SceneLoader.h"
#include "game/core/WorldEvents.h"
#include "game/persistence/SaveManager.h"
#include "game/player/MyPlayer.h"
#include "game/player/PanelInteraction.h"
#include "game/quests/ActionReports.h"
#include "game/services/MyAppodeal.h"
#include "game/world/SceneIsland.h"

ENGINE_REGISTER_COMPONENT(SceneLoading, eng::Component)

namespace {

eng::Ref<SceneLoading>& published() {
    // A local static is built on first use, so it does not depend on the order in which other
    // files' static objects are initialised.
    static eng::Ref<SceneLoading> instance;
    return instance;
}

[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook([] { published().reset(); }), true);

eng::SceneManager& scenes() {
    return eng::Engine::instance().scenes();
}

bool sceneExists(const std::string& name) {
    std::string why;
    return eng::Resources::resolve("scenes/" + name, {".xml"}, why).has_value();
}

void showCaveEffect(const SceneTemplate* definition) {
    SceneController* hud = SceneController::instance;
    if (hud && hud->caveEffect && definition) {
        hud->caveEffect->SetActive(!definition->useWeather);
    }
}

}  // namespace

void SceneLoading::reflect(eng::Reflector& r) {
    r.field("sceneLoading", &SceneLoading::sceneLoading)
        .field("loader", &SceneLoading::loader)
        .field("notice", &SceneLoading::notice)
        .field("noticeText", &SceneLoading::noticeText)
        .field("SPEED", &SceneLoading::SPEED);
}

SceneLoading* SceneLoading::instance() {
    if (SceneLoading* loading = published().get()) {
        return loading;
    }
    // Covers the time before Awake has published a loading screen. One marked as a duplicate is
    // about to be destroyed and is passed over.
    for (SceneLoading* found : eng::FindObjectsOfType<SceneLoading>(true)) {
        if (!found->duplicate_) {
            return found;
        }
    }
    return nullptr;
}

void SceneLoading::Awake() {
    SceneLoading* first = published().get();
    if (first && first != this) {
        // The scene that holds the loading screen was loaded again: the first one stays.
        duplicate_ = true;
        eng::Destroy(gameObject());
        return;
    }
    eng::DontDestroyOnLoad(gameObject());
    Events::instance().AddListener(this, &SceneLoading::OnUILoaded);
    ShowLoadingScreen(false);
    if (notice) {
        notice->SetActive(false);
    }
    published() = eng::Ref<SceneLoading>(this);
}

void SceneLoading::Update() {
    if (loader) {
        loader->Rotate(eng::Vector3(0, 0, SPEED));
    }
    // A negative time means no notice is showing. The clock is the real time since startup, not
    // game time.
    if (noticeUntil_ >= 0 && eng::Time::realtimeSinceStartup() >= noticeUntil_) {
        noticeUntil_ = -1;
        if (notice) {
            notice->SetActive(false);
        }
    }
}

void SceneLoading::ShowNotice(const std::string& key) {
    const std::string text = Localization::GetText(key);
    eng::Log::warning("loading: " + text);
    if (!notice || !noticeText) {
        return;
    }
    noticeText->setText(text);
    notice->SetActive(true);
    // A new notice replaces the text and starts the time afresh: shown at 10 and again at 12, it
    // ends kNoticeSeconds after 12.
    noticeUntil_ = eng::Time::realtimeSinceStartup() + kNoticeSeconds;
}

void SceneLoading::BackToMenu(const std::string& key) {
    ShowNotice(key);
    // This object outlives the switch to the menu, so the state of the broken-off change has to be
    // cleared by hand; a leftover IsLoading would make LoadScene refuse the next region.
    IsLoading = false;
    returning_ = false;
    previousRegion_.clear();
    SceneLoader::LoadThroughLoader(SceneLoader::kMenuScene);
}

void SceneLoading::OnDestroy() {
    // A duplicate left Awake before it subscribed or published anything, so it has nothing to
    // undo.
    if (duplicate_) {
        return;
    }
    Events::instance().RemoveListener(this, &SceneLoading::OnUILoaded);
    StopListeningForRegion();
    if (published().get() == this) {
        published().reset();
    }
}

void SceneLoading::OnUILoaded(EventUILoaded&) {
    ShowLoadingScreen(false);
}

void SceneLoading::ShowLoadingScreen(bool show) {
    if (sceneLoading) {
        sceneLoading->SetActive(show);
    }
}

std::shared_ptr<SceneTemplate> SceneLoading::CurrentDefinition() {
    SceneIsland* island = SceneIsland::instance;
    if (!island) {
        return nullptr;
    }
    // The island's own definition wins; the lookup by region name covers an island that has none
    // set. The result is null without an island, without parsed definitions or for an unknown
    // region.
    if (island->CurrentScene) {
        return island->CurrentScene;
    }
    auto definitions = ParseObjects::instance().scene();
    return definitions ? definitions->GetScene(island->Region) : nullptr;
}

void SceneLoading::LoadScene(const std::string& SceneName, spawnMode mode) {
    // A request made during a change is dropped, not queued.
    if (IsLoading) {
        return;
    }
    const std::string next = SceneName + QualityManager::prefixScene();
    if (!sceneExists(next)) {
        // Checked before anything is unloaded, so the player keeps the region they are in.
        eng::Log::error("region change refused: there is no scene \"" + next + "\"; staying in \"" +
                        SceneIsland::CurrentRegion() + "\"");
        return;
    }
    SpawnMode = mode;
    IsLoading = true;

    if (MyMusic* music = MyMusic::instance()) {
        music->Purification();
    }
    MyPlayer::instance().pet.PetRemove();

    // Kept without the quality suffix, because RegionLoadFailed hands it back to LoadScene, which
    // adds the suffix itself.
    previousRegion_ = SceneIsland::instance ? SceneIsland::instance->Region : std::string();
    if (SceneIsland* island = SceneIsland::instance) {
        Veldrin::Incendent::ActionReports::Exit();  // where the player stood, before the region goes
        const std::string current = island->Region + QualityManager::prefixScene();
        if (scenes().IsLoaded(current)) {
            scenes().UnloadSceneAsync(current);
        }
        if (auto definition = CurrentDefinition()) {
            for (const AdditionalScene& extra : definition->additional_scene) {
                // One still on its way goes too: its unload is queued behind its load.
                const ExtraSceneOp* busy = ExtraSceneBusy(extra.name);
                // An operation in progress decides by its direction: a running load has to be
                // undone, while a running unload needs no second one. IsLoaded is asked only when
                // nothing is in progress.
                if (busy ? busy->load : scenes().IsLoaded(extra.name)) {
                    extraSceneOps_[extra.name] = {scenes().UnloadSceneAsync(extra.name), false};
                }
            }
        }
    }

    ShowLoadingScreen(true);
    // This also clears nextRegionScene_, so it has to come before the new name is stored.
    StopListeningForRegion();
    nextRegionScene_ = next;
    eng::Ref<SceneLoading> self(this);
    // Subscribed before the load is requested, so the arrival cannot be missed.
    regionListener_ = scenes().sceneLoaded.add([self](eng::Scene& scene, eng::LoadSceneMode loadMode) {
        if (self) {
            self->SceneLoaded(scene, loadMode);
        }
    });
    // Only failure is handled here; success arrives through the listener above.
    scenes().LoadSceneAsync(next, eng::LoadSceneMode::Additive)->onCompleted([self](eng::AsyncOperation& op) {
        if (self && !op.succeeded()) {
            self->RegionLoadFailed(op);
        }
    });
}

void SceneLoading::SceneLoaded(eng::Scene& scene, eng::LoadSceneMode) {
    // An extra scene finishing meanwhile is not the region.
    if (scene.name() != nextRegionScene_) {
        return;
    }
    scenes().SetActiveScene(&scene);
    // Done before LoadAdditiveScene starts further loads, whose notifications would otherwise come
    // back to this listener.
    StopListeningForRegion();
    // Looked up only now, because the lookup goes through the current island, which before this
    // load was the old region's.
    auto definition = CurrentDefinition();
    showCaveEffect(definition.get());
    LoadAdditiveScene();
    if (SceneIsland* island = SceneIsland::instance; island && island->saveManager) {
        island->saveManager->LoadGame(false);
    } else {
        eng::Log::warning("region \"" + scene.name() + "\" has no save manager; the slot was not loaded");
    }
    Veldrin::Incendent::ActionReports::Enter();  // at the arrival point, once the slot is loaded
    ShowLoadingScreen(false);
    // Cleared only after the slot is loaded, so a region change requested during LoadGame is still
    // refused.
    IsLoading = false;
    returning_ = false;
    previousRegion_.clear();
    if (PanelInteraction* panel = PanelInteraction::instance()) {
        // A region without a definition counts as one where building is not allowed.
        if (definition && definition->canBuild) {
            panel->BuildButtonOn();
        } else {
            panel->BuildButtonOff();
        }
    }
}

void SceneLoading::RegionLoadFailed(const eng::AsyncOperation& op) {
    // The old region is gone already: the player goes back to it (the change saved before it left),
    // and when that fails as well, or there is none, to the menu, never left behind the screen.
    eng::Log::error("region change failed: " + op.error());
    StopListeningForRegion();
    // Must be cleared before the LoadScene call below, which returns at once while it is set.
    IsLoading = false;
    // A copy, since LoadScene takes the name by reference and overwrites previousRegion_ on its
    // way.
    const std::string back = previousRegion_;
    // returning_ marks the second attempt. Going from A to B, a failure of B leads back to A with
    // the flag set; if A fails too, this branch goes to the menu, so the two cannot alternate for
    // ever.
    if (returning_ || back.empty()) {
        BackToMenu("#GameLoadFailed");
        return;
    }
    ShowNotice("#RegionLoadFailed");
    returning_ = true;
    LoadScene(back, spawnMode::SPAWNPOINT);
    // LoadScene sets IsLoading once it has accepted the scene, so false here is taken as a
    // refusal, and no callback would follow to lift the loading screen.
    if (!IsLoading) {
        BackToMenu("#GameLoadFailed");
    }
}

void SceneLoading::StopListeningForRegion() {
    if (regionListener_ != 0 && eng::Engine::exists()) {
        scenes().sceneLoaded.remove(regionListener_);
    }
    regionListener_ = 0;
    nextRegionScene_.clear();
}

// Returns an entry only while its operation is unfinished. Finished entries stay in the map and
// count as idle until the next operation on that scene replaces them.
const SceneLoading::ExtraSceneOp* SceneLoading::ExtraSceneBusy(const std::string& name) const {
    auto it = extraSceneOps_.find(name);
    if (it == extraSceneOps_.end() || !it->second.op || it->second.op->isDone()) {
        return nullptr;
    }
    return &it->second;
}

// Compares what the current quality level wants with what is loaded and requests only the
// difference, so it can be called again at any time, after a region change as well as after a
// change of settings.
void SceneLoading::LoadAdditiveScene() {
    auto definition = CurrentDefinition();
    if (!definition) {
        return;
    }
    const int level = MyGameManager::qualityLevel();
    for (const AdditionalScene& extra : definition->additional_scene) {
        // A scene with an operation under way is left to it; a call made after it ends compares
        // again.
        if (ExtraSceneBusy(extra.name)) {
            continue;
        }
        // For a scene that accepts level 2 but not 0, level 2 loads it if it is missing, and a
        // later call at level 0 unloads it.
        const bool wanted = extra.ContainQualityLevel(level);
        const bool loaded = scenes().IsLoaded(extra.name);
        if (wanted && !loaded) {
            extraSceneOps_[extra.name] = {scenes().LoadSceneAsync(extra.name, eng::LoadSceneMode::Additive),
                                          true};
        } else if (!wanted && loaded) {
            extraSceneOps_[extra.name] = {scenes().UnloadSceneAsync(extra.name), false};
        }
    }
}

// Fills only the seams that are still empty, so a handler installed earlier stays and a repeated
// call changes nothing. The first handler looks up the loading screen each time it runs, so
// installation does not need one to exist.
void SceneLoading::InstallSettingsFlowSeams() {
    SettingsFlowSeams& seams = SettingsFlowSeams::instance();
    if (!seams.reloadExtraScenes) {
        seams.reloadExtraScenes = [] {
            if (SceneLoading* loading = SceneLoading::instance()) {
                loading->LoadAdditiveScene();
            }
        };
    }
    if (!seams.loadThroughLoader) {
        seams.loadThroughLoader = [](const std::string& nextScene) {
            SceneLoader::LoadThroughLoader(nextScene);
        };
    }
    if (!seams.showInterstitial) {
        seams.showInterstitial = [](const std::string& placement) {
            MyAppodeal::ShowInterstitial(placement);
        };
    }
}
