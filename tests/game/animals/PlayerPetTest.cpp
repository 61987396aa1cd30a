/*
 * Checks the life of a player's pet: hit points, death, dismissal, loading in a region, taming and
 * saving. Two pieces of state have to agree, the active PlayerPet and the table of tamed species
 * in PlayerPetCollection, and many checks look at both after one call. A small creature file
 * supplies the species, and a recorder on the event bus captures which events are raised and in
 * what order. The saving tests follow the same table into the ParseObjects registry, the pets file
 * and the snapshot types.
 */
#include "game/animals/PlayerPet.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/animals/AnimalEventRecords.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/PlayerPetCollection.h"
#include "game/core/Events.h"
#include "game/core/ParseObjects.h"
#include "game/core/SceneTemplate.h"
#include "game/devtools/PanelAdmin.h"
#include "game/persistence/PetsData.h"
#include "game/persistence/SavePlayerPet.h"
#include "game/persistence/SavePlayerPetCollection.h"
#include "game/player/MyPlayer.h"
#include "game/world/SceneIsland.h"
#include "platform/xml/XmlSerializer.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// The numbers here return as expected values below: Dodo tops out at 100 hit points and Raptor at
// 250, Raptor is id 8, and id 99 is left undefined on purpose for the loading test.
constexpr const char* kNpcs = R"(<npc_templates>
  <npc_template npc_id="7" name="Dodo"><ai/><stats max_hp="100"/><properties/></npc_template>
  <npc_template npc_id="8" name="Raptor"><ai/><stats max_hp="250"/><properties/></npc_template>
</npc_templates>)";

// Writes down the pet events in the order they come, with the species the record carries.
struct PetEvents {
    // The listeners are not taken off when the recorder goes out of scope. A test that makes a
    // second recorder therefore calls Events::ResetForTests before anything else raises an event,
    // or the bus would call into a dead object.
    PetEvents() {
        Events& bus = Events::instance();
        bus.AddListener(this, &PetEvents::OnNew);
        bus.AddListener(this, &PetEvents::OnHP);
        bus.AddListener(this, &PetEvents::OnDie);
        bus.AddListener(this, &PetEvents::OnRemove);
    }
    void OnNew(EventTameNewPet&) { got.push_back("new"); }
    void OnHP(EventTamePetUpdateHP&) { got.push_back("hp"); }
    void OnDie(EventTamePetDie& e) { got.push_back("die " + nameOf(e.Template)); }
    void OnRemove(EventTamePetRemove& e) { got.push_back("remove " + nameOf(e.Template)); }
    // A null species becomes "none", so an event or a pet without one can be compared as text.
    static std::string nameOf(const std::shared_ptr<NPCTemplate>& t) { return t ? t->name : "none"; }

    std::vector<std::string> got;
};

using Got = std::vector<std::string>;

class PlayerPetTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        content.write("data/npcs.xml", kNpcs);
        HeadlessTest::SetUp();
        Events::ResetForTests();
    }
    // Recorders that were locals of the test are already destroyed here, so the bus is reset
    // before the base fixture shuts down and could raise anything.
    void TearDown() override {
        Events::ResetForTests();
        HeadlessTest::TearDown();
    }
    std::optional<std::filesystem::path> contentDir() const override { return content.path(); }

    // A region whose scene definition allows pets or not.
    void enterRegion(bool usePet) {
        // One island serves the whole test. Later calls swap its scene definition, and set the
        // static instance again because a test may have cleared it.
        if (!island) {
            engine().scenes().CreateScene("Island");
            island = eng::GameObject::Create("Root")->AddComponent<SceneIsland>();
            island->Region = "Island_1";
        }
        SceneIsland::instance = island;
        auto definition = std::make_shared<SceneTemplate>();
        definition->usePet = usePet;
        island->CurrentScene = definition;
    }

    std::shared_ptr<NPCTemplate> species(const std::string& name) {
        return ParseObjects::instance().npcs()->GetTemplateByName(name);
    }

    // The player's active pet of that species, tamed, at `hp`.
    PlayerPet& activePet(const std::string& name, float hp) {
        // Fills the player's own pet by hand instead of through Load. The reference returned is
        // the same object on each call, so a second call in a test refills the pet that was just
        // dismissed.
        enterRegion(true);
        MyPlayer& player = MyPlayer::instance();
        player.petCollection.BuyPet(species(name), NPCColorEnum::NORMAL);
        PlayerPet& pet = player.pet;
        pet.template_ = species(name);
        pet.id = pet.template_->npc_id;
        pet.HP = hp;
        // BuyPet leaves an already tamed species as it is, so the table's hit points are set here.
        // In the death test the second round finds Dodo at 0 from the first, and this puts it back
        // to 100.
        player.petCollection.SetHP(name, hp);
        return pet;
    }

    test::TempDir content;
    SceneIsland* island = nullptr;
};

