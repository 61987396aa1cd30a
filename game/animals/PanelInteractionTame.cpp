/*
 * Drives the HUD's pet buttons while the player is on foot and carries out mounting, dismounting
 * and dismissal. A repeating refresh sets which buttons respond, from the player's pet record, the
 * bag and the positions of pet and player. Click handlers test the state again where it may have
 * changed since that refresh. The pet record lives in MyPlayer while the pet's body belongs to the
 * region's TameManager, so either can exist without the other. Tame and removal events arrive
 * through Events and lead to the same methods as the buttons.
 */
#include "game/animals/PanelInteractionTame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/animals/AnimalEventRecords.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PanelInteractionRide.h"
#include "game/animals/TameManager.h"
#include "game/core/Events.h"
#include "game/core/MyUtils.h"
#include "game/core/WorldEvents.h"
#include "game/player/MyPlayer.h"
#include "game/player/PanelInteraction.h"
#include "game/player/PlayerSound.h"
#include "game/player/UserControlPerson.h"
#include "game/services/PanelRateUs.h"
#include "game/world/SceneIsland.h"

ENGINE_REGISTER_COMPONENT(PanelInteractionTame, eng::Component)

void PanelInteractionTame::reflect(eng::Reflector& r) {
    r.field("panelInteraction", &PanelInteractionTame::panelInteraction)
        .field("panelInteractionRide", &PanelInteractionTame::panelInteractionRide)
        .field("btnSaddle", &PanelInteractionTame::btnSaddle)
        .field("btnSwichPetType", &PanelInteractionTame::btnSwichPetType)
        .field("btnNursePet", &PanelInteractionTame::btnNursePet)
        .field("spritePetType", &PanelInteractionTame::spritePetType)
        .field("objPlayer", &PanelInteractionTame::objPlayer)
        .field("objPlayerSwim", &PanelInteractionTame::objPlayerSwim)
        .field("objRide", &PanelInteractionTame::objRide);
    // UpdateButtons is also the string that OnEnable and OnDisable pass to InvokeRepeating and
    // CancelInvoke, so a rename has to cover all three places.
    r.method("PetRemove", &PanelInteractionTame::PetRemove)
        .method("BtnSaddleClick", &PanelInteractionTame::BtnSaddleClick)
        .method("BtnUnSaddleClick", &PanelInteractionTame::BtnUnSaddleClick)
        .method("BtnSwithPetTypeClick", &PanelInteractionTame::BtnSwithPetTypeClick)
        .method("AddPetHPButton", &PanelInteractionTame::AddPetHPButton)
        .method("UpdateButtons", &PanelInteractionTame::UpdateButtons);
}

TameManager* PanelInteractionTame::tameManager() {
    const SceneIsland* island = SceneIsland::instance;
    return island ? island->tameManager.get() : nullptr;
}

eng::GameObject* PanelInteractionTame::petObject() {
    TameManager* manager = tameManager();
    return manager ? manager->Pet.get() : nullptr;
}

namespace {

eng::GameObject* playerObject() {
    const SceneIsland* island = SceneIsland::instance;
    return island ? island->player.get() : nullptr;
}

void setInteractable(const eng::Ref<eng::Button>& button, bool on) {
    if (button) {
        button->setInteractable(on);
    }
}

void setActive(const std::vector<eng::Ref<eng::GameObject>>& objects, bool on) {
    for (const eng::Ref<eng::GameObject>& o : objects) {
        if (o) {
            o->SetActive(on);
        }
    }
}

// The species of the active pet; null when no pet is active here.
const NPCTemplate* activeSpecies() {
    const PlayerPet& pet = MyPlayer::instance().pet;
    return pet.IsInit() ? pet.template_.get() : nullptr;
}

// The pet must be active, below full health, and there must be food in the bag. The species test
// comes first, so HP is not looked at without an active pet.
bool canFeed() {
    const PlayerPet& pet = MyPlayer::instance().pet;
    return activeSpecies() && pet.HP < pet.MAX_HP() &&
           MyPlayer::instance().items.GetItemType(WeaponType::Food) != nullptr;
}

// Asks for the body as well as the record: a rideable species whose body is not in this region
// gives false.
bool canRide() {
    const NPCTemplate* species = activeSpecies();
    return species && species->tame.can_ride && PanelInteractionTame::petObject();
}

}  // namespace

// The listeners and the timer last only while the component is enabled; OnDisable takes down
// exactly what is set up here. The first refresh comes after WAIT_TIME, not at once.
void PanelInteractionTame::OnEnable() {
    Events& events = Events::instance();
    events.AddListener(this, &PanelInteractionTame::OnTameNewPet);
    events.AddListener(this, &PanelInteractionTame::OnTamePetRemove);
    InvokeRepeating("UpdateButtons", WAIT_TIME, WAIT_TIME);
}

