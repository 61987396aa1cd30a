// The pets in the save: what a continue brings back, what it refuses to bring out, a new game's empty
// table, and damaged or outdated pet records.

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DataFolder.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PlayerPet.h"
#include "game/animals/PlayerPetCollection.h"
#include "game/animals/TamePetsInfo.h"
#include "game/core/ParseObjects.h"
#include "game/core/QualityManager.h"
#include "game/core/SceneTemplate.h"
#include "game/persistence/PetResurrectionTimersCollection.h"
#include "game/persistence/PetsData.h"
#include "game/persistence/SaveController.h"
#include "game/player/MyPlayer.h"
#include "tests/game/persistence/FileText.h"
#include "tests/game/persistence/RegionFixture.h"

namespace {

namespace fs = std::filesystem;

const plat::DateTime kDue{2031, 5, 6, 7, 8, 9, 0, plat::DateTimeKind::Utc};

class PetSaveTest : public test::RegionTest {
protected:
    void TearDown() override {
        RegionTest::TearDown();
        QualityManager::isLow = false;
    }

    static MyPlayer& player() { return MyPlayer::instance(); }
    static PlayerPetCollection& tamed() { return player().petCollection; }
    static std::shared_ptr<NPCTemplate> species(const std::string& name) {
        return ParseObjects::instance().npcs()->GetTemplateByName(name);
    }

    // A new process continuing slot `slot` of the world type.
    void continueGame(int slot = 0, bool pixel = false) {
        restartEngine();
        QualityManager::isLow = pixel;
        openRegion();
        SaveController::SetCurrentSlot(slot);
        manager->LoadGame(false);
    }

    // The running game's timers record with these timers in slot 0.
    static void saveTimers(std::vector<PetRessurectionTimer> slot0) {
        auto timers = std::make_shared<Veldrin::Save::PetResurrectionTimersCollection>();
        timers->Timers.emplace(3);
        (*timers->Timers)[0] = std::move(slot0);
        ParseObjects::instance().TimerResPetCollection(timers);
    }

    // "name hp colours..." of each tamed species, in order.
    static std::vector<std::string> table() {
        std::vector<std::string> out;
        for (const auto& [name, info] : *tamed().pets) {
            std::string line = name + " " + std::to_string(static_cast<int>(info ? info->HP : -1));
            for (NPCColorEnum color : info ? info->buyColor : std::vector<NPCColorEnum>{}) {
                line += " " + eng::enumName(color);
            }
            out.push_back(line);
        }
        return out;
    }

    fs::path petsFile() const {
        return eng::DataFolder::persistentDataPath() / ("data" + QualityManager::prefixScene()) /
               "pets_data.xml";
    }
};

using Lines = std::vector<std::string>;

TEST_F(PetSaveTest, AContinueBringsBackTheTamedTableTheRiddenPetAndTheTimers) {
    manager->NewGame(0);
    tamed().BuyPet(species("Dodo"), NPCColorEnum::NORMAL);
    tamed().BuyColor("Dodo", NPCColorEnum::BLUE);
    tamed().BuyPet(species("Raptor"), NPCColorEnum::RED);
    tamed().BuyPet(species("Triceratops"), NPCColorEnum::NORMAL);
    tamed().SetHP("Triceratops", 0);
    saveTimers({{kDue, "Triceratops"}});
    tamed().CallPet("Raptor", NPCColorEnum::RED);
    PlayerPet& pet = player().pet;
    pet.AddHP(-40);
    pet.type = PlayerPetType::AGGRESSIVE;
    pet.isRiding = true;
    manager->SaveGame();

    continueGame();
    EXPECT_EQ(table(), (Lines{"Dodo 60 NORMAL BLUE", "Raptor 140 RED", "Triceratops 0 NORMAL"}));
    PlayerPet& back = player().pet;
    EXPECT_EQ(back.id, 1001);
    ASSERT_NE(back.template_, nullptr);
    EXPECT_FLOAT_EQ(back.HP, 140);
    EXPECT_EQ(back.type, PlayerPetType::AGGRESSIVE);
    EXPECT_EQ(back.color, NPCColorEnum::RED);
    // No HUD in this region to mount with: the ride waits in the record.
    EXPECT_TRUE(back.isRiding);
    auto timers = ParseObjects::instance().TimerResPetCollection();
    ASSERT_TRUE(timers && timers->Timers && timers->Timers->size() == 3);
    ASSERT_EQ((*timers->Timers)[0].size(), 1u);
    EXPECT_EQ((*timers->Timers)[0][0].DinoName, "Triceratops");
    EXPECT_EQ((*timers->Timers)[0][0].EndTime, kDue);
}

// Stored hit points outside the species' life: a pet that could never die, or a dead one without its
// countdown, is brought within 0 to its maximum, said in the log, and none is lost.
TEST_F(PetSaveTest, StoredHitPointsOutsideTheSpeciesLifeComeBackWithinIt) {
    struct Case {
        const char* species;
        float stored;
        int loaded;
    };
    const Case cases[] = {{"Dodo", std::numeric_limits<float>::quiet_NaN(), 60},
                          {"Raptor", std::numeric_limits<float>::infinity(), 180},
                          {"Triceratops", 1e30f, 420},
                          {"Stego", -50, 0},
                          {"Kentrosaurus", 100, 100}};
    manager->NewGame(0);
    for (const Case& c : cases) {
        tamed().BuyPet(species(c.species), NPCColorEnum::NORMAL);
        tamed().pets->Find(c.species)->get()->HP = c.stored;
    }
    manager->SaveGame();
    continueGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.species);
        ASSERT_TRUE(tamed().isTame(c.species));
        EXPECT_EQ(static_cast<float>(c.loaded), tamed().pets->Find(c.species)->get()->HP);
        EXPECT_EQ(c.stored == static_cast<float>(c.loaded),
                  !log.contains(std::string("\"") + c.species + "\" had"));
    }
}

