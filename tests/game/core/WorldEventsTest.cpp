/*
 * Checks the static raisers of WorldEvents, and one of SystemEvents, against the records they put
 * on the Events bus. Catch() registers a temporary listener for one record class, runs a raiser
 * and hands back the record, and a table applies this to raiser after raiser. Two further tests
 * cover a raiser that both shows a message and reports to analytics, and raising with nobody
 * listening. The bus and the analytics outlet are shared static state, so the fixture resets both
 * before and after a test.
 */
#include "game/core/WorldEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/animals/AnimalEventRecords.h"
#include "game/core/Events.h"
#include "game/core/SystemEvents.h"
#include "game/economy/EconomyEventRecords.h"
#include "game/player/PlayerItemsTemplate.h"
#include "game/services/DevToDevAnalytics.h"
#include "game/services/ServiceEventRecords.h"
#include "game/world/DropBox.h"
#include "game/world/WorldEventRecords.h"
#include "tests/support/HeadlessFixture.h"

namespace {

class WorldEventsTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        test::HeadlessTest::SetUp();
        // Starts from an empty bus and no test outlet, which the tests that count records or look
        // for missing entries depend on.
        Events::ResetForTests();
        DevToDevAnalytics::ResetForTests();
    }
    void TearDown() override {
        // Tests may leave listeners and outlets that point at locals of the test body, and those
        // locals are gone by now. The resets must come before anything else could raise an event.
        Events::ResetForTests();
        DevToDevAnalytics::ResetForTests();
        test::HeadlessTest::TearDown();
    }
};

// Collects the records of one class. The bus hands over a reference, and push_back stores a copy,
// so the contents can be examined after the raise is over.
template <class T>
struct Catcher {
    void On(T& record) { got.push_back(record); }
    std::vector<T> got;
};

// Runs `raise` with a listener for T and returns the one record it delivered.
template <class T>
T Catch(const std::function<void()>& raise) {
    // The listener lives on the stack and is registered by address, so it has to be removed before
    // this function returns. It is removed right after the raise, which means delivery must be
    // immediate: a record queued for a later frame would be missed and counted as zero.
    Catcher<T> catcher;
    Events::instance().AddListener(&catcher, &Catcher<T>::On);
    raise();
    Events::instance().RemoveListener(&catcher, &Catcher<T>::On);
    // Not fatal, so the function still has to return something. With no record caught, front() on
    // the empty vector would be undefined; a default T is returned instead, which requires T to be
    // default constructible. The caller's field checks then usually fail as well, as the arguments
    // differ from the defaults.
    EXPECT_EQ(catcher.got.size(), 1u) << "records of " << typeid(T).name();
    return catcher.got.empty() ? T{} : catcher.got.front();
}

// One row of the table: the name labels failures, and the check both raises the event and examines
// the record.
struct RaiserCase {
    const char* name;
    std::function<void()> check;
};

