#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/core/Currency.h"
#include "game/core/GameEvent.h"
#include "game/persistence/SerializableVector3.h"
#include "game/player/SkillsEnum.h"
#include "game/world/UniqueObjectType.h"

class DropBox;
class NPCTemplate;
class PlayerItemsTemplate;
class Product;
class SavePlayerItems;
class UniqueObject;
namespace Veldrin::Building {
class BuildingTemplate;
}

// Base of most event records, and the catalogue of raisers: each builds a fresh record from its
// arguments and raises it on the bus. Senders use these rather than building records themselves.
class WorldEvents : public GameEvent {
public:
    static void UIIsLoaded();
    static void EventStartLoading();
    // The share or purchase flow that EventStartLoading announced has ended, however it ended.
    static void EventEndLoading();
    static void SystemMsg(std::string msg);
    static void BigSystemMsg(std::string msg);
    static void BuyItem(std::string name);
    static void BuyItemEnd();
    static void RewardGold(Currency currency, int count);
    static void RewardGoldEnd();
    static void TutorialNextStep();
    static void TargetFind();
    static void SaveBedPosition(SerializableVector3 v);
    static void UpdateAimCircle();
    static void EventCompleteQuest();
    static void EventClaimQuest();
    static void ItemEqip(std::shared_ptr<PlayerItemsTemplate> item);
    static void QuickItemEqip(std::shared_ptr<PlayerItemsTemplate> item);
    static void ItemEqipNoAnimation(std::shared_ptr<PlayerItemsTemplate> item);
    static void ItemUpdateCount(std::shared_ptr<PlayerItemsTemplate> item, int delta);
    static void ItemUpdateDurability(std::shared_ptr<PlayerItemsTemplate> item);
    static void ItemDelete(std::shared_ptr<PlayerItemsTemplate> item);
    static void UpdateBalance(Currency currency, int delta);
    static void PlayerDie();
    static void PlayerTP();
    static void PlayerAttacked(UniqueObject* obj);
    static void NewSkill(SkillsEnum skill);
    static void UseSkill(SkillsEnum skill);
    static void OnAttack(bool isOnAttack);
    static void PlayerRotate(bool isRotating);
    static void DropItem(std::shared_ptr<DropBox> box);
    // The entries are handed over, not copied. False when no region filed them as a loot bag.
    static bool PlayerDropItem(std::vector<std::shared_ptr<SavePlayerItems>> items);
    static void DropItemDestroy(int id);
    static void LootOpenBox(std::shared_ptr<DropBox> box);
    static void LootClose();
    static void UpdateCameraDistance(int distance);
    static void SetCameraSesitivity(int value);
    static void QuestComplete(int id);
    static void UpdateHP();
    static void UpdateFood();
    static void UpdateOxygen();
    static void UpdateEnergy();
    static void UpdateSpeedBtn();
    static void EventActionBtn(bool pressed);

    // Records owned by the world, animal, service and economy code.
    static void AttackUniqueObject(UniqueObject* u_obj);
    static void AttackResource();
    static void AttackObjectPanel(std::string name, float curValue, float maxValue);
    static void UpdateWorldCell(std::vector<UniqueObject*> listObjs, UniqueObjectType type, bool isLoad);
    static void PlayerChestOpen(int id);
    static void OpenCraftPlace(std::string type);
    static void BuildingSpawn(std::shared_ptr<Veldrin::Building::BuildingTemplate> building);
    static void BuildingDespawn(int id);
    static void PetAttacked(UniqueObject* obj);
    static void TameNewPet();
    static void TamePetUpdateHP();
    static void TamePetDie(std::shared_ptr<NPCTemplate> template_);
    static void TamePetRemove(std::shared_ptr<NPCTemplate> template_);
    static void TamePetResurrect(std::shared_ptr<NPCTemplate> template_);
    static void BuyProduct(std::shared_ptr<Product> prod);
    static void ShowShare();
    static void ShowRateUs();
    static void EventOfferBuy();

    // Modal messages with a localised text; they raise EventBigSystemMsg, not records of their own.
    // VideoNotLoad also reports the failed video of kind `type` to analytics, after the message.
    static void VideoNotLoad(const std::string& type);
    static void SaveToDiskError();
    static void LoadfromCloudError();
};

