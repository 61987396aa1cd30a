#include "game/persistence/SaveManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PanelInteractionTame.h"
#include "game/animals/PetTimerChecker.h"
#include "game/animals/SpawnAnimalController.h"
#include "game/animals/TameManager.h"
#include "game/core/DefaultCollection.h"
#include "game/core/PanelOption.h"
#include "game/core/PanelSettings.h"
#include "game/core/ParseObjects.h"
#include "game/core/QualityManager.h"
#include "game/core/SceneCollection.h"
#include "game/core/SceneController.h"
#include "game/core/SceneLoading.h"
#include "game/core/SceneOption.h"
#include "game/core/WorldEvents.h"
#include "game/persistence/AutoSave.h"
#include "game/persistence/SaveBuildings.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/SaveDespawnedResources.h"
#include "game/persistence/SaveGeneration.h"
#include "game/persistence/SaveStats.h"
#include "game/persistence/SaveTemp.h"
#include "game/player/CollectingController.h"
#include "game/player/MyPlayer.h"
#include "game/player/PanelAfterResurrect.h"
#include "game/player/PanelDie.h"
#include "game/player/PanelInteraction.h"
#include "game/player/PanelUnderwater.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/player/UserControlPerson.h"
#include "game/quests/QuestSave.h"
#include "game/quests/TimerChecker.h"
#include "game/services/AdsPlacement.h"
#include "game/services/AdsStatus.h"
#include "game/services/MyAppodeal.h"
#include "game/world/SceneIsland.h"
#include "game/world/SpawnResourceController.h"
#include "game/world/WeatherController.h"
#include "platform/text/Numbers.h"

ENGINE_REGISTER_COMPONENT(SaveManager, eng::Component)

using Veldrin::Interface::Game::Die::DeathAnswers;
using Veldrin::Interface::Game::Die::PanelDie;

namespace {

// The manager whose answers and seams are installed.
eng::Ref<SaveManager>& installed() {
    static eng::Ref<SaveManager> manager;
    return manager;
}

std::function<void(const std::string&)>& regionChangeForTests() {
    static std::function<void(const std::string&)> change;
    return change;
}

[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook([] {
                                                   installed() = {};
                                                   regionChangeForTests() = {};
                                               }),
                                               true);

void changeRegion(const std::string& region) {
    if (regionChangeForTests()) {
        regionChangeForTests()(region);
    } else if (SceneLoading* loading = SceneLoading::instance()) {
        loading->LoadScene(region, SceneLoading::spawnMode::SPAWNPOINT);
    } else {
        eng::Log::warning("SaveManager: no loading screen to take the player to the bed in \"" + region +
                          "\"");
    }
}

void standOnGround() {
    if (PanelInteraction* panel = PanelInteraction::instance()) {
        panel->OnGroundEnter();
    }
}

// A placed avatar is out of the water, whatever it was doing there.
void leaveWater() {
    if (ThirdPersonCharacter* character = ThirdPersonCharacter::instance()) {
        character->LeaveWater();
    } else if (PanelUnderwater* view = PanelUnderwater::instance()) {
        view->Hide();
    }
}

// Clears the manager's screenshot flag when the routine ends early (stopped while it waits, with its
// object disabled or destroyed), so that one lost screenshot does not refuse every later one.
class ScreenShotInProgress {
public:
    explicit ScreenShotInProgress(SaveManager& manager) : manager_(&manager) {
        manager.isSaveScreanShot = true;
    }
    ~ScreenShotInProgress() { done(); }
    ScreenShotInProgress(const ScreenShotInProgress&) = delete;
    ScreenShotInProgress& operator=(const ScreenShotInProgress&) = delete;