TEST_F(PlayerPetTest, HitPointsStayWithinTheSpeciesRangeAndFollowIntoTheTamedEntry) {
    PlayerPet& pet = activePet("Dodo", 50);
    PlayerPetCollection& tamed = MyPlayer::instance().petCollection;
    EXPECT_FLOAT_EQ(pet.MAX_HP(), 100);
    // Created after the pet is set up, so the list holds just what AddHP raises.
    PetEvents events;

    pet.AddHP(30);
    EXPECT_FLOAT_EQ(pet.HP, 80);
    EXPECT_FLOAT_EQ(tamed.GetHP("Dodo"), 80);
    // 80 + 500 would be 580; the sum is cut to the species' maximum of 100, and the change is
    // still announced once.
    pet.AddHP(500);
    EXPECT_FLOAT_EQ(pet.HP, 100);
    EXPECT_FLOAT_EQ(tamed.GetHP("Dodo"), 100);
    EXPECT_EQ(events.got, (Got{"hp", "hp"}));

    // The developer freeze holds everything.
    PanelAdmin::InfinityStat = true;
    // From 100 this blow would kill, so unchanged hit points and an unchanged event count show
    // that the freeze stops both. The flag is static and is switched back at once, since it would
    // otherwise carry over into later tests.
    pet.AddHP(-100);
    EXPECT_FLOAT_EQ(pet.HP, 100);
    PanelAdmin::InfinityStat = false;
    EXPECT_EQ(events.got.size(), 2u);

    // Without a species there is nothing to heal or kill.
    PlayerPet none;
    none.AddHP(-10);
    none.AddHP(10);
    EXPECT_FLOAT_EQ(none.HP, 0);
    EXPECT_FLOAT_EQ(none.MAX_HP(), 0);
    EXPECT_EQ(events.got.size(), 2u);
}

TEST_F(PlayerPetTest, APetThatFallsToZeroDiesAndIsDismissed) {
    for (float blow : {-100.0f, -1000.0f}) {  // exactly to 0, and past it
        PlayerPet& pet = activePet("Dodo", 100);
        PetEvents events;
        pet.AddHP(blow);
        // Death comes first, then the removal, then one hit point update. Both named events still
        // carry Dodo although the pet has lost its species by the time AddHP returns.
        EXPECT_EQ(events.got, (Got{"die Dodo", "remove Dodo", "hp"})) << blow;
        EXPECT_EQ(pet.id, 0);
        EXPECT_FLOAT_EQ(pet.HP, 0);
        EXPECT_EQ(pet.template_, nullptr);
        EXPECT_FALSE(pet.IsInit());
        PlayerPetCollection& tamed = MyPlayer::instance().petCollection;
        // Being dead is a state of the tamed entry: the species stays tamed at 0 hit points while
        // the active pet is emptied.
        EXPECT_TRUE(tamed.isTame("Dodo"));
        EXPECT_TRUE(tamed.isDie("Dodo"));
        Events::ResetForTests();
    }
}

TEST_F(PlayerPetTest, DismissingKeepsTheTamedEntryAndClosingRaisesNoRemoval) {
    PlayerPet& pet = activePet("Raptor", 120);
    {
        PetEvents events;
        pet.PetRemove();
        EXPECT_EQ(events.got, (Got{"remove Raptor", "hp"}));
    }
    EXPECT_EQ(pet.id, 0);
    EXPECT_FLOAT_EQ(pet.HP, 0);
    EXPECT_EQ(pet.template_, nullptr);
    // The active pet drops to 0 but the table must keep 120. If dismissal passed its 0 on to the
    // table, a healthy pet would count as dead.
    EXPECT_FLOAT_EQ(MyPlayer::instance().petCollection.GetHP("Raptor"), 120);
    Events::ResetForTests();

    PlayerPet& again = activePet("Raptor", 120);
    PetEvents events;
    // Empties the pet just as PetRemove does, but listeners hear the hit point update alone.
    again.PetDieClose();
    EXPECT_EQ(events.got, (Got{"hp"}));
    EXPECT_EQ(again.id, 0);
    EXPECT_EQ(again.template_, nullptr);
}

