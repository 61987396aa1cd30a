/*
 * Keeps three HUD bars in step with MyPlayer and runs their add buttons. While the component is
 * enabled, update events act as mere signals: the handlers ignore the event's content and read the
 * current values from MyPlayer again. A press on an add button tries the bag first; with no
 * fitting item, the choice is kept in selectSlider and the dialog opens. Accepting the dialog
 * starts a rewarded video, whose result arrives later in a callback that picks the matching reward
 * method.
 */
#include "game/player/SlidersController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/animals/AnimalEventRecords.h"
#include "game/core/Events.h"
#include "game/core/MissingParts.h"
#include "game/core/WorldEvents.h"
#include "game/player/MyPlayer.h"
#include "game/services/AdsPlacement.h"
#include "game/services/MyAppodeal.h"

ENGINE_REGISTER_COMPONENT(SlidersController, eng::Component)

namespace {

// The comma expression yields true, so initialising this constant is what registers the hook. The
// hook clears the static pointer on an engine reset.
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { SlidersController::Instance = nullptr; }), true);

// One bar and its add button.
void showBar(const eng::Ref<eng::Image>& bar, const eng::Ref<eng::GameObject>& addButton, float ratio) {
    if (bar) {
        bar->setFillAmount(ratio);
    }
    // The comparison is strict: 49 of 100 shows the button, exactly 50 of 100 hides it.
    if (addButton) {
        addButton->SetActive(ratio < SlidersController::CRITICAL_VALUE);
    }
}

// Reads the button's own active flag, which showBar sets, so the press handlers follow the same
// threshold as the display.
bool shown(const eng::Ref<eng::GameObject>& button) {
    return button && button->activeSelf();
}

float stat(StatEnum s) {
    return MyPlayer::instance().stats.GetStatValue(s);
}

// The active pet's hit points; 0 without one.
float petHP() {
    const PlayerPet& pet = MyPlayer::instance().pet;
    // The template marks whether there is an active pet; HP is read only when it is set.
    return pet.template_ ? pet.HP : 0;
}

}  // namespace

void SlidersController::reflect(eng::Reflector& r) {
    r.field("HPBar", &SlidersController::HPBar)
        .field("FoodBar", &SlidersController::FoodBar)
        .field("petHPBar", &SlidersController::petHPBar)
        .field("HPAddButton", &SlidersController::HPAddButton)
        .field("FoodAddButton", &SlidersController::FoodAddButton)
        .field("petHPAddButton", &SlidersController::petHPAddButton)
        .field("petHPPad", &SlidersController::petHPPad)
        .field("panelAddStat", &SlidersController::panelAddStat)
        .field("panelBtnAboveSlider", &SlidersController::panelBtnAboveSlider)
        .field("sliderHight", &SlidersController::sliderHight)
        .field("selectSlider", &SlidersController::selectSlider);
    r.method("UpdateHP", &SlidersController::UpdateHP)
        .method("UpdateFood", &SlidersController::UpdateFood)
        .method("UpdatePetHP", &SlidersController::UpdatePetHP)
        .method("AddHPButton", &SlidersController::AddHPButton)
        .method("AddFoodButton", &SlidersController::AddFoodButton)
        .method("AddPetHPButton", &SlidersController::AddPetHPButton)
        .method("BtnAddStatYes", &SlidersController::BtnAddStatYes)
        .method("BtnAddStatNo", &SlidersController::BtnAddStatNo)
        .method("RewardVideoAddHp", &SlidersController::RewardVideoAddHp)
        .method("RewardVideoAddFood", &SlidersController::RewardVideoAddFood)
        .method("RewardVideoAddDinoHp", &SlidersController::RewardVideoAddDinoHp);
}

float SlidersController::Ratio(float value, float max) {
    // The result is not clamped: 120 of 100 gives 1.2.
    return max != 0 ? value / max : 0;
}

void SlidersController::Awake() {
    // Only these two bars are reported when absent. The other parts are skipped by null checks
    // where they are used.
    warnMissingParts(*this, "SlidersController", {{"HPBar", bool(HPBar)}, {"FoodBar", bool(FoodBar)}},
                     "the status bar shows nothing there");
    Instance = this;
}

SlidersController::~SlidersController() {
    // Another component may have taken over Instance in its own Awake, so only the current holder
    // clears it.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void SlidersController::OnEnable() {
    // Changes made while the component was disabled sent it no events, so all three bars are
    // redrawn at once after subscribing.
    subscribe(true);
    UpdateHP();
    UpdateFood();
    UpdatePetHP();
}

void SlidersController::OnDisable() {
    subscribe(false);
}

// Both branches must list the same three handlers: one missing from the removal would stay
// registered after OnDisable.
void SlidersController::subscribe(bool on) {
    Events& events = Events::instance();
    if (on) {
        events.AddListener(this, &SlidersController::OnUpdateHP);
        events.AddListener(this, &SlidersController::OnUpdateFood);
        events.AddListener(this, &SlidersController::OnTamePetUpdateHP);
    } else {
        events.RemoveListener(this, &SlidersController::OnUpdateHP);
        events.RemoveListener(this, &SlidersController::OnUpdateFood);
        events.RemoveListener(this, &SlidersController::OnTamePetUpdateHP);
    }
}

void SlidersController::OnUpdateHP(EventUpdateHP&) {
    UpdateHP();
}

void SlidersController::OnUpdateFood(EventUpdateFood&) {
    UpdateFood();
}

void SlidersController::OnTamePetUpdateHP(EventTamePetUpdateHP&) {
    UpdatePetHP();
}

void SlidersController::UpdateHP() {
    showBar(HPBar, HPAddButton, Ratio(stat(StatEnum::HP), stat(StatEnum::MAX_HP)));
}