    void done() {
        if (SaveManager* manager = manager_.get()) {
            manager->isSaveScreanShot = false;
        }
        manager_ = nullptr;
    }

private:
    eng::Ref<SaveManager> manager_;
};

// Each side `factor` times smaller (at least one pixel); each pixel the mean of the block it covers.
eng::Picture scaledDown(const eng::Picture& source, int factor) {
    const int width = std::max(1, source.width() / factor);
    const int height = std::max(1, source.height() / factor);
    eng::Picture scaled = eng::Picture::create(width, height).value();
    const auto at = [](const eng::Picture& picture, int x, int y) {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width()) +
                static_cast<std::size_t>(x)) *
               4;
    };
    for (int y = 0; y < height; ++y) {
        const int rowEnd = std::min((y + 1) * factor, source.height());
        for (int x = 0; x < width; ++x) {
            const int columnEnd = std::min((x + 1) * factor, source.width());
            unsigned sum[4] = {};
            unsigned count = 0;
            for (int sy = y * factor; sy < rowEnd; ++sy) {
                for (int sx = x * factor; sx < columnEnd; ++sx) {
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += source.pixels()[at(source, sx, sy) + static_cast<std::size_t>(c)];
                    }
                    ++count;
                }
            }
            for (int c = 0; c < 4; ++c) {
                scaled.pixels()[at(scaled, x, y) + static_cast<std::size_t>(c)] =
                    static_cast<std::uint8_t>((sum[c] + count / 2) / count);
            }
        }
    }
    return scaled;
}

}  // namespace

void SaveManager::reflect(eng::Reflector& r) {
    r.field("autoSave", &SaveManager::autoSave);
    r.method("SaveSceneData", &SaveManager::SaveSceneData)
        .method("BtnResurrectClick", &SaveManager::BtnResurrectClick)
        .method("BtnMoveToBedClick", &SaveManager::BtnMoveToBedClick);
}

void SaveManager::setRegionChangeForTests(std::function<void(const std::string& region)> change) {
    regionChangeForTests() = std::move(change);
}

SaveManager* SaveManager::instance() {
    return installed().get();
}

// ---------------------------------------------------------------------------------------------------
// Lifetime

namespace {
// Minutes: the shortest interval between two interval saves that the tuning may ask for.
constexpr float kSaveIntervalFloor = 0.5f;
}  // namespace

void SaveManager::Awake() {
    installSeams();
    unloadCallback_ = eng::Engine::instance().scenes().sceneUnloaded.add(
        [this](eng::Scene& scene) { OnSceneUnloaded(scene); });

    std::shared_ptr<DefaultCollection> tuning = ParseObjects::instance().defaultValue();
    float minutes = tuning ? tuning->SAVE_INTERVAL : 0;
    if (!(minutes > 0)) {
        eng::Log::warning("SaveManager: SAVE_INTERVAL " + std::to_string(minutes) +
                          " is not above 0; saving every " + std::to_string(kMinSaveInterval) + " minutes");
        minutes = kMinSaveInterval;
    } else if (minutes < kSaveIntervalFloor) {
        // A tiny interval would save every frame: the disk and the frame rate both pay.
        eng::Log::warning("SaveManager: SAVE_INTERVAL " + plat::formatFloat(minutes) +
                          " minutes is below the floor of half a minute; saving every half minute");
        minutes = kSaveIntervalFloor;
    }
    interval_ = StartCoroutine(IntervalSave(minutes * 60));
}

void SaveManager::OnDestroy() {
    stopInterval();
    clearSeams();
}

void SaveManager::OnSceneUnloaded(eng::Scene& scene) {
    // Another scene going (an extra scene after a quality change, a UI scene) leaves the interval on.
    if (&scene == gameObject()->scene()) {
        stopInterval();
    }
}

void SaveManager::stopInterval() {
    if (interval_) {
        StopCoroutine(interval_);
        interval_ = {};
    }
    if (unloadCallback_ != 0 && eng::Engine::exists()) {
        eng::Engine::instance().scenes().sceneUnloaded.remove(unloadCallback_);
    }
    unloadCallback_ = 0;
}

eng::Routine SaveManager::IntervalSave(float seconds) {
    for (;;) {
        co_await eng::WaitForSeconds{seconds};
        saveAll("interval save");
    }
}

