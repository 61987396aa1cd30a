// Calling, hitting, reviving and taming pets in a region with the real creature definitions.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/animals/AnimalEventRecords.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PlayerPet.h"
#include "game/animals/PlayerPetCollection.h"
#include "game/animals/TamePetsInfo.h"
#include "game/core/Events.h"
#include "game/core/Localization.h"
#include "game/core/ParseObjects.h"
#include "game/core/WorldEvents.h"
#include "game/economy/ShopTemplateActionsPet.h"
#include "game/persistence/PetResurrectionTimersCollection.h"
#include "game/persistence/PetsData.h"
#include "game/persistence/SaveController.h"
#include "game/player/MyPlayer.h"
#include "game/quests/AtomicActionChecker.h"
#include "game/quests/AtomicActionsLog.h"
#include "tests/game/persistence/RegionFixture.h"

namespace {

using Veldrin::Incendent::AtomicActionChecker;

// The pet events and toasts in the order they come.
struct Heard {
    // The bus picks the event from each handler's parameter type, so this object records from here
    // until it leaves scope. Tests create it after their setup to keep setup events out of the
    // list.
    Heard() {
        Events& bus = Events::instance();
        bus.AddListener(this, &Heard::OnNew);
        bus.AddListener(this, &Heard::OnHP);
        bus.AddListener(this, &Heard::OnDie);
        bus.AddListener(this, &Heard::OnRemove);
        bus.AddListener(this, &Heard::OnResurrect);
        bus.AddListener(this, &Heard::OnAttacked);
        bus.AddListener(this, &Heard::OnToast);
    }
    // Mirrors the constructor. The bus is a shared instance that outlives this stack object, so a
    // listener left behind would be called on a dead object.
    ~Heard() {
        Events& bus = Events::instance();
        bus.RemoveListener(this, &Heard::OnNew);
        bus.RemoveListener(this, &Heard::OnHP);
        bus.RemoveListener(this, &Heard::OnDie);
        bus.RemoveListener(this, &Heard::OnRemove);
        bus.RemoveListener(this, &Heard::OnResurrect);
        bus.RemoveListener(this, &Heard::OnAttacked);
        bus.RemoveListener(this, &Heard::OnToast);
    }
    void OnNew(EventTameNewPet&) { got.push_back("new"); }
    void OnHP(EventTamePetUpdateHP&) { got.push_back("hp"); }
    void OnDie(EventTamePetDie& e) { got.push_back("die " + nameOf(e.Template)); }
    void OnRemove(EventTamePetRemove& e) { got.push_back("remove " + nameOf(e.Template)); }
    void OnResurrect(EventTamePetResurrect& e) { got.push_back("resurrect " + nameOf(e.Template)); }
    // Hits in these tests pass a null attacker, which is why they expect the bare "attacked".
    void OnAttacked(EventPetAttacked& e) { got.push_back(e.u_obj ? "attacked by one" : "attacked"); }
    void OnToast(EventSystemMsg& e) { got.push_back("toast " + e.msg); }
    static std::string nameOf(const std::shared_ptr<NPCTemplate>& t) { return t ? t->name : "none"; }

    std::vector<std::string> got;
};

using Got = std::vector<std::string>;

class PetCallTest : public test::RegionTest {
protected:
    // The base set-up comes first because it provides the manager and the region. The new game is
    // in slot 0, the slot whose records reports() reads, and the checker gets its log before it
    // becomes the shared instance.
    void SetUp() override {
        RegionTest::SetUp();
        manager->NewGame(0);
        checker = eng::GameObject::Create("Quests", region)->AddComponent<AtomicActionChecker>();
        checker->Log = ParseObjects::instance().ActionsLog();
        AtomicActionChecker::Instance = checker;
    }

    // Hands out the shared definition itself, not a copy, so a change made through the pointer
    // also affects later calls of that species.
    static std::shared_ptr<NPCTemplate> species(const std::string& name) {
        return ParseObjects::instance().npcs()->GetTemplateByName(name);
    }
    static MyPlayer& player() { return MyPlayer::instance(); }
    static PlayerPetCollection& tamed() { return player().petCollection; }

