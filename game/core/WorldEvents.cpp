/*
 * Turns each static call into one record on the shared Events bus, so a sender needs to know
 * neither the listeners nor how the record is built. Nearly all raisers pass their arguments to
 * RaiseNew, which builds the record on the stack and raises it. PlayerDropItem builds its own
 * because it reads an answer back out of the record. The three error messages at the end look up a
 * localised text and go through BigSystemMsg. The raisers keep no state of their own.
 */
#include "game/core/WorldEvents.h"

#include <utility>

#include "game/animals/AnimalEventRecords.h"
#include "game/core/Events.h"
#include "game/core/Localization.h"
#include "game/economy/EconomyEventRecords.h"
#include "game/services/MyAnalytics.h"
#include "game/services/ServiceEventRecords.h"
#include "game/world/WorldEventRecords.h"

namespace {

// Every call raises a record of its own; nothing keeps it afterwards.
template <class Record, class... Args>
void RaiseNew(Args&&... args) {
    // With an empty argument pack this still defines a value-initialised object and not a function
    // declaration, so records without data can use the same template.
    Record record(std::forward<Args>(args)...);
    // The record dies when this function returns. A listener that needs its data later has to copy
    // the fields and must not hold on to the record's address.
    Events::instance().Raise(record);
}

}  // namespace

void WorldEvents::UIIsLoaded() {
    RaiseNew<EventUILoaded>();
}
void WorldEvents::EventStartLoading() {
    // The leading :: is required: inside a member function the plain name finds the static method
    // WorldEvents::EventStartLoading before the record class of the same name. The other raisers
    // that share their record's name are written the same way.
    RaiseNew<::EventStartLoading>();
}
void WorldEvents::EventEndLoading() {
    RaiseNew<::EventEndLoading>();
}
// Strings and shared pointers are taken by value and moved on into the record, so a caller that
// passes a temporary pays for no copy.
void WorldEvents::SystemMsg(std::string msg) {
    RaiseNew<EventSystemMsg>(std::move(msg));
}
void WorldEvents::BigSystemMsg(std::string msg) {
    RaiseNew<EventBigSystemMsg>(std::move(msg));
}
// Fills in the name alone: the record's receipt stays empty, and what a listener writes to
// `granted` is lost with the record. A purchase that needs either has to build and raise its own
// EventBuyItem.
void WorldEvents::BuyItem(std::string name) {
    RaiseNew<EventBuyItem>(std::move(name));
}
void WorldEvents::BuyItemEnd() {
    RaiseNew<EventBuyItemEnd>();
}
void WorldEvents::RewardGold(Currency currency, int count) {
    RaiseNew<EventRewardGold>(currency, count);
}
void WorldEvents::RewardGoldEnd() {
    RaiseNew<EventRewardGoldEnd>();
}
void WorldEvents::TutorialNextStep() {
    RaiseNew<EventTutorialNextStep>();
}
void WorldEvents::TargetFind() {
    RaiseNew<EventTargetFind>();
}
void WorldEvents::SaveBedPosition(SerializableVector3 v) {
    RaiseNew<EventSaveBedPosition>(v);
}
void WorldEvents::UpdateAimCircle() {
    RaiseNew<EventUpdateAimCircle>();
}
void WorldEvents::EventCompleteQuest() {
    RaiseNew<::EventCompleteQuest>();
}
void WorldEvents::EventClaimQuest() {
    RaiseNew<::EventClaimQuest>();
}

void WorldEvents::ItemEqip(std::shared_ptr<PlayerItemsTemplate> item) {
    RaiseNew<EventItemEqip>(std::move(item));
}

void WorldEvents::QuickItemEqip(std::shared_ptr<PlayerItemsTemplate> item) {
    RaiseNew<EventQuickItemEqip>(std::move(item));
}

void WorldEvents::ItemEqipNoAnimation(std::shared_ptr<PlayerItemsTemplate> item) {
    RaiseNew<EventItemEqipNoAniamtion>(std::move(item));
}

// The delta is new minus old, so a stack going from 5 to 3 is raised with -2. UpdateBalance counts
// the other way round.
void WorldEvents::ItemUpdateCount(std::shared_ptr<PlayerItemsTemplate> item, int delta) {
    RaiseNew<EventItemUpdateCount>(std::move(item), delta);
}

void WorldEvents::ItemUpdateDurability(std::shared_ptr<PlayerItemsTemplate> item) {
    RaiseNew<EventItemUpdateDurability>(std::move(item));
}

void WorldEvents::ItemDelete(std::shared_ptr<PlayerItemsTemplate> item) {
    RaiseNew<EventItemDelete>(std::move(item));
}

// The sign is the reverse of what the name suggests: the delta is old minus new. A balance going
// from 100 to 70 is raised with 30, and one going from 70 to 100 with -30.
void WorldEvents::UpdateBalance(Currency currency, int delta) {
    RaiseNew<EventUpdateBalance>(currency, delta);
}
void WorldEvents::PlayerDie() {
    RaiseNew<EventPlayerDie>();
}
// The record is named EventPlayerTeleport, so a search for listeners by the raiser's name misses
// it.
void WorldEvents::PlayerTP() {
    RaiseNew<EventPlayerTeleport>();
}
// The record carries the raw pointer and owns nothing; the object has to stay alive until the
// raise returns.
void WorldEvents::PlayerAttacked(UniqueObject* obj) {
    RaiseNew<EventPlayerAttacked>(obj);
}
void WorldEvents::NewSkill(SkillsEnum skill) {
    RaiseNew<EventNewSkill>(skill);
}
void WorldEvents::UseSkill(SkillsEnum skill) {
    RaiseNew<EventUseSkill>(skill);
}
void WorldEvents::OnAttack(bool isOnAttack) {
    RaiseNew<EventOnAttack>(isOnAttack);
}
void WorldEvents::PlayerRotate(bool isRotating) {
    RaiseNew<EventPlayerRotate>(isRotating);
}
void WorldEvents::DropItem(std::shared_ptr<DropBox> box) {
    RaiseNew<EventDropItem>(std::move(box));
}

