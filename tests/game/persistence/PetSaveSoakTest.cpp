// Randomised save and continue cycles with pets mid-fight, mid-ride, mid-dive and dead on a running
// timer: after every continue the active pet, the tamed table, the command and the timers are exactly
// those saved.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PlayerPet.h"
#include "game/animals/PlayerPetCollection.h"
#include "game/animals/TamePetsInfo.h"
#include "game/core/ParseObjects.h"
#include "game/persistence/PetResurrectionTimersCollection.h"
#include "game/persistence/SaveController.h"
#include "game/player/MyPlayer.h"
#include "tests/game/persistence/RegionFixture.h"
#include "tests/support/SoakCount.h"

namespace {

const int kCycles = test::soakCount(1000, 20);
// Both tables have five entries, and play() draws their index with pick(5). A change of length has
// to be made there too.
const char* const kSpecies[] = {"Dodo", "Raptor", "Triceratops", "Pterodactyl", "WhistleCrab"};
const NPCColorEnum kColours[] = {NPCColorEnum::NORMAL, NPCColorEnum::BLUE, NPCColorEnum::RED,
                                 NPCColorEnum::YELLOW, NPCColorEnum::GREEN};

// Everything of the pets a continue must bring back, as text.
struct Snapshot {
    // The lines keep the order of the table, so a continue that only reorders the species also
    // counts as a difference.
    std::vector<std::string> table;
    std::string pet;
    std::vector<std::string> timers;
    bool operator==(const Snapshot&) const = default;
};

std::string describe(const Snapshot& s) {
    std::string out = "pet [" + s.pet + "] table [";
    for (const auto& line : s.table) {
        out += line + "; ";
    }
    out += "] timers [";
    for (const auto& line : s.timers) {
        out += line + "; ";
    }
    return out + "]";
}

class PetSaveSoakTest : public test::RegionTest {
protected:
    static MyPlayer& player() { return MyPlayer::instance(); }
    static PlayerPetCollection& tamed() { return player().petCollection; }
    static std::shared_ptr<NPCTemplate> species(const std::string& name) {
        return ParseObjects::instance().npcs()->GetTemplateByName(name);
    }

    // Reads the live game, and the same function serves both sides of the comparison. Hit points
    // are written by std::to_string with six decimals, so a smaller difference would go unseen.
    static Snapshot snapshot() {
        Snapshot s;
        for (const auto& [name, info] : *tamed().pets) {
            std::string line = name + " " + std::to_string(info->HP);
            for (NPCColorEnum color : info->buyColor) {
                line += " " + eng::enumName(color);
            }
            s.table.push_back(line);
        }
        const PlayerPet& pet = player().pet;
        // An id of 0 means that no pet is out, and the text stays empty. A pet that came back
        // without its template is marked, since its other values could still match.
        if (pet.id != 0) {
            s.pet = std::to_string(pet.id) + " hp " + std::to_string(pet.HP) + " " + eng::enumName(pet.type) +
                    " " + eng::enumName(pet.color) + (pet.isRiding ? " riding" : "") +
                    (pet.template_ ? "" : " without species");
        }
        if (auto timers = ParseObjects::instance().TimerResPetCollection(); timers && timers->Timers) {
            for (std::size_t slot = 0; slot < timers->Timers->size(); ++slot) {
                for (const auto& timer : (*timers->Timers)[slot]) {
                    s.timers.push_back(std::to_string(slot) + " " + timer.DinoName + " " +
                                       std::to_string(timer.EndTime.ticks()));
                }
            }
        }
        return s;
    }