    // The pet records of the action log of this slot, in order: kind and species.
    std::vector<std::string> reports() const {
        std::vector<std::string> out;
        for (const auto& record : (*checker->Log->AtomicActionsSlot)[0]) {
            const std::string kind = record ? record->kind() : "";
            if (record->what() &&
                (kind == "atomic_accustom" || kind == "atomic_call_pet" || kind == "atomic_resurrect")) {
                out.push_back(kind + " " + record->what()->Name);
            }
        }
        return out;
    }

    // The tamed table as the file on disk holds it.
    static std::shared_ptr<SavePlayerPetCollection::Table> storedTable() {
        // Reads the save again on each call, so a check on it proves that the change was written
        // and not merely held in memory. The result is null when nothing is stored or the stored
        // data has no collection.
        auto stored = Veldrin::Save::PetsData::LoadFromPersistentData();
        return stored && stored->PetCollection ? stored->PetCollection->pets : nullptr;
    }

    AtomicActionChecker* checker = nullptr;
};

// One tamed Dodo gets new medium flags for each row, then is called with the player in that row's
// medium. On land a swimmer or diver is refused even if it can also walk the bottom, as the last
// row shows. At the surface it takes canSwim or canBottom, and submerged it takes canUnderwater or
// canBottom.
TEST_F(PetCallTest, ASpeciesIsCalledOnlyIntoAMediumItCanBeIn) {
    struct Case {
        const char* what;
        bool swim, underwater, bottom;
        int medium;  // 0 land, 1 at the surface, 2 submerged
        bool called;
    };
    const Case cases[] = {
        {"a walker on land", false, false, false, 0, true},
        {"a walker at the surface", false, false, false, 1, false},
        {"a walker submerged", false, false, false, 2, false},
        {"a swimmer on land", true, false, false, 0, false},
        {"a swimmer at the surface", true, false, false, 1, true},
        {"a swimmer submerged", true, false, false, 2, false},
        {"a diver submerged", false, true, false, 2, true},
        {"a diver on land", false, true, false, 0, false},
        {"a bottom walker on land", false, false, true, 0, true},
        {"a bottom walker at the surface", false, false, true, 1, true},
        {"a bottom walker submerged", false, false, true, 2, true},
        {"a swimmer and bottom walker on land", true, false, true, 0, false},
    };
    const std::shared_ptr<NPCTemplate> dodo = species("Dodo");
    // A copy by value, needed to undo the edits below, which go into the definition that other
    // tests use too.
    const NPCTemplateTame kept = dodo->tame;
    tamed().BuyPet(dodo, NPCColorEnum::NORMAL);
    for (const Case& c : cases) {
        // Clears the pet of the row before while nobody listens. Otherwise its dismissal would put
        // "remove Dodo" and "hp" in front of the expected events.
        player().pet.PetRemove();
        dodo->tame.canSwim = c.swim;
        dodo->tame.canUnderwater = c.underwater;
        dodo->tame.canBottom = c.bottom;
        // At most one of the two flags is set, and medium 0 leaves both false, which means land.
        character->onWater = c.medium == 1;
        character->inWater = c.medium == 2;
        Heard heard;
        tamed().CallPet("Dodo", NPCColorEnum::NORMAL);
        EXPECT_EQ(player().pet.id != 0, c.called) << c.what;
        if (c.called) {
            EXPECT_EQ(heard.got, (Got{"new", "hp"})) << c.what;
        } else {
            // The expected text goes through the same localization lookup as the toast, so the
            // check does not depend on the language.
            EXPECT_EQ(heard.got, (Got{"toast " + Localization::GetText("#CannotDoItHere")})) << c.what;
            // A refused call must leave no half-filled record: neither an id nor a species.
            EXPECT_EQ(player().pet.template_, nullptr) << c.what;
        }
    }
    // The loop uses EXPECT and not ASSERT, so a failed row still gets here and the shared
    // definition is restored.
    dodo->tame = kept;
    character->onWater = character->inWater = false;
}

TEST_F(PetCallTest, ACallPutsTheTamedLivingSpeciesInFrontOfThePlayerAndReportsIt) {
    tamed().BuyPet(species("Dodo"), NPCColorEnum::NORMAL);
    tamed().BuyPet(species("Raptor"), NPCColorEnum::BLUE);
    // The identity rotation faces along +z, so the pet expected at z 15 stands 5 units in front of
    // the player at z 10.
    avatar->SetPosition({10, 0, 10}, eng::Quaternion::identity());

    // Not tamed, not a species: nothing.
    tamed().CallPet("Triceratops", NPCColorEnum::NORMAL);
    tamed().CallPet("Nessie", NPCColorEnum::NORMAL);
    EXPECT_EQ(player().pet.id, 0);

    tamed().CallPet("Dodo", NPCColorEnum::NORMAL);
    // A reference to the player's single pet record. The second call refills the same record, so
    // the later checks through this name see the Raptor.
    PlayerPet& pet = player().pet;
    ASSERT_EQ(pet.id, 1007);
    EXPECT_FLOAT_EQ(pet.HP, 60);
    EXPECT_NEAR(pet.position.x, 10, 1e-4);
    EXPECT_NEAR(pet.position.z, 15, 1e-4);
    EXPECT_EQ(pet.name, "Dodo");

    // A second call dismisses the first, then announces the second with its stored hit points.
    tamed().SetHP("Raptor", 70);
    {
        Heard heard;
        tamed().CallPet("Raptor", NPCColorEnum::BLUE);
        EXPECT_EQ(heard.got, (Got{"remove Dodo", "hp", "new", "hp"}));
    }
    EXPECT_EQ(pet.id, 1001);
    EXPECT_FLOAT_EQ(pet.HP, 70);
    EXPECT_EQ(pet.color, NPCColorEnum::BLUE);

    // A dead species stays where it is, and the active pet with it.
    tamed().SetHP("Dodo", 0);
    {
        Heard heard;
        tamed().CallPet("Dodo", NPCColorEnum::NORMAL);
        // Not even a toast comes, unlike the refusal for a wrong medium.
        EXPECT_TRUE(heard.got.empty());
    }
    EXPECT_EQ(pet.id, 1001);
    // Taming writes a record as well as calling. The calls for Triceratops, Nessie and the dead
    // Dodo leave none, so four records remain.
    EXPECT_EQ(reports(), (std::vector<std::string>{"atomic_accustom Dodo", "atomic_accustom Raptor",
                                                   "atomic_call_pet Dodo", "atomic_call_pet Raptor"}));
}

// Damage below one counts as one: from 60, the hits of 0, -5 and 8 take 1, 1 and 8 and leave 50. A
// hit of exactly 50 then brings the pet to zero, which is death.
TEST_F(PetCallTest, HitsTakeAtLeastOnePointAndAreReportedAfterADeath) {
    tamed().BuyPet(species("Dodo"), NPCColorEnum::NORMAL);
    tamed().CallPet("Dodo", NPCColorEnum::NORMAL);
    PlayerPet& pet = player().pet;
    {
        Heard heard;
        pet.Attacked(nullptr, 0);
        pet.Attacked(nullptr, -5);
        pet.Attacked(nullptr, 8);
        EXPECT_EQ(heard.got, (Got{"hp", "attacked", "hp", "attacked", "hp", "attacked"}));
    }
    EXPECT_FLOAT_EQ(pet.HP, 50);
    // The tamed table follows the active pet hit by hit, so a dismissed pet keeps its damage.
    EXPECT_FLOAT_EQ(tamed().GetHP("Dodo"), 50);
    {
        Heard heard;
        pet.Attacked(nullptr, 50);
        // The death and the removal are announced inside the hit, before its own "hp" and
        // "attacked". A listener to those two must therefore expect that the pet is already gone.
        EXPECT_EQ(heard.got, (Got{"die Dodo", "remove Dodo", "hp", "attacked"}));
    }
    EXPECT_TRUE(tamed().isDie("Dodo"));
    // The death is on disk at once.
    auto table = storedTable();
    // An ASSERT, because the next line dereferences the entry that was found.
    ASSERT_TRUE(table && table->Find("Dodo"));
    EXPECT_FLOAT_EQ((*table->Find("Dodo"))->HP, 0);
    // No pet, no hit.
    Heard heard;
    pet.Attacked(nullptr, 5);
    EXPECT_TRUE(heard.got.empty());
}

// Both species die in the table without ever being called, so the active pet is empty throughout.
// That lets the test show that a revival changes the table, the log and the timers but leaves the
// active pet alone.
TEST_F(PetCallTest, ARevivalIsFullHealthCommittedWithoutItsCountdownAndNotACall) {
    const auto dodo = species("Dodo");
    tamed().BuyPet(dodo, NPCColorEnum::NORMAL);
    tamed().BuyPet(species("Raptor"), NPCColorEnum::NORMAL);
    tamed().SetHP("Dodo", 0);
    tamed().SetHP("Raptor", 0);
    // Both count down in this slot; another slot's Dodo timer is not this slot's.
    auto timers = std::make_shared<Veldrin::Save::PetResurrectionTimersCollection>();
    // Makes three empty slot lists, of which slots 0 and 1 are filled and slot 2 stays empty.
    timers->Timers.emplace(3);
    (*timers->Timers)[0] = {{plat::DateTime(2030, 1, 1, 0, 0, 0, 0, plat::DateTimeKind::Utc), "Dodo"},
                            {plat::DateTime(2030, 1, 1, 0, 0, 0, 0, plat::DateTimeKind::Utc), "Raptor"}};
    (*timers->Timers)[1] = {{plat::DateTime(2030, 1, 1, 0, 0, 0, 0, plat::DateTimeKind::Utc), "Dodo"}};
    // Installs these timers as the shared collection, which must happen before Resurrect so that
    // it has a countdown to remove.
    ParseObjects::instance().TimerResPetCollection(timers);

    Heard heard;
    tamed().Resurrect(dodo);
    // There is no "new" and no "hp", since no pet was put into the world.
    EXPECT_EQ(heard.got, (Got{"resurrect Dodo"}));
    EXPECT_FLOAT_EQ(tamed().GetHP("Dodo"), 60);
    EXPECT_EQ(player().pet.id, 0);
    EXPECT_EQ(reports().back(), "atomic_resurrect Dodo");

    EXPECT_FLOAT_EQ((*storedTable()->Find("Dodo"))->HP, 60);
    auto saved = Veldrin::Save::PetResurrectionTimersCollection::LoadFromPersistentData();
    // All three slots must survive the save, although just one entry was removed from one of them.
    ASSERT_TRUE(saved && saved->Timers && saved->Timers->size() == 3);
    ASSERT_EQ((*saved->Timers)[0].size(), 1u);
    EXPECT_EQ((*saved->Timers)[0][0].DinoName, "Raptor");
    // The Dodo entry of slot 1 is still there: the removal matches on the current slot as well as
    // on the name.
    EXPECT_EQ((*saved->Timers)[1].size(), 1u);
}

TEST_F(PetCallTest, ARewardTamesEachOfItsPetsOnceAndSkipsAnUnknownName) {
    // A null list is accepted and tames nothing.
    tamed().Buy(nullptr);
    EXPECT_EQ(tamed().pets->Count(), 0);
    // The first line tames a red Raptor, the second is logged and skipped, and the third finds the
    // Raptor already tamed. The count ends at 1 and the colour stays red, so the first line for a
    // species wins.
    const std::vector<ShopTemplateActionsPet> lines = {
        {"Raptor", NPCColorEnum::RED}, {"Nessie", NPCColorEnum::NORMAL}, {"Raptor", NPCColorEnum::BLUE}};
    tamed().Buy(&lines);
    EXPECT_EQ(tamed().pets->Count(), 1);
    EXPECT_TRUE(tamed().isBuyColor("Raptor", NPCColorEnum::RED));
    EXPECT_FALSE(tamed().isBuyColor("Raptor", NPCColorEnum::BLUE));
    EXPECT_TRUE(log.contains("no creature definition \"Nessie\""));
    ASSERT_TRUE(storedTable()->Find("Raptor"));
}

}  // namespace