void PanelInteractionTame::OnDisable() {
    Events& events = Events::instance();
    events.RemoveListener(this, &PanelInteractionTame::OnTameNewPet);
    events.RemoveListener(this, &PanelInteractionTame::OnTamePetRemove);
    CancelInvoke("UpdateButtons");
}

// Each button has its own condition, so a pet that cannot attack can still be fed or saddled. With
// no active pet the three are switched off.
void PanelInteractionTame::UpdateButtons() {
    const NPCTemplate* species = activeSpecies();
    setInteractable(btnNursePet, canFeed());
    setInteractable(btnSwichPetType, species && species->tame.can_attack);
    const eng::GameObject* pet = petObject();
    const eng::GameObject* player = playerObject();
    // The limit is compared with a squared distance: 30 units along x and 20 along z give 900 +
    // 400 = 1300, within 1500, while 30 and 30 give 1800 and disable the saddle.
    const bool near =
        pet && player &&
        MSystem::Utility::MyUtils::getDistanceXZ(*pet->transform(), *player->transform()) <= TAME_DIST;
    setInteractable(btnSaddle, canRide() && near);
}

// The dismount has to come first, because SetUnRide is handed the pet's body and the manager
// removes that body next.
void PanelInteractionTame::PetRemove() {
    BtnUnSaddleClick();
    if (TameManager* manager = tameManager()) {
        manager->PetRemove();
    }
}

void PanelInteractionTame::BtnSaddleClick() {
    MyPlayer& player = MyPlayer::instance();
    UserControlPerson* rider = UserControlPerson::instance();
    // The load's remount and a late tap reach here without the button's checks: a pet that cannot
    // carry the player, or is not in this region, leaves the player on foot.
    if (!canRide() || !rider) {
        // The warning is for a riding flag that was already set, as on a remount after loading. A
        // late tap on foot returns silently.
        if (player.pet.isRiding) {
            eng::Log::warning(
                "PanelInteractionTame: the pet cannot be ridden here; the player stays on foot");
        }
        player.pet.isRiding = false;
        return;
    }
    rider->SetRide(petObject());
    // The flag is set before the prompt is shown, so later mounts skip the prompt while it stays
    // set.
    if (!PanelRateUs::RateUsDinoSaddle()) {
        PanelRateUs::RateUsDinoSaddle(true);
        WorldEvents::ShowRateUs();
    }
    // The on-foot and swimming controls are both hidden, since the player may mount from either
    // state.
    setActive(objRide, true);
    setActive(objPlayerSwim, false);
    setActive(objPlayer, false);
}

// Does nothing on foot, which lets PetRemove call it without checking first.
void PanelInteractionTame::BtnUnSaddleClick() {
    MyPlayer& player = MyPlayer::instance();
    if (!player.pet.isRiding) {
        return;
    }
    if (UserControlPerson* rider = UserControlPerson::instance()) {
        rider->SetUnRide(petObject());
    }
    // Cleared even when there was no rider to notify, so the flag cannot outlast the riding
    // controls.
    player.pet.isRiding = false;
    setActive(objPlayer, true);
    setActive(objRide, false);
}

void PanelInteractionTame::BtnSwithPetTypeClick() {
    PlayerPet& pet = MyPlayer::instance().pet;
    // Steps through the three commands and wraps: 0 becomes 1, 1 becomes 2, and 2 becomes (2 + 1)
    // % 3 = 0.
    pet.type = static_cast<PlayerPetType>((static_cast<int>(pet.type) + 1) % 3);
    showPetType();
    PlayerSound::SwitchPlayerPetType(pet.type);
}

void PanelInteractionTame::AddPetHPButton() {
    // The buttons refresh only every half second: the pet may have died or healed since.
    if (!canFeed()) {
        return;
    }
    MyPlayer& player = MyPlayer::instance();
    player.UseItemPet(player.items.GetItemType(WeaponType::Food));
}

void PanelInteractionTame::showPetType() {
    eng::Button* button = btnSwichPetType.get();
    if (!button) {
        return;
    }
    // The command's number is the index into spritePetType, so the sprites must be in the enum's
    // order. A command without a sprite leaves the old picture.
    const auto index = static_cast<std::size_t>(MyPlayer::instance().pet.type);
    if (index >= spritePetType.size()) {
        return;
    }
    eng::Transform* icon = button->transform()->Find("Icon");
    // The picture goes on the child called Icon when there is one, otherwise on the button's own
    // image.
    eng::Image* image =
        icon ? icon->gameObject()->GetComponent<eng::Image>() : button->GetComponent<eng::Image>();
    if (image) {
        image->setSprite(spritePetType[index]);
    }
}

void PanelInteractionTame::OnTameNewPet(EventTameNewPet&) {
    if (panelInteraction) {
        panelInteraction->CheckAll();
    }
    showPetType();
}

// A removal announced by an event takes the same path as the button, so a ridden pet is dismounted
// first.
void PanelInteractionTame::OnTamePetRemove(EventTamePetRemove&) {
    PetRemove();
}