    // One moment of play: taming, fights, colours, calls, rides and dives, deaths with their timers.
    void play(std::mt19937& random) {
        auto chance = [&](int percent) {
            // The draw runs from 0 to 99, so chance(40) holds for 0 to 39.
            return std::uniform_int_distribution<int>(0, 99)(random) < percent;
        };
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        const std::string name = kSpecies[pick(5)];
        const std::shared_ptr<NPCTemplate> kind = species(name);
        character->inWater = character->onWater = false;
        if (chance(40)) {
            tamed().BuyPet(kind, kColours[pick(5)]);
        }
        if (chance(30)) {
            tamed().BuyColor(name, kColours[pick(5)]);
        }
        if (chance(20) && tamed().isDie(name)) {
            tamed().Resurrect(kind);
        }
        if (chance(40)) {
            // The removal is tried when no call was drawn, so it happens in 15 percent of the
            // remaining 60, or 9 percent of rounds.
            tamed().CallPet(name, NPCColorEnum::NORMAL);
        } else if (chance(15)) {
            player().pet.PetRemove();
        }
        PlayerPet& pet = player().pet;
        if (pet.id != 0) {
            // A fight: hits and a feed, which may kill the pet.
            for (int blows = pick(4); blows > 0; --blows) {
                // Up to three blows fall, each from 0 to half the maximum. With a maximum of 180 a
                // blow is 0 to 90, so two full ones can kill a healthy pet.
                pet.Attacked(nullptr, static_cast<float>(pick(static_cast<int>(pet.MAX_HP() / 2) + 1)));
            }
        }
        // The id is read again because the blows may have killed the pet, and template_ is used
        // below.
        if (pet.id != 0) {
            pet.type = static_cast<PlayerPetType>(pick(3));
            // A ride is set only on a species that can be ridden. A load drops any other ride, and
            // the snapshots would then differ without a saving error.
            pet.isRiding = pet.template_->tame.can_ride && chance(50);
        }
        // Under water or at the surface while the save is taken.
        character->inWater = chance(20);
        // The two water states exclude each other: under water in 20 percent of rounds, at the
        // surface in 20 percent of the other 80, which is 16.
        character->onWater = !character->inWater && chance(20);
        // Every dead species counts down in this slot, as the timers hold them.
        auto timers = std::make_shared<Veldrin::Save::PetResurrectionTimersCollection>();
        // The record is built anew each round with three slots, so a resurrected species keeps no
        // old timer. The dead go into slot 0, the one continueGame() loads.
        timers->Timers.emplace(3);
        for (const auto& [dead, info] : *tamed().pets) {
            if (info->HP <= 0) {
                (*timers->Timers)[0].push_back(
                    {plat::DateTime(2030, 1, 1, 0, 0, 0, 0, plat::DateTimeKind::Utc).addSeconds(pick(100000)),
                     dead});
            }
        }
        ParseObjects::instance().TimerResPetCollection(timers);
    }

    // Three different entry points save the game, and the pets must survive whichever one was
    // drawn.
    void save(std::mt19937& random) {
        switch (std::uniform_int_distribution<int>(0, 2)(random)) {
            case 0:
                manager->SaveGame();
                break;
            case 1:
                manager->SaveData();
                break;
            default:
                player().SaveAll();
                break;
        }
    }

    // The slot is chosen again after the restart and before the load, so LoadGame reads the slot
    // that NewGame(0) began.
    void continueGame() {
        restartEngine();
        openRegion();
        SaveController::SetCurrentSlot(0);
        manager->LoadGame(false);
    }
};

// A seed from the environment replays a failed run. Text that is no number gives seed 0.
std::uint32_t runSeed() {
    if (const char* given = std::getenv("PET_SOAK_SEED")) {
        return static_cast<std::uint32_t>(std::strtoul(given, nullptr, 10));
    }
    return std::random_device{}();
}

TEST_F(PetSaveSoakTest, EveryContinueBringsBackExactlyThePetsSaved) {
    // One new game serves the whole run, and each cycle plays on from what the last one loaded. To
    // reach a failure in a later cycle, the run has to start again from the first with the same
    // seed.
    manager->NewGame(0);
    const std::uint32_t seed = runSeed();
    std::mt19937 random(seed);
    int withPet = 0;
    int riding = 0;
    int dead = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        SCOPED_TRACE("PET_SOAK_SEED=" + std::to_string(seed) + ", cycle " + std::to_string(cycle));
        play(random);
        save(random);
        // Taken after the save but before the restart, so it shows the live state as the save left
        // it. The riding count below reads the live pet and must also come before the continue.
        const Snapshot saved = snapshot();
        withPet += saved.pet.empty() ? 0 : 1;
        riding += player().pet.isRiding ? 1 : 0;
        dead += saved.timers.empty() ? 0 : 1;
        continueGame();
        const Snapshot got = snapshot();
        ASSERT_EQ(got, saved) << "saved " << describe(saved) << "\nread " << describe(got);
    }
    // A short run may by chance miss a ride or a death, so the counts are checked from 100 cycles
    // up. They show that the comparison was not passing on empty states: 1000 cycles need more
    // than 100 with a pet out.
    if (kCycles >= 100) {
        EXPECT_GT(withPet, kCycles / 10);
        EXPECT_GT(riding, 0);
        EXPECT_GT(dead, 0);
    }
}

}  // namespace
