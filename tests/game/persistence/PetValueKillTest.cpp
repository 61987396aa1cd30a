// A child process tames, recolours, loses and revives a pet in a loop, each paid move committed the way
// the pet window commits it, and is killed with SIGKILL at random moments; after every kill a fresh
// load must hold the price paid if and only if the pet, the colour or the revival is there.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "engine/core/DataFolder.h"
#include "engine/core/GameObject.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PlayerPetCollection.h"
#include "game/animals/TamePetsInfo.h"
#include "game/core/Balance.h"
#include "game/core/ParseObjects.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/SaveGeneration.h"
#include "game/player/MyPlayer.h"
#include "game/player/PlayerSound.h"
#include "tests/game/persistence/RegionFixture.h"
#include "tests/support/KillMidSave.h"
#include "tests/support/SoakCount.h"

namespace {

const int kKills = test::soakCount(200, 30);
constexpr int kEggs = 60;
constexpr float kGold = 10000;
constexpr int kTameEggs = 5;    // the Dodo's taming count
constexpr int kReviveEggs = 2;  // its paid revival
constexpr float kColour = 300;  // each of its bought colours
const NPCColorEnum kColours[] = {NPCColorEnum::BLUE, NPCColorEnum::YELLOW};

// What a fresh load holds of the Dodo and of what pays for it.
struct Holdings {
    float gold = 0;
    int eggs = 0;
    bool tamed = false;
    bool alive = false;
    int colours = 0;  // bought beyond the first

    bool operator==(const Holdings&) const = default;
    std::string describe() const {
        return "gold " + std::to_string(static_cast<int>(gold)) + ", eggs " + std::to_string(eggs) +
               (tamed ? (alive ? ", alive" : ", dead") : ", not tamed") + ", colours " +
               std::to_string(colours);
    }
};

enum class Move { Tame, Colour, Die, Revive };

Move nextMove(const Holdings& h) {
    if (!h.tamed) {
        return Move::Tame;
    }
    if (!h.alive) {
        return Move::Revive;
    }
    return h.colours < 2 ? Move::Colour : Move::Die;
}

// The holdings once the next move is committed whole.
Holdings after(Holdings h) {
    switch (nextMove(h)) {
        case Move::Tame:
            h.eggs -= kTameEggs;
            h.tamed = h.alive = true;
            break;
        case Move::Colour:
            h.gold -= kColour;
            ++h.colours;
            break;
        case Move::Die:
            h.alive = false;
            break;
        case Move::Revive:
            h.eggs -= kReviveEggs;
            h.alive = true;
            break;
    }
    return h;
}

class PetValueKillTest : public test::RegionTest {
protected:
    void SetUp() override {
        RegionTest::SetUp();
        quiet();
        manager->NewGame(0);
    }

    // The avatar's sounds would be the child's only calls into the sound device, whose mixer threads
    // are gone after the fork.
    static void quiet() { eng::DestroyImmediate(PlayerSound::instance()); }

    static MyPlayer& player() { return MyPlayer::instance(); }
    static std::shared_ptr<NPCTemplate> dodo() {
        return ParseObjects::instance().npcs()->GetTemplateByName("Dodo");
    }

    static Holdings holdings() {
        Holdings h;
        h.gold = Balance::golds();
        for (const auto& stack : player().items.Items) {
            h.eggs += stack->itemInfo && stack->itemInfo->itemName == "DodoEgg" ? stack->itemCount : 0;
        }
        PlayerPetCollection& tamed = player().petCollection;
        h.tamed = tamed.isTame("Dodo");
        h.alive = h.tamed && !tamed.isDie("Dodo");
        h.colours = h.tamed ? static_cast<int>((*tamed.pets->Find("Dodo"))->buyColor.size()) - 1 : 0;
        return h;
    }

    // One paid move as the pet window and the pet's death make it: price and change in one generation.
    void play() {
        PlayerPetCollection& tamed = player().petCollection;
        const Holdings h = holdings();
        switch (nextMove(h)) {
            case Move::Tame: {
                Veldrin::SaveGeneration generation;
                player().DeleteItem("DodoEgg", kTameEggs);
                tamed.BuyPet(dodo(), NPCColorEnum::NORMAL);
                break;
            }
            case Move::Colour: {
                Veldrin::SaveGeneration generation;
                Balance::Add(Currency::GOLD, -kColour);
                tamed.BuyColor("Dodo", kColours[h.colours]);
                break;
            }
            case Move::Die:
                tamed.CallPet("Dodo", NPCColorEnum::NORMAL);
                player().pet.AddHP(-1000);
                break;
            case Move::Revive: {
                Veldrin::SaveGeneration generation;
                player().DeleteItem("DodoEgg", kReviveEggs);
                tamed.Resurrect(dodo());
                break;
            }
        }
    }

    // A new process continuing the slot.
    Holdings load() {
        log.clear();
        restartEngine();
        openRegion();
        quiet();
        SaveController::SetCurrentSlot(0);
        manager->LoadGame(false);
        return holdings();
    }

    // A new game with the wallet and the eggs for a run.
    Holdings startOver() {
        manager->NewGame(0);
        Veldrin::SaveGeneration generation;
        player().AddItemSilently("DodoEgg", kEggs);
        Balance::golds(kGold);
        player().SaveAll();
        return Holdings{kGold, kEggs, false, false, 0};
    }

    bool damaged() const {
        for (const auto& entry :
             std::filesystem::directory_iterator(eng::DataFolder::persistentDataPath() / "data")) {
            if (entry.path().filename().string().find("Corrupt") != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

std::uint32_t runSeed() {
    if (const char* given = std::getenv("PET_KILL_SEED")) {
        return static_cast<std::uint32_t>(std::strtoul(given, nullptr, 10));
    }
    return std::random_device{}();
}

TEST_F(PetValueKillTest, ThePriceIsPaidIfAndOnlyIfThePetTheColourOrTheRevivalIsThere) {
    // One whole round here first, which times the longest move.
    Holdings expected = startOver();
    std::chrono::microseconds longest{0};
    for (int n = 0; n < 6; ++n) {
        const auto begin = std::chrono::steady_clock::now();
        play();
        longest = std::max(longest, std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now() - begin));
        expected = after(expected);
    }
    ASSERT_EQ(load(), expected) << load().describe();

    const std::uint32_t seed = runSeed();
    std::mt19937 random(seed);
    Holdings last = startOver();
    int moved = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("PET_KILL_SEED=" + std::to_string(seed) + ", kill " + std::to_string(kill));
        test::killMidSave(random, longest, 0, [this](int) { play(); });
        if (HasFatalFailure()) {
            return;
        }
        const Holdings got = load();
        // Some number of whole moves from the last load, never half of one.
        Holdings step = last;
        bool whole = got == step;
        for (int n = 0; n < 40 && !whole; ++n) {
            step = after(step);
            whole = got == step;
        }
        ASSERT_TRUE(whole) << "read " << got.describe() << " after " << last.describe();
        ASSERT_FALSE(damaged()) << "a kill is no damage";
        moved += got == last ? 0 : 1;
        last = got;
        if (last.eggs < kTameEggs + kReviveEggs) {
            last = startOver();
        }
    }
    EXPECT_GT(moved, kKills / 4) << "the child hardly ever got a move saved before it was killed";
}

}  // namespace