class EventUILoaded : public WorldEvents {};

class EventStartLoading : public WorldEvents {};

class EventEndLoading : public WorldEvents {};

// A short toast with the text as is.
class EventSystemMsg : public WorldEvents {
public:
    EventSystemMsg() = default;
    explicit EventSystemMsg(std::string msg) : msg(std::move(msg)) {}
    std::string msg;
};

// A modal message.
class EventBigSystemMsg : public WorldEvents {
public:
    EventBigSystemMsg() = default;
    explicit EventBigSystemMsg(std::string msg) : msg(std::move(msg)) {}
    std::string msg;
};

class EventBuyItem : public WorldEvents {
public:
    EventBuyItem() = default;
    explicit EventBuyItem(std::string name) : name(std::move(name)) {}
    std::string name;  // the product bought
    // A store purchase's receipt; empty for other purchases.
    std::string receipt;
    // Set by the listener that granted the purchase, once its grant (or its place in the pending-reward
    // queue) is committed: only then is a store purchase marked issued and confirmed.
    bool granted = false;
};

// Asked before a store purchase is granted: a listener whose committed records already hold this
// receipt's grant sets `committed`, and the purchase is then only marked issued. The grant records the
// receipt in its own save generation, so a grant the receipt ledger did not hear of (a kill, or a
// failed write, between the grant's commit and the ledger's) is never raised a second time.
class EventReceiptCommitted : public WorldEvents {
public:
    explicit EventReceiptCommitted(std::string receipt) : receipt(std::move(receipt)) {}
    std::string receipt;
    bool committed = false;
};

class EventBuyItemEnd : public WorldEvents {};

class EventRewardGold : public WorldEvents {
public:
    EventRewardGold() = default;
    EventRewardGold(Currency currency, int count) : currency(currency), count(count) {}
    Currency currency = Currency::GOLD;
    int count = 0;
};

class EventRewardGoldEnd : public WorldEvents {};

class EventTutorialNextStep : public WorldEvents {};

class EventTargetFind : public WorldEvents {};

class EventSaveBedPosition : public WorldEvents {
public:
    EventSaveBedPosition() = default;
    explicit EventSaveBedPosition(SerializableVector3 bedRegisterPosition)
        : bedRegisterPosition(bedRegisterPosition) {}
    SerializableVector3 bedRegisterPosition;
};

class EventUpdateAimCircle : public WorldEvents {};

class EventCompleteQuest : public GameEvent {};

class EventClaimQuest : public GameEvent {};

// The stack whose equipped flag changed.
class EventItemEqip : public WorldEvents {
public:
    EventItemEqip() = default;
    explicit EventItemEqip(std::shared_ptr<PlayerItemsTemplate> item) : item(std::move(item)) {}
    std::shared_ptr<PlayerItemsTemplate> item;
};

class EventQuickItemEqip : public WorldEvents {
public:
    EventQuickItemEqip() = default;
    explicit EventQuickItemEqip(std::shared_ptr<PlayerItemsTemplate> item) : item(std::move(item)) {}
    std::shared_ptr<PlayerItemsTemplate> item;
};

// A weapon stack to show in hand at once.
class EventItemEqipNoAniamtion : public WorldEvents {
public:
    EventItemEqipNoAniamtion() = default;
    explicit EventItemEqipNoAniamtion(std::shared_ptr<PlayerItemsTemplate> item) : item(std::move(item)) {}
    std::shared_ptr<PlayerItemsTemplate> item;
};

class EventItemUpdateCount : public WorldEvents {
public:
    EventItemUpdateCount() = default;
    EventItemUpdateCount(std::shared_ptr<PlayerItemsTemplate> item, int delta)
        : item(std::move(item)), delta(delta) {}
    std::shared_ptr<PlayerItemsTemplate> item;
    int delta = 0;  // new count minus old; the whole count for a new stack
};

class EventItemUpdateDurability : public WorldEvents {
public:
    EventItemUpdateDurability() = default;
    explicit EventItemUpdateDurability(std::shared_ptr<PlayerItemsTemplate> item) : item(std::move(item)) {}
    std::shared_ptr<PlayerItemsTemplate> item;
};