void SaveManager::installSeams() {
    installed() = eng::Ref<SaveManager>(this);
    eng::Ref<SaveManager> self(this);
    PanelDie::setDeathAnswers(DeathAnswers{[self] {
                                               if (SaveManager* manager = self.get()) {
                                                   manager->BtnResurrectClick();
                                               }
                                           },
                                           [self] {
                                               if (SaveManager* manager = self.get()) {
                                                   manager->BtnMoveToBedClick();
                                               }
                                           }});
    SettingsFlowSeams& seams = SettingsFlowSeams::instance();
    seams.moveToBed = [self] {
        if (SaveManager* manager = self.get()) {
            manager->SetPlayerOnPosition(SpawnTypes::Bed);
        }
    };
    seams.saveData = [self](std::function<void()> afterSave) {
        if (SaveManager* manager = self.get()) {
            manager->SaveData(std::move(afterSave));
        } else if (afterSave) {
            afterSave();
        }
    };
}

void SaveManager::clearSeams() {
    // During a region change the next region's manager may already have installed its own.
    if (installed().get() != this) {
        return;
    }
    installed() = {};
    PanelDie::setDeathAnswers({});
    SettingsFlowSeams& seams = SettingsFlowSeams::instance();
    seams.moveToBed = {};
    seams.saveData = {};
}

void SaveManager::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        return;
    }
    // The game's records join the quest state, the timers and the log in the focus loss's one commit.
    if (!loaded_) {
        eng::Log::info("SaveManager: focus lost skipped, this region has not loaded or started a game yet");
        return;
    }
    Veldrin::Incendent::QuestSave::CommitAtFocusLoss();
}

void SaveManager::OnApplicationQuit() {
    // The game's records join the quest state, the timers and the log in the quit's one commit.
    if (!loaded_) {
        eng::Log::info("SaveManager: quit skipped, this region has not loaded or started a game yet");
        return;
    }
    Veldrin::Incendent::QuestSave::CommitAtQuit();
}

// ---------------------------------------------------------------------------------------------------
// Saving

bool SaveManager::saveAll(const char* why) {
    if (!loaded_) {
        eng::Log::info(std::string("SaveManager: ") + why +
                       " skipped, this region has not loaded or started a game yet");
        return false;
    }
    MyPlayer::instance().SaveAll();
    return true;
}

void SaveManager::SaveGame(std::function<void()> afterSave) {
    // The live pet body's pose goes into the pet snapshot with every full save (MyPlayer::saveTemp).
    if (loaded_) {
        MyPlayer& player = MyPlayer::instance();
        if (const UserControlPerson* avatar = UserControlPerson::instance()) {
            player.savePosition = avatar->position();
            player.saveRotation = avatar->rotation();
        }
    }
    saveAll("save");
    if (afterSave) {
        afterSave();
    }
    eng::Resources::UnloadUnusedAssets();
}

void SaveManager::SaveData(std::function<void()> afterSave) {
    // The full save carries the pet resurrection timers with the pets, the bag and the wallet.
    saveAll("save of all data");
    if (afterSave) {
        afterSave();
    }
    eng::Resources::UnloadUnusedAssets();
}

void SaveManager::SaveSceneData() {
    saveAll("save before a region change");
}

// ---------------------------------------------------------------------------------------------------
// Loading and new games

void SaveManager::LoadGame(bool /*IsGate*/) {
    ParseObjects::Reset();
    MyPlayer& player = MyPlayer::instance();
    player.UnEquipAll();
    player.pet.PetDieClose();
    standOnGround();

    if (SaveController::CurrentSlot() >= 0) {
        player.Load();
        // A slot saved before it had its game-start timer would never start a quest.
        if (auto* timers = Veldrin::Timer::TimerChecker::instance();
            timers && !timers->CheckInitStartTimer(SaveController::CurrentSlot())) {
            timers->AddGameStartTimer();
        }
        // After a region change the region root has placed the avatar already.
        if (player.inMenu()) {
            if (UserControlPerson* avatar = UserControlPerson::instance()) {
                avatar->SetPosition(player.savePosition, player.saveRotation);
            }
        }
        reopenDeathWindow();
    }
    // After the records: a breath saved under water is not the one the placed avatar starts with.
    leaveWater();
    loadSpawners();
    loaded_ = true;
    remount();
    if (AutoSave* autosave = autoSaveComponent()) {
        autosave->Load();
    }
    WorldEvents::PlayerTP();
}

