#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class AsyncOperation;
class GameObject;
class Scene;
class Text;
class Transform;
enum class LoadSceneMode;
}  // namespace eng

class EventUILoaded;
class SceneTemplate;

// The loading screen that covers every scene load, and the change of region during play. One for the
// whole process, kept across scene changes: a second one (its scene loaded again) destroys itself.
class SceneLoading : public eng::Component {
    ENGINE_COMPONENT(SceneLoading)
public:
    static void reflect(eng::Reflector& r);

    // How the player enters the next region; the region root reads it when it places the player.
    enum class spawnMode { SPAWNPOINT = 0, GATE = 1 };

    // The loading screen and its spinner.
    eng::Ref<eng::GameObject> sceneLoading;
    eng::Ref<eng::Transform> loader;
    // A line above the loading screen that says why a load went elsewhere than asked.
    eng::Ref<eng::GameObject> notice;
    eng::Ref<eng::Text> noticeText;
    // Seconds of real time the notice stays.
    static constexpr float kNoticeSeconds = 6;
    // Degrees the spinner turns about z each frame.
    float SPEED = 10;
    spawnMode SpawnMode = spawnMode::SPAWNPOINT;
    // A region change is under way; a second request is dropped until it ends.
    bool IsLoading = false;

    // The published component; when none is published yet it is looked for in the loaded scenes.
    static SceneLoading* instance();

    // Changes region during play: unloads the current region and its extra scenes behind the loading
    // screen and loads `SceneName` (with the world type's suffix) additively. Callers save first. A
    // scene that does not exist is refused with a log line and the player stays where they are. A
    // scene that fails to load takes the player back to the region they left, and when that fails
    // too to the main menu; the notice says so.
    void LoadScene(const std::string& SceneName, spawnMode mode);
    // Loads and unloads the current region's extra scenes to match the quality level. Safe at any
    // time: without a region or its definition it does nothing, and a scene already on its way is
    // not asked for twice.
    void LoadAdditiveScene();

    // Shows or hides the loading screen.
    void ShowLoadingScreen(bool show);
    // Shows the localised text of `key` on the notice for kNoticeSeconds of real time.
    void ShowNotice(const std::string& key);
    // A game that cannot be set up goes back to the main menu with the notice of `key`; the slot on
    // disk is what was saved last.
    void BackToMenu(const std::string& key);

    // Plugs the scene flow into the settings page: extra scenes after a quality change, the loading
    // scene, interstitials. Seams already set (a test's) are kept.
    static void InstallSettingsFlowSeams();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void OnUILoaded(EventUILoaded& e);

private:
    void SceneLoaded(eng::Scene& scene, eng::LoadSceneMode mode);
    void RegionLoadFailed(const eng::AsyncOperation& op);
    void StopListeningForRegion();
    // The definition of the region loaded now; null without a region or without its entry.
    static std::shared_ptr<SceneTemplate> CurrentDefinition();
    // An extra scene's load or unload asked for earlier that has not finished yet, or null.
    struct ExtraSceneOp {
        std::shared_ptr<eng::AsyncOperation> op;
        bool load = false;
    };
    const ExtraSceneOp* ExtraSceneBusy(const std::string& name) const;

    bool duplicate_ = false;
    int regionListener_ = 0;
    std::string nextRegionScene_;
    // The region the change under way left (plain name), and whether the change is the way back to it.
    std::string previousRegion_;
    bool returning_ = false;
    float noticeUntil_ = -1;
    std::map<std::string, ExtraSceneOp> extraSceneOps_;
};