void SlidersController::UpdateFood() {
    showBar(FoodBar, FoodAddButton, Ratio(stat(StatEnum::FOOD), stat(StatEnum::MAX_FOOD)));
}

void SlidersController::UpdatePetHP() {
    // A pet with no hit points left is treated like no pet at all: the pad is hidden and the ratio
    // is 0, without asking for MAX_HP.
    const float h = petHP();
    if (petHPPad) {
        petHPPad->SetActive(h > 0);
    }
    showBar(petHPBar, petHPAddButton, h > 0 ? Ratio(h, MyPlayer::instance().pet.MAX_HP()) : 0);
    if (!panelBtnAboveSlider) {
        return;
    }
    // The resting position is taken once, before the first move. Later heights are worked out from
    // it and not from the current one, so repeated updates don't add up.
    if (!BtnAboveSliderPosIsInit) {
        BtnAboveSliderPos = panelBtnAboveSlider->anchoredPosition();
        BtnAboveSliderPosIsInit = true;
    }
    const float x = panelBtnAboveSlider->anchoredPosition().x;
    // The offset is added, so a negative sliderHight moves the panel down. With a resting y of 40
    // and sliderHight -30, the panel sits at 10 without a living pet and at 40 with one. Only y is
    // restored; x stays wherever it currently is.
    panelBtnAboveSlider->setAnchoredPosition({x, BtnAboveSliderPos.y + (h > 0 ? 0 : sliderHight)});
}

void SlidersController::AddHPButton() {
    if (!shown(HPAddButton)) {
        return;
    }
    MyPlayer& player = MyPlayer::instance();
    // The stack converts to false when the bag holds no item with this stat, which leads to the
    // video offer.
    if (const ItemStack item = player.items.GetItemWithStat(StatEnum::HP)) {
        player.UseItem(item);
    } else {
        ShowPanelAddStatFromReward(enumSelectSlider::HP);
    }
}

void SlidersController::AddFoodButton() {
    if (!shown(FoodAddButton)) {
        return;
    }
    MyPlayer& player = MyPlayer::instance();
    if (const ItemStack item = player.items.GetItemWithStat(StatEnum::FOOD)) {
        player.UseItem(item);
    } else {
        ShowPanelAddStatFromReward(enumSelectSlider::FOOD);
    }
}

// A pet eats: it is fed what feeds the player.
void SlidersController::AddPetHPButton() {
    if (!shown(petHPAddButton)) {
        return;
    }
    MyPlayer& player = MyPlayer::instance();
    if (const ItemStack item = player.items.GetItemWithStat(StatEnum::FOOD)) {
        // The food item goes to the pet through UseItemPet, while the other two handlers use the
        // item on the player.
        player.UseItemPet(item);
    } else {
        ShowPanelAddStatFromReward(enumSelectSlider::DINO_HP);
    }
}

void SlidersController::ShowPanelAddStatFromReward(enumSelectSlider which) {
    // Stored before the dialog opens, because BtnAddStatYes has only this field to tell which
    // value the offer is for.
    selectSlider = which;
    if (panelAddStat) {
        panelAddStat->SetActive(true);
    }
}

void SlidersController::BtnAddStatYes() {
    // Copied now, since selectSlider may change before the video's result arrives. The callback
    // captures this copy.
    const enumSelectSlider which = selectSlider;
    const std::string placement = which == enumSelectSlider::HP     ? AdsPlacement::ADD_HP
                                  : which == enumSelectSlider::FOOD ? AdsPlacement::ADD_FOOD
                                                                    : AdsPlacement::ADD_DINO_HP;
    Extention::OnShowAds(MyAppodeal::ShowRewardedVideo(placement),
                         [self = eng::Ref<SlidersController>(this), which, placement](bool watched) {
                             if (!watched) {
                                 // Reported before self is checked, so a failed video is announced
                                 // even if the bars have gone in the meantime.
                                 WorldEvents::VideoNotLoad(placement);
                                 return;
                             }
                             // The callback can outlive this component, so the reference is tested
                             // before it is used; without the component no reward is added.
                             if (!self) {
                                 return;
                             }
                             switch (which) {
                                 case enumSelectSlider::HP:
                                     self->RewardVideoAddHp();
                                     break;
                                 case enumSelectSlider::FOOD:
                                     self->RewardVideoAddFood();
                                     break;
                                 case enumSelectSlider::DINO_HP:
                                     self->RewardVideoAddDinoHp();
                                     break;
                             }
                         });
}

void SlidersController::BtnAddStatNo() {
    if (panelAddStat) {
        panelAddStat->SetActive(false);
    }
    // Read back after the change, so the log shows the dialog's real state; a missing dialog
    // counts as closed.
    const bool open = panelAddStat && panelAddStat->activeSelf();
    eng::Log::info(std::string("Close window ") + (open ? "true" : "false"));
}

void SlidersController::RewardVideoAddHp() {
    BtnAddStatNo();
    MyPlayer& player = MyPlayer::instance();
    // The amount added is the whole maximum, not the missing part: at 20 of 100 the call passes
    // 100, not 80. The food and pet rewards work the same way.
    player.AddHP("reward_add", player.stats.GetStatValue(StatEnum::MAX_HP));
}

void SlidersController::RewardVideoAddFood() {
    BtnAddStatNo();
    MyPlayer& player = MyPlayer::instance();
    player.AddFood(player.stats.GetStatValue(StatEnum::MAX_FOOD));
}

void SlidersController::RewardVideoAddDinoHp() {
    BtnAddStatNo();
    PlayerPet& pet = MyPlayer::instance().pet;
    pet.AddHP(pet.MAX_HP());
}