void SaveManager::remount() {
    PlayerPet& pet = MyPlayer::instance().pet;
    if (!pet.isRiding) {
        return;
    }
    // The saddle's own checks, made here too: a species that cannot carry a rider, or a region
    // without pets, gives no ride.
    if (!pet.IsInit() || !pet.template_ || !pet.template_->tame.can_ride) {
        eng::Log::info(
            "SaveManager: the saved ride is not taken up again (no pet out here, or it cannot ride)");
        pet.isRiding = false;
        return;
    }
    const SceneController* hud = SceneController::instance;
    PanelInteractionTame* saddle = hud ? hud->panelInteractionTame.get() : nullptr;
    if (!saddle) {
        // Nothing to mount with: the ride stays in the record for the next load that has a HUD.
        eng::Log::info("SaveManager: no pet HUD to mount the saved ride with");
        return;
    }
    // The saddle mounts from the ground.
    pet.isRiding = false;
    saddle->BtnSaddleClick();
}

void SaveManager::dismount() {
    PlayerPet& pet = MyPlayer::instance().pet;
    if (!pet.isRiding) {
        return;
    }
    const SceneController* hud = SceneController::instance;
    if (PanelInteractionTame* saddle = hud ? hud->panelInteractionTame.get() : nullptr) {
        saddle->BtnUnSaddleClick();
    }
    // Even in flight, where the button refuses: the player sleeps in the bed, not on the pet.
    if (pet.isRiding) {
        const SceneIsland* island = SceneIsland::instance;
        const TameManager* tame = island ? island->tameManager.get() : nullptr;
        if (UserControlPerson* avatar = UserControlPerson::instance()) {
            avatar->SetUnRide(tame ? tame->Pet.get() : nullptr);
        }
        pet.isRiding = false;
    }
}

void SaveManager::reopenDeathWindow() {
    MyPlayer& player = MyPlayer::instance();
    if (player.stats.GetStatValue(StatEnum::HP) > 0) {
        return;
    }
    // Saved dead: the player would walk at 0 HP with no way back. The death was counted when it
    // happened; the death event only opens the window.
    if (ThirdPersonCharacter* character = ThirdPersonCharacter::instance()) {
        character->SetDeathAnim(true);
    }
    WorldEvents::PlayerDie();
}

void SaveManager::NewGame(int slot, Difficult difficult) {
    if (slot < -1 || slot >= SaveController::kSlotCount) {
        eng::Log::warning("SaveManager: new game in slot " + std::to_string(slot) +
                          " refused; using the world type's own slot");
        slot = -1;
    }
    SaveController::SetCurrentSlot(slot >= 0 ? slot : (QualityManager::isLow ? 1 : 0));
    // Quests start only once the slot's game-start timer runs.
    if (auto* timers = Veldrin::Timer::TimerChecker::instance()) {
        timers->AddGameStartTimer();
    }

    MyPlayer& old = MyPlayer::instance();
    old.Clear();
    old.UnEquipAll();
    old.pet.PetRemove();
    if (WeatherController* weather = WeatherController::Find()) {
        weather->Init();
    }

    ParseObjects& registry = ParseObjects::instance();
    if (const auto despawned = registry.DespawnedResources()) {
        despawned->despawnResource.clear();
        despawned->despawnAnimals.clear();
        despawned->despawnBuilding.clear();
    }
    MyPlayer::NewGame();
    // The region's egg collection and the cached temp record still hold the last game's count.
    if (CollectingController* eggs = CollectingController::instance) {
        eggs->NasatoceratopsEgg.currentCount = 0;
    }
    if (const auto temp = registry.Temp()) {
        temp->NasatoceratopsEggCollectionCount = 0;
    }
    MyPlayer& player = MyPlayer::instance();
    player.difficult->difficult = difficult;
    if (const auto stats = registry.Stats()) {
        stats->playerStats.Clear();
    }
    player.UpdateStats();

    placeAtSpawnPoint();
    standOnGround();
    leaveWater();
    MyPlayer::showBuildButton();
    loadSpawners();

    // The other regions' files and this save commit together; the fresh player's empty table of tamed
    // pets with them, and this slot's timers emptied.
    Veldrin::SaveGeneration generation;
    writeEmptyRegionRecords();
    Veldrin::Interface::Game::Pet::PetTimerChecker::ClearSlot(SaveController::CurrentSlot());
    loaded_ = true;
    SaveGame();
    if (AutoSave* autosave = autoSaveComponent()) {
        autosave->Load();
    }
    Veldrin::Incendent::QuestSave::StartOver(SaveController::CurrentSlot());
    WorldEvents::PlayerTP();
}