// Each raiser raises exactly one record of its class, with its arguments in the right fields.
// Arguments differ from the field defaults and from each other so that a dropped or swapped one shows.
TEST_F(WorldEventsTest, EachRaiserRaisesOneRecordCarryingItsArguments) {
    // These objects are only passed through, so empty ones will do. Comparing shared pointers
    // compares addresses, so a raiser that copied the object would fail.
    auto item = std::make_shared<PlayerItemsTemplate>();
    auto box = std::make_shared<DropBox>();
    auto building = std::make_shared<Veldrin::Building::BuildingTemplate>();
    auto species = std::make_shared<NPCTemplate>();
    auto product = std::make_shared<Product>();
    // Two separate entries, so that a lost or reordered element makes the vectors differ.
    std::vector<std::shared_ptr<SavePlayerItems>> dropped{std::make_shared<SavePlayerItems>(),
                                                          std::make_shared<SavePlayerItems>()};
    // Two objects let the list test notice a changed order, and let the pet case use another
    // object than the player case.
    UniqueObject& attacker = *eng::GameObject::Create("Raptor")->AddComponent<UniqueObject>();
    UniqueObject& other = *eng::GameObject::Create("Stone")->AddComponent<UniqueObject>();

    // Rows that use the objects above capture them by reference, so the table must not outlive
    // this function. The record class has to be spelled out in a row, because raiser and record
    // names do not match everywhere: PlayerTP raises EventPlayerTeleport, and UpdateCameraDistance
    // raises EventChangeCameraDistance. When adding a raiser, add its row here with arguments that
    // are not the field defaults.
    const std::vector<RaiserCase> cases = {
        {"UIIsLoaded", [] { Catch<EventUILoaded>([] { WorldEvents::UIIsLoaded(); }); }},
        {"EventStartLoading", [] { Catch<EventStartLoading>([] { WorldEvents::EventStartLoading(); }); }},
        {"SystemMsg",
         [] { EXPECT_EQ(Catch<EventSystemMsg>([] { WorldEvents::SystemMsg("toast"); }).msg, "toast"); }},
        {"BigSystemMsg",
         [] {
             EXPECT_EQ(Catch<EventBigSystemMsg>([] { WorldEvents::BigSystemMsg("modal"); }).msg, "modal");
         }},
        {"BuyItem",
         [] {
             EXPECT_EQ(Catch<EventBuyItem>([] { WorldEvents::BuyItem("Primal_Axe"); }).name, "Primal_Axe");
         }},
        {"BuyItemEnd", [] { Catch<EventBuyItemEnd>([] { WorldEvents::BuyItemEnd(); }); }},
        {"RewardGold",
         [] {
             // The raiser's name says gold, but it carries any currency it is given, so sapphire
             // is used to show that the argument is not ignored.
             auto r = Catch<EventRewardGold>([] { WorldEvents::RewardGold(Currency::SAPPHIRE, 7); });
             EXPECT_EQ(r.currency, Currency::SAPPHIRE);
             EXPECT_EQ(r.count, 7);
         }},
        {"RewardGoldEnd", [] { Catch<EventRewardGoldEnd>([] { WorldEvents::RewardGoldEnd(); }); }},
        {"TutorialNextStep", [] { Catch<EventTutorialNextStep>([] { WorldEvents::TutorialNextStep(); }); }},
        {"TargetFind", [] { Catch<EventTargetFind>([] { WorldEvents::TargetFind(); }); }},
        {"SaveBedPosition",
         [] {
             // Three different values, one of them negative, reveal swapped axes or a lost sign.
             // They are exact in binary floating point, so plain equality is enough.
             auto r = Catch<EventSaveBedPosition>([] { WorldEvents::SaveBedPosition({1.5f, -2.f, 3.25f}); });
             EXPECT_EQ(r.bedRegisterPosition.x, 1.5f);
             EXPECT_EQ(r.bedRegisterPosition.y, -2.f);
             EXPECT_EQ(r.bedRegisterPosition.z, 3.25f);
         }},
        {"UpdateAimCircle", [] { Catch<EventUpdateAimCircle>([] { WorldEvents::UpdateAimCircle(); }); }},
        {"EventCompleteQuest", [] { Catch<EventCompleteQuest>([] { WorldEvents::EventCompleteQuest(); }); }},
        {"EventClaimQuest", [] { Catch<EventClaimQuest>([] { WorldEvents::EventClaimQuest(); }); }},
        {"ItemEqip",
         [&] { EXPECT_EQ(Catch<EventItemEqip>([&] { WorldEvents::ItemEqip(item); }).item, item); }},
        {"QuickItemEqip",
         [&] { EXPECT_EQ(Catch<EventQuickItemEqip>([&] { WorldEvents::QuickItemEqip(item); }).item, item); }},
        {"ItemEqipNoAnimation",
         [&] {
             // The three equip raisers carry the same kind of item and differ only in the record
             // class. Catching by class is what tells them apart: had this one raised
             // EventItemEqip, nothing would be caught here.
             EXPECT_EQ(Catch<EventItemEqipNoAniamtion>([&] { WorldEvents::ItemEqipNoAnimation(item); }).item,
                       item);
         }},
        {"ItemUpdateCount",
         [&] {
             // A negative change must keep its sign, as for items being used up.
             auto r = Catch<EventItemUpdateCount>([&] { WorldEvents::ItemUpdateCount(item, -3); });
             EXPECT_EQ(r.item, item);
             EXPECT_EQ(r.delta, -3);
         }},
        {"ItemUpdateDurability",
         [&] {
             EXPECT_EQ(
                 Catch<EventItemUpdateDurability>([&] { WorldEvents::ItemUpdateDurability(item); }).item,
                 item);
         }},
        {"ItemDelete",
         [&] { EXPECT_EQ(Catch<EventItemDelete>([&] { WorldEvents::ItemDelete(item); }).item, item); }},
        {"UpdateBalance",
         [] {
             auto r = Catch<EventUpdateBalance>([] { WorldEvents::UpdateBalance(Currency::ANCILLARY, 25); });
             EXPECT_EQ(r.currency, Currency::ANCILLARY);
             EXPECT_EQ(r.delta, 25);
         }},
        {"PlayerDie", [] { Catch<EventPlayerDie>([] { WorldEvents::PlayerDie(); }); }},
        {"PlayerTP", [] { Catch<EventPlayerTeleport>([] { WorldEvents::PlayerTP(); }); }},
        {"PlayerAttacked",
         [&] {
             // Compared by address: the record must point to the very object passed in.
             EXPECT_EQ(Catch<EventPlayerAttacked>([&] { WorldEvents::PlayerAttacked(&attacker); }).u_obj,
                       &attacker);
         }},
        {"NewSkill",
         [] {
             EXPECT_EQ(Catch<EventNewSkill>([] { WorldEvents::NewSkill(SkillsEnum::Heal); }).skill,
                       SkillsEnum::Heal);
         }},
        {"UseSkill",
         [] {
             EXPECT_EQ(Catch<EventUseSkill>([] { WorldEvents::UseSkill(SkillsEnum::OpenMap); }).skill,
                       SkillsEnum::OpenMap);
         }},
        {"OnAttack",
         [] {
             // Both values are tried because one of them equals whatever the field's default is,
             // and a dropped argument would go unnoticed with that one alone. The two calls use
             // separate listeners, so the count of one record applies to each raise by itself.
             EXPECT_TRUE(Catch<EventOnAttack>([] { WorldEvents::OnAttack(true); }).OnAttack);
             EXPECT_FALSE(Catch<EventOnAttack>([] { WorldEvents::OnAttack(false); }).OnAttack);
         }},
        {"PlayerRotate",
         [] {
             EXPECT_TRUE(Catch<EventPlayerRotate>([] { WorldEvents::PlayerRotate(true); }).isRotating);
             EXPECT_FALSE(Catch<EventPlayerRotate>([] { WorldEvents::PlayerRotate(false); }).isRotating);
         }},
        {"DropItem", [&] { EXPECT_EQ(Catch<EventDropItem>([&] { WorldEvents::DropItem(box); }).box, box); }},
        {"PlayerDropItem",
         [&] {
             // The same entries arrive, not copies of them.
             EXPECT_EQ(Catch<EventPlayerDropItem>([&] { WorldEvents::PlayerDropItem(dropped); }).items,
                       dropped);
         }},
        {"DropItemDestroy",
         [] { EXPECT_EQ(Catch<EventDropItemDestroy>([] { WorldEvents::DropItemDestroy(12); }).id, 12); }},
        {"LootOpenBox",
         [&] { EXPECT_EQ(Catch<EventLootOpenBox>([&] { WorldEvents::LootOpenBox(box); }).box, box); }},
        {"LootClose", [] { Catch<EventLootClose>([] { WorldEvents::LootClose(); }); }},
        {"UpdateCameraDistance",
         [] {
             EXPECT_EQ(
                 Catch<EventChangeCameraDistance>([] { WorldEvents::UpdateCameraDistance(300); }).Distance,
                 300);
         }},
        {"SetCameraSesitivity",
         [] {
             EXPECT_EQ(Catch<EventCameraSesitivity>([] { WorldEvents::SetCameraSesitivity(8); }).sesitivity,
                       8);
         }},
        {"QuestComplete",
         [] { EXPECT_EQ(Catch<EventQuestComplete>([] { WorldEvents::QuestComplete(41); }).id, 41); }},
        {"UpdateHP", [] { Catch<EventUpdateHP>([] { WorldEvents::UpdateHP(); }); }},
        {"UpdateFood", [] { Catch<EventUpdateFood>([] { WorldEvents::UpdateFood(); }); }},
        {"UpdateOxygen", [] { Catch<EventUpdateOxygen>([] { WorldEvents::UpdateOxygen(); }); }},
        {"UpdateEnergy", [] { Catch<EventUpdateEnergy>([] { WorldEvents::UpdateEnergy(); }); }},
        {"UpdateSpeedBtn", [] { Catch<EventUpdateSpeedBtn>([] { WorldEvents::UpdateSpeedBtn(); }); }},
        {"EventActionBtn",
         [] {
             EXPECT_TRUE(
                 Catch<EventActionBtnPressed>([] { WorldEvents::EventActionBtn(true); }).isActionBtnPressed);
             EXPECT_FALSE(
                 Catch<EventActionBtnPressed>([] { WorldEvents::EventActionBtn(false); }).isActionBtnPressed);
         }},
        {"AttackUniqueObject",
         [&] {
             EXPECT_EQ(
                 Catch<EventAttackUniqueObject>([&] { WorldEvents::AttackUniqueObject(&attacker); }).u_obj,
                 &attacker);
         }},
        {"AttackResource", [] { Catch<EventAttackResource>([] { WorldEvents::AttackResource(); }); }},
        {"AttackObjectPanel",
         [] {
             // The current and the maximum value have the same type and stand side by side, so
             // they differ here to expose a swap. The name must arrive as given, with its # sign,
             // not translated.
             auto r =
                 Catch<EventAttackObjectPanel>([] { WorldEvents::AttackObjectPanel("#Stone", 3.5f, 10.f); });
             EXPECT_EQ(r.name, "#Stone");
             EXPECT_EQ(r.curValue, 3.5f);
             EXPECT_EQ(r.maxValue, 10.f);
         }},
        {"UpdateWorldCell",
         [&] {
             // The list, the type and the load flag travel in one record. Vector equality checks
             // the order and the addresses of the objects, not their contents.
             auto r = Catch<EventUpdateWorldCell>([&] {
                 WorldEvents::UpdateWorldCell({&attacker, &other}, UniqueObjectType::Animal, true);
             });
             EXPECT_EQ(r.listObj, (std::vector<UniqueObject*>{&attacker, &other}));
             EXPECT_EQ(r.type, UniqueObjectType::Animal);
             EXPECT_TRUE(r.isLoad);
         }},
        {"PlayerChestOpen",
         [] { EXPECT_EQ(Catch<EventPlayerChestOpen>([] { WorldEvents::PlayerChestOpen(9); }).id, 9); }},
        {"OpenCraftPlace",
         [] {
             EXPECT_EQ(Catch<EventOpenCraftPlace>([] { WorldEvents::OpenCraftPlace("Tannery"); }).type,
                       "Tannery");
         }},
        {"BuildingSpawn",
         [&] {
             EXPECT_EQ(Catch<EventBuildingSpawn>([&] { WorldEvents::BuildingSpawn(building); }).building,
                       building);
         }},
        {"BuildingDespawn",
         [] { EXPECT_EQ(Catch<EventBuildingDespawn>([] { WorldEvents::BuildingDespawn(77); }).id, 77); }},
        {"PetAttacked",
         [&] {
             EXPECT_EQ(Catch<EventPetAttacked>([&] { WorldEvents::PetAttacked(&other); }).u_obj, &other);
         }},
        {"TameNewPet", [] { Catch<EventTameNewPet>([] { WorldEvents::TameNewPet(); }); }},
        {"TamePetUpdateHP", [] { Catch<EventTamePetUpdateHP>([] { WorldEvents::TamePetUpdateHP(); }); }},
        {"TamePetDie",
         [&] {
             // Death, removal and resurrection have the same payload, so here too the record class
             // is the only difference between them.
             EXPECT_EQ(Catch<EventTamePetDie>([&] { WorldEvents::TamePetDie(species); }).Template, species);
         }},
        {"TamePetRemove",
         [&] {
             EXPECT_EQ(Catch<EventTamePetRemove>([&] { WorldEvents::TamePetRemove(species); }).Template,
                       species);
         }},
        {"TamePetResurrect",
         [&] {
             EXPECT_EQ(Catch<EventTamePetResurrect>([&] { WorldEvents::TamePetResurrect(species); }).Template,
                       species);
         }},
        {"BuyProduct",
         [&] { EXPECT_EQ(Catch<EventBuyProduct>([&] { WorldEvents::BuyProduct(product); }).prod, product); }},
        {"ShowShare", [] { Catch<EventShowShare>([] { WorldEvents::ShowShare(); }); }},
        {"ShowRateUs", [] { Catch<EventShowRateUs>([] { WorldEvents::ShowRateUs(); }); }},
        {"EventOfferBuy", [] { Catch<EventOfferBuy>([] { WorldEvents::EventOfferBuy(); }); }},
        {"GPGSLogin",
         [] {
             // Raised through SystemEvents, yet caught in the same way, because it goes over the
             // same bus.
             EXPECT_TRUE(Catch<EventGPGSLogin>([] { SystemEvents::GPGSLogin(true); }).authenticated);
             EXPECT_FALSE(Catch<EventGPGSLogin>([] { SystemEvents::GPGSLogin(false); }).authenticated);
         }},
        {"SaveToDiskError",
         [] {
             // This error has no record class of its own in this check: it arrives as an ordinary
             // modal message with a fixed text key. The cloud error below works alike, so only the
             // key separates the two.
             EXPECT_EQ(Catch<EventBigSystemMsg>([] { WorldEvents::SaveToDiskError(); }).msg,
                       "#EventSaveToDiskError");
         }},
        {"LoadfromCloudError",
         [] {
             // The key is expected untranslated; turning it into words is not the raiser's work.
             EXPECT_EQ(Catch<EventBigSystemMsg>([] { WorldEvents::LoadfromCloudError(); }).msg,
                       "#LoadingErrorCloudService");
         }},
    };
    for (const RaiserCase& raiserCase : cases) {
        // Adds the row's name to failure output, without which a failure inside Catch() would not
        // say which raiser was at fault. The row checks are not fatal, so one failing row does not
        // hide the rest.
        SCOPED_TRACE(raiserCase.name);
        raiserCase.check();
    }
}