TEST_F(PlayerPetTest, APetIsActiveAndAnnouncedOnlyWhereTheRegionAllowsPets) {
    struct Case {
        const char* what;
        int region;  // 0 none, 1 pets allowed, 2 pets forbidden
        int id;
        bool isInit;
        Got events;
        const char* species;  // after Load; null for none
        int idAfter;
    };
    // IsInit is asked before Load and goes by region and id, not by species, so id 99 counts as
    // active until Load fails to find it and resets the id to 0. Where pets are forbidden or there
    // is no region, Load leaves id 8 in place and raises nothing. With id 0 in an allowed region
    // it still raises both events.
    const Case cases[] = {
        {"no region", 0, 8, false, {}, nullptr, 8},
        {"pets forbidden", 2, 8, false, {}, nullptr, 8},
        {"pets allowed", 1, 8, true, {"new", "hp"}, "Raptor", 8},
        {"no pet", 1, 0, false, {"new", "hp"}, nullptr, 0},
        {"a species gone from the data", 1, 99, true, {"new", "hp"}, nullptr, 0},
    };
    for (const Case& c : cases) {
        SceneIsland::instance = nullptr;
        if (c.region != 0) {
            enterRegion(c.region == 1);
        }
        PlayerPet pet;
        pet.id = c.id;
        pet.HP = 40;
        EXPECT_EQ(pet.IsInit(), c.isInit) << c.what;
        PetEvents events;
        pet.Load();
        EXPECT_EQ(events.got, c.events) << c.what;
        EXPECT_EQ(PetEvents::nameOf(pet.template_), c.species ? c.species : "none") << c.what;
        EXPECT_EQ(pet.id, c.idAfter) << c.what;
        Events::ResetForTests();
    }
    EXPECT_TRUE(log.contains("no creature definition with id 99"));
}

TEST_F(PlayerPetTest, BuyingTamesOnceAtFullHitPointsAndWritesThePetsRecord) {
    ASSERT_NE(ParseObjects::instance().Pets(), nullptr);  // read first, as a game load does
    PlayerPetCollection tamed;
    tamed.BuyPet(species("Raptor"), NPCColorEnum::BLUE);
    ASSERT_TRUE(tamed.isTame("Raptor"));
    EXPECT_FALSE(tamed.isTame("Dodo"));
    EXPECT_FLOAT_EQ(tamed.GetHP("Raptor"), 250);
    EXPECT_FALSE(tamed.isDie("Raptor"));

    // The registry holds the live table itself, and the file has the entry.
    auto cached = ParseObjects::instance().Pets();
    ASSERT_TRUE(cached && cached->PetCollection);
    // Compares the pointers, not the contents: a copy of the table in the registry would miss
    // later changes.
    EXPECT_EQ(cached->PetCollection->pets, tamed.pets);
    auto stored = Veldrin::Save::PetsData::LoadFromPersistentData();
    ASSERT_TRUE(stored && stored->PetCollection);
    auto* entry = stored->PetCollection->pets->Find("Raptor");
    ASSERT_TRUE(entry && *entry);
    EXPECT_FLOAT_EQ((*entry)->HP, 250);
    EXPECT_EQ((*entry)->buyColor, std::vector<NPCColorEnum>{NPCColorEnum::BLUE});

    // A second buy changes nothing and writes nothing, not even the in-memory hit points.
    tamed.SetHP("Raptor", 5);
    tamed.BuyPet(species("Raptor"), NPCColorEnum::RED);
    EXPECT_FALSE(tamed.isBuyColor("Raptor", NPCColorEnum::RED));
    EXPECT_EQ(tamed.pets->Count(), 1);
    stored = Veldrin::Save::PetsData::LoadFromPersistentData();
    EXPECT_FLOAT_EQ((*stored->PetCollection->pets->Find("Raptor"))->HP, 250);

    tamed.BuyPet(nullptr, NPCColorEnum::NORMAL);
    EXPECT_EQ(tamed.pets->Count(), 1);
    EXPECT_TRUE(log.contains("BuyPet without a creature definition"));
}

TEST_F(PlayerPetTest, EntryOperationsOnlyTouchTamedSpecies) {
    PlayerPetCollection tamed;
    tamed.BuyPet(species("Dodo"), NPCColorEnum::NORMAL);
    // Buying the same color twice adds it once, and the color paid for at taming stays first in
    // the list. The calls for Raptor must not create an entry for it.
    tamed.BuyColor("Dodo", NPCColorEnum::GREEN);
    tamed.BuyColor("Dodo", NPCColorEnum::GREEN);
    tamed.BuyColor("Raptor", NPCColorEnum::GREEN);
    tamed.SetHP("Raptor", 10);
    EXPECT_EQ((*tamed.pets->Find("Dodo"))->buyColor,
              (std::vector<NPCColorEnum>{NPCColorEnum::NORMAL, NPCColorEnum::GREEN}));
    EXPECT_TRUE(tamed.isBuyColor("Dodo", NPCColorEnum::GREEN));
    EXPECT_FALSE(tamed.isBuyColor("Raptor", NPCColorEnum::GREEN));
    EXPECT_FALSE(tamed.isTame("Raptor"));
    EXPECT_FLOAT_EQ(tamed.GetHP("Raptor"), 0);
    // GetHP answers 0 for an untamed species too, so isDie has to tell a missing entry from one
    // that is at 0.
    EXPECT_FALSE(tamed.isDie("Raptor"));
    tamed.SetHP("Dodo", 0);
    EXPECT_TRUE(tamed.isDie("Dodo"));
}