// Raises the record directly and not through RaiseNew, whose record is gone before its `filed`
// flag could be read. The flag starts false, so the result stays false unless a listener sets it
// during the raise.
bool WorldEvents::PlayerDropItem(std::vector<std::shared_ptr<SavePlayerItems>> items) {
    EventPlayerDropItem record(std::move(items));
    Events::instance().Raise(record);
    return record.filed;
}

void WorldEvents::DropItemDestroy(int id) {
    RaiseNew<EventDropItemDestroy>(id);
}
void WorldEvents::LootOpenBox(std::shared_ptr<DropBox> box) {
    RaiseNew<EventLootOpenBox>(std::move(box));
}
void WorldEvents::LootClose() {
    RaiseNew<EventLootClose>();
}
void WorldEvents::UpdateCameraDistance(int distance) {
    RaiseNew<EventChangeCameraDistance>(distance);
}
void WorldEvents::SetCameraSesitivity(int value) {
    RaiseNew<EventCameraSesitivity>(value);
}
void WorldEvents::QuestComplete(int id) {
    RaiseNew<EventQuestComplete>(id);
}
void WorldEvents::UpdateHP() {
    RaiseNew<EventUpdateHP>();
}
void WorldEvents::UpdateFood() {
    RaiseNew<EventUpdateFood>();
}
void WorldEvents::UpdateOxygen() {
    RaiseNew<EventUpdateOxygen>();
}
void WorldEvents::UpdateEnergy() {
    RaiseNew<EventUpdateEnergy>();
}
void WorldEvents::UpdateSpeedBtn() {
    RaiseNew<EventUpdateSpeedBtn>();
}
// Here the record class has a different name from the method, so no :: is needed.
void WorldEvents::EventActionBtn(bool pressed) {
    RaiseNew<EventActionBtnPressed>(pressed);
}

void WorldEvents::AttackUniqueObject(UniqueObject* u_obj) {
    RaiseNew<EventAttackUniqueObject>(u_obj);
}
void WorldEvents::AttackResource() {
    RaiseNew<EventAttackResource>();
}

void WorldEvents::AttackObjectPanel(std::string name, float curValue, float maxValue) {
    RaiseNew<EventAttackObjectPanel>(std::move(name), curValue, maxValue);
}

// The list is moved into the record, but its elements are plain pointers: the objects must outlive
// the raise, and a listener gets no share in owning them.
void WorldEvents::UpdateWorldCell(std::vector<UniqueObject*> listObjs, UniqueObjectType type, bool isLoad) {
    RaiseNew<EventUpdateWorldCell>(std::move(listObjs), type, isLoad);
}

void WorldEvents::PlayerChestOpen(int id) {
    RaiseNew<EventPlayerChestOpen>(id);
}
void WorldEvents::OpenCraftPlace(std::string type) {
    RaiseNew<EventOpenCraftPlace>(std::move(type));
}

void WorldEvents::BuildingSpawn(std::shared_ptr<Veldrin::Building::BuildingTemplate> building) {
    RaiseNew<EventBuildingSpawn>(std::move(building));
}

void WorldEvents::BuildingDespawn(int id) {
    RaiseNew<EventBuildingDespawn>(id);
}
void WorldEvents::PetAttacked(UniqueObject* obj) {
    RaiseNew<EventPetAttacked>(obj);
}
void WorldEvents::TameNewPet() {
    RaiseNew<EventTameNewPet>();
}
void WorldEvents::TamePetUpdateHP() {
    RaiseNew<EventTamePetUpdateHP>();
}

// The trailing underscore is there because `template` is a keyword.
void WorldEvents::TamePetDie(std::shared_ptr<NPCTemplate> template_) {
    RaiseNew<EventTamePetDie>(std::move(template_));
}

void WorldEvents::TamePetRemove(std::shared_ptr<NPCTemplate> template_) {
    RaiseNew<EventTamePetRemove>(std::move(template_));
}

void WorldEvents::TamePetResurrect(std::shared_ptr<NPCTemplate> template_) {
    RaiseNew<EventTamePetResurrect>(std::move(template_));
}

void WorldEvents::BuyProduct(std::shared_ptr<Product> prod) {
    RaiseNew<EventBuyProduct>(std::move(prod));
}
void WorldEvents::ShowShare() {
    RaiseNew<EventShowShare>();
}
void WorldEvents::ShowRateUs() {
    RaiseNew<EventShowRateUs>();
}
void WorldEvents::EventOfferBuy() {
    RaiseNew<::EventOfferBuy>();
}

// The type goes to analytics alone; the player sees the same text for every type.
void WorldEvents::VideoNotLoad(const std::string& type) {
    BigSystemMsg(Localization::GetText("#VideoNotLoading"));
    MyAnalytics::ErrorAds(type);
}

// The text is looked up at the moment of the call, so the record carries finished wording and not
// the key.
void WorldEvents::SaveToDiskError() {
    BigSystemMsg(Localization::GetText("#EventSaveToDiskError"));
}

void WorldEvents::LoadfromCloudError() {
    BigSystemMsg(Localization::GetText("#LoadingErrorCloudService"));
}