// Writes what it hears into a log owned by the test. The analytics outlet writes to the same log,
// so a single vector gives the order across all the sources.
struct VideoFailureProbe {
    void OnMessage(EventBigSystemMsg& record) { log->push_back("message " + record.msg); }
    void OnVideoNotLoad(EventVideoNotLoad&) { log->push_back("EventVideoNotLoad"); }
    // Not owned, and must be set before the probe is registered, since both handlers use it
    // unchecked.
    std::vector<std::string>* log;
};

TEST_F(WorldEventsTest, VideoNotLoadShowsOneMessageThenMakesOneAnalyticsReport) {
    std::vector<std::string> log;
    VideoFailureProbe probe{&log};
    Events::instance().AddListener(&probe, &VideoFailureProbe::OnMessage);
    // Registered to prove an absence: the expected log has no EventVideoNotLoad line, so the
    // raiser must not raise that record.
    Events::instance().AddListener(&probe, &VideoFailureProbe::OnVideoNotLoad);
    std::map<std::string, std::string> reported;
    // The outlet receives the report in the test. Only the parameters of the latest call are kept,
    // but a second call would still show as an extra line in the log.
    DevToDevAnalytics::SetOutletForTests(
        [&](const std::string& name, const std::map<std::string, std::string>& params) {
            log.push_back("analytics " + name);
            reported = params;
        });

    WorldEvents::VideoNotLoad("Free_Gold_1");

    // Comparing the whole log checks the number of entries, their texts and their order at once:
    // the player's message comes first, the report second.
    EXPECT_EQ(log, (std::vector<std::string>{"message #VideoNotLoading", "analytics ADS_ERROR"}));
    // The raiser's argument must be the report's only parameter, under "type".
    EXPECT_EQ(reported, (std::map<std::string, std::string>{{"type", "Free_Gold_1"}}));
}