class EventItemDelete : public WorldEvents {
public:
    EventItemDelete() = default;
    explicit EventItemDelete(std::shared_ptr<PlayerItemsTemplate> item) : item(std::move(item)) {}
    std::shared_ptr<PlayerItemsTemplate> item;
};

class EventUpdateBalance : public WorldEvents {
public:
    EventUpdateBalance() = default;
    EventUpdateBalance(Currency currency, int delta) : currency(currency), delta(delta) {}
    Currency currency = Currency::GOLD;
    int delta = 0;  // old amount minus new
};

class EventPlayerDie : public WorldEvents {};

class EventPlayerTeleport : public WorldEvents {};

class EventPlayerAttacked : public WorldEvents {
public:
    EventPlayerAttacked() = default;
    explicit EventPlayerAttacked(UniqueObject* u_obj) : u_obj(u_obj) {}
    UniqueObject* u_obj = nullptr;  // the attacker; valid during the raise
};

class EventNewSkill : public WorldEvents {
public:
    EventNewSkill() = default;
    explicit EventNewSkill(SkillsEnum skill) : skill(skill) {}
    SkillsEnum skill = SkillsEnum::Fireboll;
};

class EventUseSkill : public WorldEvents {
public:
    EventUseSkill() = default;
    explicit EventUseSkill(SkillsEnum skill) : skill(skill) {}
    SkillsEnum skill = SkillsEnum::Fireboll;
};

class EventOnAttack : public WorldEvents {
public:
    EventOnAttack() = default;
    explicit EventOnAttack(bool onAttack) : OnAttack(onAttack) {}
    bool OnAttack = false;  // true when a melee swing starts, false when it lands
};

class EventPlayerRotate : public WorldEvents {
public:
    EventPlayerRotate() = default;
    explicit EventPlayerRotate(bool isRotating) : isRotating(isRotating) {}
    bool isRotating = false;
};

// A loot box to place in the world.
class EventDropItem : public WorldEvents {
public:
    EventDropItem() = default;
    explicit EventDropItem(std::shared_ptr<DropBox> box) : box(std::move(box)) {}
    std::shared_ptr<DropBox> box;
};

// Entries dropped at the player.
class EventPlayerDropItem : public WorldEvents {
public:
    EventPlayerDropItem() = default;
    explicit EventPlayerDropItem(std::vector<std::shared_ptr<SavePlayerItems>> items)
        : items(std::move(items)) {}
    std::vector<std::shared_ptr<SavePlayerItems>> items;
    bool filed = false;  // set by the region that made or grew a loot bag of them
};

class EventDropItemDestroy : public WorldEvents {
public:
    EventDropItemDestroy() = default;
    explicit EventDropItemDestroy(int id) : id(id) {}
    int id = 0;  // the loot box
};

class EventLootOpenBox : public WorldEvents {
public:
    EventLootOpenBox() = default;
    explicit EventLootOpenBox(std::shared_ptr<DropBox> box) : box(std::move(box)) {}
    std::shared_ptr<DropBox> box;
};

class EventLootClose : public WorldEvents {};

class EventChangeCameraDistance : public WorldEvents {
public:
    EventChangeCameraDistance() = default;
    explicit EventChangeCameraDistance(int distance) : Distance(distance) {}
    int Distance = 0;  // view distance
};

class EventCameraSesitivity : public WorldEvents {
public:
    EventCameraSesitivity() = default;
    explicit EventCameraSesitivity(int sesitivity) : sesitivity(sesitivity) {}
    int sesitivity = 0;
};

class EventQuestComplete : public WorldEvents {
public:
    EventQuestComplete() = default;
    explicit EventQuestComplete(int id) : id(id) {}
    int id = 0;
};

class EventUpdateHP : public WorldEvents {};

class EventUpdateFood : public WorldEvents {};

class EventUpdateOxygen : public WorldEvents {};

class EventUpdateEnergy : public WorldEvents {};

class EventUpdateSpeedBtn : public WorldEvents {};

class EventActionBtnPressed : public GameEvent {
public:
    EventActionBtnPressed() = default;
    explicit EventActionBtnPressed(bool isActionBtnPressed) : isActionBtnPressed(isActionBtnPressed) {}
    bool isActionBtnPressed = false;
};
