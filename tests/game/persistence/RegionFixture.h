#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/core/ParseObjects.h"
#include "game/persistence/AutoSave.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/SaveGeneration.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/SavePlayerPosition.h"
#include "game/player/MyPlayer.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/player/UserControlPerson.h"
#include "game/world/SceneIsland.h"
#include "tests/support/HeadlessFixture.h"

namespace test {

// A region scene as the region content builds it: the root with its region name and spawn point,
// the avatar, and the "SaveManager" object with its save manager and autosave.
class RegionTest : public HeadlessTest {
protected:
    static inline const eng::Vector3 kSpawn{20, 1, 20};

    void SetUp() override {
        HeadlessTest::SetUp();
        openRegion();
    }

    // Builds the region scene in the running engine (again after restartEngine()).
    void openRegion() {
        region = engine().scenes().CreateScene("Island_1");
        // Inactive until its fields are set: the root makes and places the avatar as it wakes.
        eng::GameObject* root = eng::GameObject::Create("Island", region);
        root->SetActive(false);
        island = root->AddComponent<SceneIsland>();
        island->Region = "Island_1";
        eng::GameObject* spawn = eng::GameObject::Create("SpawnPoint", region);
        spawn->transform()->setPosition(kSpawn);
        spawn->transform()->setEulerAngles({0, 90, 0});
        island->SpawnPoint = eng::Ref<eng::GameObject>(spawn);
        root->SetActive(true);

        ASSERT_NE(island->player.get(), nullptr);
        character = island->player->GetComponent<ThirdPersonCharacter>();
        avatar = island->player->GetComponent<UserControlPerson>();
        ASSERT_NE(avatar, nullptr);
        // The region has no ground: the avatar stays where it is put instead of falling.
        ASSERT_NE(character, nullptr);
        character->SetKinematic(true);

        eng::GameObject* saves = eng::GameObject::Create("SaveManager", region);
        manager = saves->AddComponent<SaveManager>();
        autosave = saves->AddComponent<AutoSave>();
        island->saveManager = eng::Ref<SaveManager>(manager);
    }

    // A new process continuing slot 0: the engine started again with a fresh save store, the region
    // built again and the slot loaded; `beforeLoad` runs just before the load.
    void continueSlot(const std::function<void()>& beforeLoad = {}) {
        log.clear();
        restartEngine();
        Veldrin::SaveGeneration::reset();
        openRegion();
        if (beforeLoad) {
            beforeLoad();
        }
        SaveController::SetCurrentSlot(0);
        manager->LoadGame(false);
    }

    // Puts the avatar at x; a save writes that x into the position record.
    void moveTo(float x) { avatar->SetPosition({x, 0, 5}, eng::Quaternion::identity()); }
    // The x of the last position record written (0 before any).
    float savedX() { return ParseObjects::instance().PlayerPosition()->playerPosition.x; }
    // The save records of a game in the data folder, one name per line; empty when there are none. The
    // install's own record (its catalogue group, drawn once when the store first reads the catalogue)
    // is no game's.
    std::string gameRecordsWritten() const {
        const std::filesystem::path folder = dataDir() / "data";
        std::string names;
        if (!std::filesystem::exists(folder)) {
            return names;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            const std::filesystem::path relative = entry.path().lexically_relative(folder);
            if (*relative.begin() != "user_data") {
                names += relative.string() + "\n";
            }
        }
        return names;
    }

    eng::Scene* region = nullptr;
    SceneIsland* island = nullptr;
    ThirdPersonCharacter* character = nullptr;
    UserControlPerson* avatar = nullptr;
    SaveManager* manager = nullptr;
    AutoSave* autosave = nullptr;
};

}  // namespace test