// The fixture has just reset the bus, so none of these raises has a listener registered by the
// test.
TEST_F(WorldEventsTest, RaisersWithoutListenersCompleteAndLeaveNoEntry) {
    int analyticsReports = 0;
    DevToDevAnalytics::SetOutletForTests(
        [&](const std::string&, const std::map<std::string, std::string>&) { ++analyticsReports; });

    WorldEvents::RewardGold(Currency::GOLD, 5);
    WorldEvents::RewardGoldEnd();
    WorldEvents::TutorialNextStep();
    WorldEvents::TargetFind();
    WorldEvents::QuestComplete(3);
    WorldEvents::UpdateEnergy();
    WorldEvents::UpdateSpeedBtn();
    WorldEvents::PlayerRotate(false);
    // A null product must be carried through without being used by the raiser.
    WorldEvents::BuyProduct(nullptr);
    WorldEvents::SaveToDiskError();

    Events& bus = Events::instance();
    // Raising must not create a bus entry for the record class. The last of these four checks
    // covers SaveToDiskError, which travels as EventBigSystemMsg.
    EXPECT_FALSE(bus.HasEntry<EventRewardGold>());
    EXPECT_FALSE(bus.HasEntry<EventPlayerRotate>());
    EXPECT_FALSE(bus.HasEntry<EventBuyProduct>());
    EXPECT_FALSE(bus.HasEntry<EventBigSystemMsg>());
    // None of the raisers called above may report to analytics, in contrast to VideoNotLoad.
    EXPECT_EQ(analyticsReports, 0);
}

}  // namespace