TEST_F(PetSaveTest, ASnapshotThatCannotComeOutLoadsAsNoPetAndARideOnlyWhereItCanBe) {
    struct Case {
        const char* what;
        const char* species;
        bool tame;
        float tableHP;     // the tamed entry's hit points
        float snapshotHP;  // the snapshot's
        bool riding;
        bool petOut;
        bool ridingAfter;
    };
    const Case cases[] = {
        {"a living tamed pet", "Raptor", true, 100, 100, false, true, false},
        {"a dead tamed pet", "Raptor", true, 0, 100, false, false, false},
        {"a snapshot taken as it died", "Raptor", true, 100, 0, true, false, false},
        {"a species never tamed", "Raptor", false, 0, 100, false, false, false},
        {"a ride on a species that cannot ride", "Dodo", true, 60, 60, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager->NewGame(0);
        if (c.tame) {
            tamed().BuyPet(species(c.species), NPCColorEnum::NORMAL);
            tamed().SetHP(c.species, c.tableHP);
        }
        // The snapshot as a save of another moment holds it.
        PlayerPet& pet = player().pet;
        pet.template_ = species(c.species);
        pet.id = pet.template_->npc_id;
        pet.HP = c.snapshotHP;
        pet.isRiding = c.riding;
        player().SaveAll();

        continueGame();
        EXPECT_EQ(player().pet.id != 0, c.petOut);
        EXPECT_EQ(player().pet.template_ != nullptr, c.petOut);
        EXPECT_EQ(player().pet.isRiding, c.ridingAfter);
        // The table is what it was: refusing the pet takes nothing from it.
        EXPECT_EQ(tamed().isTame(c.species), c.tame);
    }
}

TEST_F(PetSaveTest, ARideSavedInARegionWithoutPetsIsNotTakenUp) {
    manager->NewGame(0);
    tamed().BuyPet(species("Raptor"), NPCColorEnum::NORMAL);
    tamed().CallPet("Raptor", NPCColorEnum::NORMAL);
    player().pet.isRiding = true;
    player().SaveAll();

    restartEngine();
    openRegion();
    auto noPets = std::make_shared<SceneTemplate>();
    noPets->usePet = false;
    island->CurrentScene = noPets;
    SaveController::SetCurrentSlot(0);
    manager->LoadGame(false);
    EXPECT_FALSE(player().pet.IsInit());
    EXPECT_FALSE(player().pet.isRiding);
    EXPECT_TRUE(tamed().isTame("Raptor"));
}

TEST_F(PetSaveTest, ANewGameEmptiesOnlyItsOwnWorldTypesPets) {
    manager->NewGame(0);
    tamed().BuyPet(species("Dodo"), NPCColorEnum::NORMAL);
    QualityManager::isLow = true;
    manager->NewGame(1);
    tamed().BuyPet(species("Raptor"), NPCColorEnum::NORMAL);

    // A new game of the normal world: its table is empty on disk, the pixel world keeps its Raptor.
    QualityManager::isLow = false;
    manager->NewGame(0);
    EXPECT_TRUE(table().empty());
    continueGame(0);
    EXPECT_TRUE(table().empty());
    continueGame(1, true);
    EXPECT_EQ(table(), (Lines{"Raptor 180 NORMAL"}));
}

TEST_F(PetSaveTest, ADamagedPetsRecordIsSetAsideAndTheSaveBeforeItComesBack) {
    manager->NewGame(0);
    // Each taming is a save of its own.
    tamed().BuyPet(species("Dodo"), NPCColorEnum::NORMAL);
    tamed().BuyPet(species("Raptor"), NPCColorEnum::NORMAL);
    test::writeFile(petsFile(), "not a record\n");

    continueGame();
    EXPECT_EQ(table(), (Lines{"Dodo 60 NORMAL"}));
    bool setAside = false;
    for (const auto& entry : fs::directory_iterator(petsFile().parent_path())) {
        setAside |= entry.path().filename().string().starts_with("pets_dataCorrupt");
    }
    EXPECT_TRUE(setAside) << "the damaged bytes are kept beside the record";
    EXPECT_TRUE(log.contains("pets_data"));
}

TEST_F(PetSaveTest, ASpeciesTheDefinitionsNoLongerHaveStaysInTheRecord) {
    manager->NewGame(0);
    tamed().BuyPet(species("Dodo"), NPCColorEnum::NORMAL);
    // A species of an older design, tamed in an older version.
    auto gone = std::make_shared<TamePetsInfo>();
    gone->HP = 33;
    gone->buyColor = {NPCColorEnum::RED};
    tamed().pets->Add("Brontosaurus", gone);
    manager->SaveGame();

    continueGame();
    EXPECT_EQ(table(), (Lines{"Dodo 60 NORMAL", "Brontosaurus 33 RED"}));
    EXPECT_TRUE(log.contains("\"Brontosaurus\" has no creature definition"));
    // It cannot be called, and the next save still holds it.
    tamed().CallPet("Brontosaurus", NPCColorEnum::RED);
    EXPECT_EQ(player().pet.id, 0);
    manager->SaveGame();
    continueGame();
    EXPECT_EQ(table(), (Lines{"Dodo 60 NORMAL", "Brontosaurus 33 RED"}));
}

}  // namespace