void SaveManager::writeEmptyRegionRecords() {
    std::shared_ptr<SceneCollection> scenes = ParseObjects::instance().scene();
    if (!scenes) {
        eng::Log::warning("SaveManager: no scene definitions; only this region's records start empty");
        return;
    }
    for (const auto& scene : scenes->Scenes) {
        if (!scene || scene->name.empty()) {
            continue;
        }
        Veldrin::Save::SaveBuildings::SaveForRegion(scene->name, Veldrin::Save::SaveBuildings{});
        Veldrin::Save::SaveDespawnedResources::SaveForRegion(scene->name,
                                                             Veldrin::Save::SaveDespawnedResources{});
    }
}

AutoSave* SaveManager::autoSaveComponent() {
    if (!autoSave) {
        autoSave = eng::Ref<AutoSave>(gameObject()->GetComponent<AutoSave>());
    }
    if (!autoSave) {
        eng::Log::warning("SaveManager on \"" + gameObject()->name() + "\": no AutoSave beside it");
    }
    return autoSave.get();
}

// ---------------------------------------------------------------------------------------------------
// Placing the player

void SaveManager::loadSpawners() {
    if (SpawnResourceController* resources =
            SceneIsland::instance ? SceneIsland::instance->spawnResourceController.get() : nullptr) {
        resources->Load();
    }
    if (SpawnAnimalController* animals =
            SceneIsland::instance ? SceneIsland::instance->spawnAnimalController.get() : nullptr) {
        animals->Load();
    }
}

void SaveManager::placeAtSpawnPoint() {
    UserControlPerson* avatar = UserControlPerson::instance();
    const SceneIsland* island = SceneIsland::instance;
    const eng::GameObject* point = island ? island->SpawnPoint.get() : nullptr;
    if (!avatar || !point) {
        eng::Log::warning("SaveManager: no avatar or no SpawnPoint in this region; the player stays put");
        return;
    }
    avatar->SetPosition(point->transform()->position(), point->transform()->rotation());
}

bool SaveManager::shelterStands(eng::Vector3 shelter) const {
    const eng::Vector3 piece(shelter.x, shelter.y - 1, shelter.z);
    for (const auto& [id, record] : MyPlayer::instance().buildings.GetBuildings()) {
        if (!record) {
            continue;
        }
        const eng::Vector3 at = record->pos;
        if (std::abs(at.x - piece.x) <= kShelterTolerance && std::abs(at.y - piece.y) <= kShelterTolerance &&
            std::abs(at.z - piece.z) <= kShelterTolerance) {
            return true;
        }
    }
    return false;
}

void SaveManager::SetPlayerOnPosition(SpawnTypes type) {
    MyPlayer& player = MyPlayer::instance();
    eng::Vector3 target;
    if (type == SpawnTypes::Bed) {
        target = player.bedPosition;
    } else if (type == SpawnTypes::Shelter) {
        // The shelter point is kept after its piece is gone and is not bound to a region: it counts
        // only while a piece of this region still stands under it.
        target = shelterStands(player.shelterPosition) ? player.shelterPosition : eng::Vector3();
    }
    if (SceneOption::instance && SceneOption::instance->panelOption) {
        SceneOption::instance->panelOption->Hide();
    }
    dismount();

    if (target == eng::Vector3()) {
        placeAtSpawnPoint();
    } else {
        const std::string region = SceneIsland::CurrentRegion();
        if (type == SpawnTypes::Bed && player.bedRegion != region) {
            SaveSceneData();
            changeRegion(player.bedRegion);
        }
        if (UserControlPerson* avatar = UserControlPerson::instance()) {
            avatar->SetPosition(target, eng::Quaternion::identity());
        }
    }
    standOnGround();
    leaveWater();
    WorldEvents::PlayerTP();
}