TEST_F(PlayerPetTest, ThePetSnapshotRoundTripsThroughItsSavedForm) {
    PlayerPet pet;
    pet.id = 8;
    pet.HP = 60.5f;
    pet.type = PlayerPetType::AGGRESSIVE;
    pet.position = {5, 0.5f, -3};
    // A quarter turn about the y axis: 0.7071 is both the sine and the cosine of half of 90
    // degrees.
    pet.rotation = {0, 0.7071f, 0, 0.7071f};
    pet.isRiding = true;
    pet.color = NPCColorEnum::RED;
    pet.name = "Raptor";  // not part of the snapshot

    const std::string text = plat::XmlSerializer::write(SavePlayerPet(pet), "player_pet");
    SavePlayerPet read;
    std::string error;
    ASSERT_TRUE(plat::XmlSerializer::read(text, "player_pet", read, error)) << error;
    std::shared_ptr<PlayerPet> back = read.GetPet();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->id, 8);
    EXPECT_FLOAT_EQ(back->HP, 60.5f);
    EXPECT_EQ(back->type, PlayerPetType::AGGRESSIVE);
    // Both sides are put into the saved form before they are compared.
    EXPECT_EQ(SerializableVector3(back->position), SerializableVector3(pet.position));
    EXPECT_EQ(SerializableQuaternion(back->rotation), SerializableQuaternion(pet.rotation));
    EXPECT_TRUE(back->isRiding);
    EXPECT_EQ(back->color, NPCColorEnum::RED);
    EXPECT_EQ(back->name, "");
    // The species was never set on the original pet; GetPet finds it from id 8.
    EXPECT_EQ(back->template_, species("Raptor"));

    // A snapshot of no pet gives a pet state without a species.
    SavePlayerPet empty;
    empty.id = 0;
    std::shared_ptr<PlayerPet> none = empty.GetPet();
    EXPECT_EQ(none->id, 0);
    EXPECT_EQ(none->template_, nullptr);
    EXPECT_EQ(none->type, PlayerPetType::GUARD);
}

TEST_F(PlayerPetTest, TheSavedCollectionSharesTheLiveTableBothWays) {
    PlayerPetCollection live;
    live.BuyPet(species("Dodo"), NPCColorEnum::NORMAL);
    SavePlayerPetCollection record(live);
    EXPECT_EQ(record.pets, live.pets);
    std::shared_ptr<PlayerPetCollection> rebuilt = record.GetCollection();
    EXPECT_EQ(rebuilt->pets, live.pets);
    // Written through the rebuilt collection and read through the live one, which works because
    // all three objects point at one table.
    rebuilt->SetHP("Dodo", 33);
    EXPECT_FLOAT_EQ(live.GetHP("Dodo"), 33);

    // What the tamed-pets file gives back is a collection of its own with the same entries.
    auto stored = Veldrin::Save::PetsData::LoadFromPersistentData();
    ASSERT_TRUE(stored && stored->PetCollection);
    std::shared_ptr<PlayerPetCollection> loaded = stored->PetCollection->GetCollection();
    EXPECT_EQ(loaded->pets, stored->PetCollection->pets);
    EXPECT_TRUE(loaded->isTame("Dodo"));
    // The file still has the 100 written when Dodo was bought, since the 33 set above went into
    // memory alone.
    EXPECT_FLOAT_EQ(loaded->GetHP("Dodo"), 100);

    // A table saved as nil reads back as no table; the player then has no tamed species.
    SavePlayerPetCollection nil(std::shared_ptr<SavePlayerPetCollection::Table>{});
    std::shared_ptr<PlayerPetCollection> fresh = nil.GetCollection();
    // GetCollection puts an empty table in place of the null one, so isTame can be asked straight
    // away.
    ASSERT_NE(fresh->pets, nullptr);
    EXPECT_FALSE(fresh->isTame("Dodo"));
}

}  // namespace