// ---------------------------------------------------------------------------------------------------
// The death window's answers

void SaveManager::BtnResurrectClick() {
    Extention::OnShowAds(MyAppodeal::ShowRewardedVideo(AdsPlacement::RESURRECT), [](bool shown) {
        if (!shown) {
            WorldEvents::VideoNotLoad(AdsPlacement::RESURRECT);
            return;
        }
        MyPlayer::instance().Resurrect();
        if (PanelDie* window = PanelDie::instance()) {
            window->Hide();
        }
    });
}

void SaveManager::BtnMoveToBedClick() {
    MyPlayer& player = MyPlayer::instance();
    if (player.difficult->difficult == Difficult::HARD) {
        player.pet.PetRemove();
        player.DropNotEqip();
        player.DeleteNotEqip();
        const SceneController* hud = SceneController::instance;
        if (auto* hint = hud ? hud->panelAfterResurrect.get() : nullptr) {
            hint->Show();
        }
    }
    if (const UserControlPerson* avatar = UserControlPerson::instance()) {
        player.diePosition = avatar->position();
    }
    const std::string region = SceneIsland::CurrentRegion();
    player.dieRegion = region.empty() ? std::string(MyPlayer::kFirstRegion) : region;
    // Alive before the move: a bed in another region saves on the way, and a dead save would
    // arrive dead.
    player.Resurrect();
    SetPlayerOnPosition(SpawnTypes::Bed);
    if (PanelDie* window = PanelDie::instance()) {
        window->Hide();
    }
}

// ---------------------------------------------------------------------------------------------------
// Screenshots

eng::Routine SaveManager::TakeScreanShot(ScreenShotCallback callback, int resize) {
    if (isSaveScreanShot) {
        co_return;
    }
    ScreenShotInProgress inProgress(*this);
    if (resize < 1) {
        eng::Log::warning("SaveManager: a screenshot resize of " + std::to_string(resize) +
                          " is refused; the picture keeps the screen's size");
        resize = 1;
    }
    // After the frame's own drawing, so that the picture shows the frame the player saw.
    co_await eng::WaitForEndOfFrame{};
    std::optional<eng::Picture> picture = renderScreenShot();
    if (picture && resize > 1) {
        picture = scaledDown(*picture, resize);
    }
    // Cleared before the call: the callback may ask for the next one.
    inProgress.done();
    if (picture && callback) {
        callback(*picture);
    }
}

std::optional<eng::Picture> SaveManager::renderScreenShot() {
    const SceneIsland* island = SceneIsland::instance;
    eng::Camera* camera = island ? island->CameraScreenShot.get() : nullptr;
    if (!camera) {
        eng::Log::warning(
            "SaveManager: no screenshot camera in this region (SceneIsland.CameraScreenShot); "
            "no screenshot taken");
        return std::nullopt;
    }
    const eng::Device& device = eng::Engine::instance().device();
    std::shared_ptr<eng::RenderTexture> target =
        eng::RenderTexture::Create(device.screenWidth(), device.screenHeight(), 24);
    if (!target) {
        return std::nullopt;
    }
    // The camera is inactive between screenshots so that it costs nothing in the frames.
    eng::GameObject* object = camera->gameObject();
    object->SetActive(true);
    camera->targetTexture = target;
    // Two passes before the read-back.
    camera->Render();
    camera->Render();
    eng::Picture picture = target->readPixels();
    object->SetActive(false);
    camera->targetTexture = nullptr;
    target.reset();

    // The shared picture has no transparency.
    for (std::size_t i = 3; i < picture.pixels().size(); i += 4) {
        picture.pixels()[i] = 255;
    }
    return picture;
}
