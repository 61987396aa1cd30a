/*
 * Walks a new player along a fixed chain of steps. SetStep stores the step and runs its show
 * method, which ends the last step's animation, sets which controls take presses, and moves the
 * arrow and frame to the next one. Two lists carry state between steps: remembered_ holds each
 * locked control's first state, which showEnd gives back, and shaken_ holds rest positions, which
 * stopShake puts back. Within a step the order counts: stop the old bob, place the arrow, then
 * bob, because a bob starts from wherever the arrow stands.
 */
#include "game/quests/TutorialController.h"

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathFields.h"
#include "engine/core/Transform.h"
#include "engine/fx/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTweens.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PanelPet.h"
#include "game/animals/PanelPetTame.h"
#include "game/animals/PanelPetTameBuy.h"
#include "game/animals/PanelPetTemplate.h"
#include "game/core/PanelOption.h"
#include "game/core/SceneController.h"
#include "game/core/SceneOption.h"
#include "game/player/MyPlayer.h"
#include "game/player/PanelInteraction.h"
#include "game/quests/MenuQuestContainer.h"
#include "game/services/MyAnalytics.h"

ENGINE_REGISTER_COMPONENT(TutorialController, eng::Component)

namespace {
// The comma expression registers the hook during static initialisation and leaves true in the
// variable, which is there only to make that happen. The static instance pointer would otherwise
// outlast an engine reset.
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { TutorialController::instance = nullptr; }), true);

using Step = TutorialController::TutorialSteps;
using Veldrin::Interface::Game::Pet::PanelPet;
using Veldrin::Interface::Game::Pet::PanelPetTame;
using Veldrin::Interface::Game::Pet::PanelPetTameBuy;

// The bobs: 15 units out and back every 0.2 s, on real time since the menu pauses the game.
constexpr float kBob = 15;
constexpr float kBobSeconds = 0.2f;
// The shake: 1 s of jolts along x, 10 a second, fading, started again for ever, on game time.
constexpr float kShakeStrength = 6;
constexpr float kShakeSeconds = 1;
constexpr int kShakeVibrato = 10;

// Null while there is no SceneOption, so callers test the result before they use it.
PanelOption* menu() {
    return SceneOption::instance ? SceneOption::instance->panelOption.get() : nullptr;
}

PanelPet* petWindow() {
    return SceneOption::instance ? SceneOption::instance->panelPet.get() : nullptr;
}

PanelPetTame* petDetail() {
    PanelPet* pets = petWindow();
    return pets ? pets->panelPetTame.get() : nullptr;
}

// Null goes in and null comes out, so an unset reference can be passed straight on to pointArrowAt
// or frameAt, which then hide their object.
eng::RectTransform* rectOf(const eng::Component* c) {
    return c ? eng::rectOf(c->gameObject()) : nullptr;
}

eng::RectTransform* rectOf(const eng::Transform* t) {
    return t ? eng::rectOf(t->gameObject()) : nullptr;
}

// The start point is read at the call, so the rectangle must already be in place. The tween loops
// without end; for the arrow, stopArrow is what ends it.
void bob(eng::RectTransform& rect, eng::Vector2 by) {
    const eng::Vector2 from = rect.anchoredPosition();
    eng::UiTweens::AnchorMove(rect, {from.x + by.x, from.y + by.y}, kBobSeconds)
        .SetLoops(-1, eng::LoopType::Yoyo)
        .SetUpdate(eng::TimeKind::Real);
}

// The jolt of swing i of a shake: the sides alternate, the sizes vary between half and all of the
// strength; the same every run, so a shaken control ends where it was.
float jolt(int i) {
    // For i = 1, 7919 % 50 is 19, so the size is 0.69 and the jolt -0.69; for i = 2 the remainder
    // is 38 and the jolt +0.88.
    const float size = 0.5f + static_cast<float>((i * 7919) % 50) / 100.0f;
    return (i % 2 == 0 ? 1.0f : -1.0f) * size;
}

}  // namespace

// SetStep has two overloads, so the cast is needed to pick the one that takes an int.
void TutorialController::reflect(eng::Reflector& r) {
    r.field("IsActive", &TutorialController::IsActive)
        .field("TutorialStep", &TutorialController::TutorialStep)
        .field("panelInteraction", &TutorialController::panelInteraction)
        .field("TutorialArrow", &TutorialController::TutorialArrow)
        .field("TutorialArrowRect", &TutorialController::TutorialArrowRect)
        .field("TutorialBack", &TutorialController::TutorialBack)
        .field("TutorialItemParent", &TutorialController::TutorialItemParent)
        .field("normalSize", &TutorialController::normalSize)
        .field("bigSize", &TutorialController::bigSize)
        .field("verybigSize", &TutorialController::verybigSize)
        .field("oldTransform", &TutorialController::oldTransform)
        .field("deactiveButton", &TutorialController::deactiveButton)
        .field("deactiveButton2", &TutorialController::deactiveButton2)
        .field("deactiveToggle", &TutorialController::deactiveToggle)
        .field("Inventory", &TutorialController::Inventory)
        .field("InventoryRect", &TutorialController::InventoryRect)
        .method("SetStep", static_cast<void (TutorialController::*)(int)>(&TutorialController::SetStep));
}

// Set in Awake rather than Start, so that IsAt and IsActiveAt can answer before Start has run.
void TutorialController::Awake() {
    instance = this;
}

void TutorialController::Start() {
    bind();
}

// The comparison protects a newer controller: if another one has taken over instance, destroying
// this one must not clear it.
TutorialController::~TutorialController() {
    if (instance == this) {
        instance = nullptr;
    }
}

// Called from Start and from every SetStep, whichever comes first. The lookups are made once, so
// the scene's HUD has to be there by then.
void TutorialController::bind() {
    if (bound_) {
        return;
    }
    bound_ = true;
    // A panel already assigned to the field wins over the scene controller's.
    if (!panelInteraction && SceneController::instance) {
        panelInteraction = SceneController::instance->panelInteraction;
    }
    if (TutorialArrow && !TutorialArrowRect) {
        TutorialArrowRect = eng::Ref<eng::RectTransform>(eng::rectOf(TutorialArrow.get()));
    }
    if (TutorialBack && !TutorialItemParent) {
        TutorialItemParent = eng::Ref<eng::RectTransform>(TutorialBack->parentRect());
    }
    if (const PanelInteraction* hud = panelInteraction.get()) {
        Inventory = hud->Inventory;
        InventoryRect = eng::Ref<eng::RectTransform>(rectOf(hud->Inventory.get()));
    }
}

bool TutorialController::IsAt(TutorialSteps step) {
    return instance && instance->TutorialStep == step;
}

bool TutorialController::IsActiveAt(TutorialSteps step) {
    return instance && instance->IsActive && instance->TutorialStep == step;
}

// The end of the tutorial clears IsActive but leaves TutorialStep at End, so the step test is what
// still refuses a second start kit then.
void TutorialController::StartTutorial() {
    // Its step leaves None only here, and the controller lives as long as the game's interface.
    if (IsActive || TutorialStep != TutorialSteps::None) {
        return;
    }
    MyPlayer::instance().AddStartItemsTutorial();
    MyAnalytics::Tutorial(1);
    // Set before the first step is shown, so IsActiveAt is already true for code reached from
    // SetStep.
    IsActive = true;
    SetStep(TutorialSteps::Gift);
}

// The step is stored before it is shown because a show method may call SetStep again: Tame can
// pass on to Close, and Close to End. The innermost call then decides the final value. A number
// outside the enum is stored but shows nothing.
void TutorialController::SetStep(TutorialSteps step) {
    bind();
    TutorialStep = step;
    // The show methods read anchor positions from the menu, so its layout is brought up to date
    // first.
    if (PanelOption* options = menu()) {
        eng::LayoutRebuilder::ForceRebuildLayoutImmediate(rectOf(options));
    }
    switch (step) {
        case Step::Gift:
            showGift();
            break;
        case Step::Inventory:
            showInventory();
            break;
        case Step::DinoInventory:
            showDinoInventory();
            break;
        case Step::Tame:
            showTame();
            break;
        case Step::Close:
            showClose();
            break;
        case Step::End:
            showEnd();
            break;
        // Going back to None undoes no lock or animation; that work belongs to End.
        case Step::None:
            break;
    }
}

// --- the steps ---

void TutorialController::showGift() {
    PanelInteraction* hud = panelInteraction.get();
    // lockHudButtons passes over this button, so it is locked here. Its state is recorded first,
    // or the lock itself would be remembered as the original state.
    if (Inventory) {
        remember(*Inventory);
        Inventory->setInteractable(false);
    }
    if (!hud) {
        eng::Log::error("TutorialController: the HUD has no interaction panel; the gift step shows nothing");
        return;
    }
    lockHudButtons();
    if (hud->GiftButton) {
        hud->GiftButton->gameObject()->SetActive(true);
    }
    if (hud->_joystick) {
        hud->_joystick->SetActive(false);
    }
    // Place first, bob second: the bob swings around the position it finds.
    pointArrowAt(rectOf(hud->_giftArrowPosition.get()), 90);
    if (TutorialArrowRect) {
        VerticalBob(*TutorialArrowRect);
    }
    if (eng::RectTransform* gift = rectOf(hud->GiftImage.get())) {
        Shake(*gift);
    }
}

void TutorialController::showInventory() {
    PanelInteraction* hud = panelInteraction.get();
    // Opened outright, whatever its earlier state; the remembered state comes back only at the
    // End.
    unlock(Inventory.get());
    stopShake(hud ? rectOf(hud->GiftImage.get()) : nullptr);
    // The old bob is ended before the arrow moves, since it would go on pulling the arrow to its
    // former place.
    stopArrow();
    pointArrowAt(hud ? rectOf(hud->_inventoryArrowPosition.get()) : nullptr, 45);
    if (TutorialArrowRect) {
        DiagonalBob(*TutorialArrowRect);
    }
}

void TutorialController::showDinoInventory() {
    stopArrow();
    PanelOption* options = menu();
    if (!options || !options->DinoButton) {
        // Nothing is locked that the player could not get back from.
        eng::Log::error("TutorialController: the menu has no pet button; the pet step locks nothing");
        return;
    }
    // Everything is locked first and the pet button opened afterwards; the other way round, the
    // sweep would lock it again.
    deactiveButton = lockMenuButtons();
    deactiveToggle = lockMenuToggles();
    options->DinoButton->setInteractable(true);
    // The frame keeps its present size. The fallback only avoids reading a missing frame, for
    // which frameAt returns at once.
    frameAt(rectOf(options->_dinoBackPosition.get()), TutorialBack ? TutorialBack->sizeDelta() : normalSize);
    pointArrowAt(rectOf(options->_dinoArrowPosition.get()), 90);
    eng::Transform* pet = options->DinoButton->transform();
    // The button's first child shakes, not the button. It is kept in oldTransform so that the Tame
    // and End steps can stop that same object.
    if (pet->childCount() > 0) {
        oldTransform = eng::Ref<eng::Transform>(pet->GetChild(0));
        if (eng::RectTransform* shaken = rectOf(oldTransform.get())) {
            Shake(*shaken);
        }
    }
    // No bob is started yet: it would swing around a position that the routine is about to
    // correct.
    StartCoroutine(settleOnPetTab());
}

eng::Routine TutorialController::settleOnPetTab() {
    co_await eng::WaitForEndOfFrame{};
    co_await eng::WaitForEndOfFrame{};
    // The step may have changed during the two frames. Without this test the routine would drag
    // the arrow back to the pet button and start a second bob on it.
    if (TutorialStep != Step::DinoInventory) {
        co_return;
    }
    // The menu is fetched afresh, since the pointer from before the wait may no longer hold.
    if (PanelOption* options = menu()) {
        frameAt(rectOf(options->_dinoBackPosition.get()),
                TutorialBack ? TutorialBack->sizeDelta() : normalSize);
        pointArrowAt(rectOf(options->_dinoArrowPosition.get()), 90);
    }
    if (TutorialArrowRect) {
        VerticalBob(*TutorialArrowRect);
    }
}

void TutorialController::showTame() {
    stopArrow();
    stopShake(rectOf(oldTransform.get()));
    PanelPet* pets = petWindow();
    if (pets) {
        // The row with id 0 is clicked before the detail panel's npc is read below. Empty rows are
        // skipped and the first match ends the search.
        for (const auto& row : pets->childObject) {
            if (row && row->id == 0) {
                row->Click();
                break;
            }
        }
    }
    PanelPetTame* detail = petDetail();
    // A second sweep, after the click, also catches buttons that have come under the menu since
    // the pet step. Those met before keep their first remembered state.
    deactiveButton2 = lockMenuButtons();
    const std::shared_ptr<NPCTemplate> dodo = detail ? detail->npc : nullptr;
    // The tame button is the only way on from here: when it cannot tame (no eggs enough, the Dodo is
    // already the player's, no pet window), the tutorial goes on to closing the menu.
    bool canTame = dodo && detail->TameButton;
    if (canTame) {
        MyPlayer& player = MyPlayer::instance();
        // Both conditions must hold: the pet is not yet tame and the bag has enough of its taming
        // item. With 5 needed, 4 held gives false and 5 gives true.
        canTame = !player.petCollection.isTame(dodo->name) &&
                  player.items.GetItemCountByTemplateId(dodo->tame.item) >= PanelPetTameBuy::Needed(*dodo);
    }
    if (!canTame) {
        // This nested call replaces the stored step with Close. The return must follow, because
        // detail may be null below and the arrow already belongs to the new step.
        SetStep(Step::Close);
        return;
    }
    // Comes after lockMenuButtons, which may have just locked this button too.
    detail->TameButton->setInteractable(true);
    frameAt(rectOf(detail->TameButton.get()), verybigSize);
    pointArrowAt(rectOf(detail->_tameArrowPosition.get()), 0);
    if (TutorialArrowRect) {
        HorizontalBob(*TutorialArrowRect);
    }
}

void TutorialController::showClose() {
    stopArrow();
    PanelOption* options = menu();
    if (!options || !options->CloseButton) {
        eng::Log::error("TutorialController: the menu has no close button; the tutorial ends here");
        // End gives back the controls locked so far; stopping here instead would leave the player
        // in a menu with its buttons locked.
        SetStep(Step::End);
        return;
    }
    // The sweeps of the earlier steps may have locked this button, so it is opened explicitly.
    options->CloseButton->setInteractable(true);
    frameAt(rectOf(options->CloseButton.get()), normalSize);
    pointArrowAt(rectOf(options->_closeArrowPosition.get()), 90);
    if (TutorialArrowRect) {
        VerticalBob(*TutorialArrowRect);
    }
}

void TutorialController::showEnd() {
    stopArrow();
    // End can be reached from different steps, so both possible shakes are stopped; stopShake
    // ignores a rectangle that is not shaking.
    stopShake(rectOf(oldTransform.get()));
    if (PanelInteraction* hud = panelInteraction.get()) {
        stopShake(rectOf(hud->GiftImage.get()));
    }
    if (TutorialArrow) {
        TutorialArrow->SetActive(false);
    }
    if (TutorialBack) {
        TutorialBack->gameObject()->SetActive(false);
    }
    PanelInteraction* hud = panelInteraction.get();
    if (hud && hud->_joystick) {
        hud->_joystick->SetActive(true);
    }
    // Each control gets back what it had before the tutorial locked it, not "unlocked".
    for (const Remembered& r : remembered_) {
        if (r.control) {
            r.control->setInteractable(r.interactable);
        }
    }
    // Emptied only after the states are given back, so that a later lock records each control
    // anew.
    remembered_.clear();
    // Cleared before the HUD refresh below, so that IsActiveAt answers false for code the refresh
    // runs.
    IsActive = false;
    if (hud) {
        hud->UpdateDinoIndicator();
        hud->UpdateIndicator();
        hud->UpdateGoldenWeapon();
    }
}

// --- locks ---

void TutorialController::remember(eng::Selectable& control) {
    // A control is known by its address. A button that was on at the first sweep is off at the
    // second; recording it again would store false, and End would leave it locked.
    const bool known = std::any_of(remembered_.begin(), remembered_.end(),
                                   [&control](const Remembered& r) { return r.control.get() == &control; });
    if (!known) {
        remembered_.push_back({eng::Ref<eng::Selectable>(&control), control.interactable()});
    }
}

// The entry in remembered_ stays, so End still restores the state from before the tutorial.
void TutorialController::unlock(eng::Selectable* control) {
    if (control) {
        control->setInteractable(true);
    }
}

void TutorialController::lockHudButtons() {
    const PanelInteraction* hud = panelInteraction.get();
    eng::Transform* status = Inventory ? Inventory->transform()->parent() : nullptr;
    if (!hud || !status) {
        return;
    }
    // The search covers everything under the Inventory button's parent, and the quest container
    // too if the HUD's root has one.
    std::vector<eng::GameObject*> roots{status->gameObject()};
    if (auto* quests = hud->transform()
                           ->root()
                           ->gameObject()
                           ->GetComponentInChildren<Veldrin::Incendent::MenuQuestContainer>(true)) {
        roots.push_back(quests->gameObject());
    }
    for (eng::GameObject* root : roots) {
        for (eng::Button* button : root->GetComponentsInChildren<eng::Button>(true)) {
            // The gift button must stay open for the first step, and showGift has already dealt
            // with the Inventory button.
            if (button == hud->GiftButton.get() || button == Inventory.get()) {
                continue;
            }
            // If the two roots overlap, a button can turn up twice; remember then ignores the
            // second visit.
            remember(*button);
            button->setInteractable(false);
        }
    }
}

// Empty when there is no menu. End restores from remembered_, not from the returned list, so a
// lock made without remember would not be undone.
std::vector<eng::Ref<eng::Button>> TutorialController::lockMenuButtons() {
    std::vector<eng::Ref<eng::Button>> locked;
    if (PanelOption* options = menu()) {
        for (eng::Button* button : options->gameObject()->GetComponentsInChildren<eng::Button>(true)) {
            remember(*button);
            button->setInteractable(false);
            locked.emplace_back(button);
        }
    }
    return locked;
}

std::vector<eng::Ref<eng::Toggle>> TutorialController::lockMenuToggles() {
    std::vector<eng::Ref<eng::Toggle>> locked;
    if (PanelOption* options = menu()) {
        for (eng::Toggle* toggle : options->gameObject()->GetComponentsInChildren<eng::Toggle>(true)) {
            // As with the buttons, the state is recorded before it is changed.
            remember(*toggle);
            toggle->setInteractable(false);
            locked.emplace_back(toggle);
        }
    }
    return locked;
}

// --- the arrow and the frame ---

void TutorialController::pointArrowAt(const eng::RectTransform* anchor, float turn) {
    if (!TutorialArrow || !TutorialArrowRect) {
        return;
    }
    if (!anchor) {
        // Pointing nowhere would mislead: the step goes on without its arrow.
        TutorialArrow->SetActive(false);
        return;
    }
    TutorialArrow->transform()->setLocalEulerAngles({0, 0, turn});
    TutorialArrow->SetActive(true);
    // A world position, so the anchor may sit under a different parent than the arrow.
    TutorialArrowRect->setPosition(anchor->position());
}

void TutorialController::frameAt(const eng::RectTransform* target, eng::Vector2 size) {
    if (!TutorialBack) {
        return;
    }
    // Without a target the frame is hidden rather than left around the last step's control; the
    // next call with a target shows it again.
    if (!target) {
        TutorialBack->gameObject()->SetActive(false);
        return;
    }
    TutorialBack->setSizeDelta(size);
    TutorialBack->gameObject()->SetActive(true);
    // Over the middle of the target, wherever its pivot is.
    TutorialBack->setPosition(target->worldRect().center());
}

void TutorialController::stopArrow() {
    // Unlike stopShake, this puts no rest position back: pointArrowAt sets the place outright, and
    // End hides the arrow.
    if (TutorialArrowRect) {
        eng::Tweens::Kill(*TutorialArrowRect);
    }
}

// --- animations ---

void TutorialController::VerticalBob(eng::RectTransform& rect) {
    bob(rect, {0, kBob});
}

void TutorialController::HorizontalBob(eng::RectTransform& rect) {
    bob(rect, {kBob, 0});
}

void TutorialController::DiagonalBob(eng::RectTransform& rect) {
    // Both axes move 15 units, so the path is about 21 units long, along a diagonal.
    bob(rect, {kBob, kBob});
}

void TutorialController::Shake(eng::RectTransform& rect) {
    // A shake already running is ended first. Otherwise its displaced position would be taken as
    // the rest, and the list would hold the rectangle twice.
    stopShake(&rect);
    const eng::Vector2 rest = rect.anchoredPosition();
    shaken_.push_back({eng::Ref<eng::RectTransform>(&rect), rest});
    // Shared by the tween's getter and setter, which go on running after this method has returned.
    auto progress = std::make_shared<float>(0.0f);
    eng::Tweens::To<float>(
        &rect, [progress] { return *progress; },
        [progress, target = eng::Ref<eng::RectTransform>(&rect), rest](const float& t) {
            *progress = t;
            // The rectangle may be gone while the endless tween still runs.
            if (!target) {
                return;
            }
            // At t = 1 the product is 10, one past the last swing, so it is capped at 9.
            const int swing = std::min(kShakeVibrato - 1, static_cast<int>(t * kShakeVibrato));
            // At t = 0.25 the swing is 2 and its jolt 0.88, which gives 6 * 0.88 * 0.75 = 3.96
            // units. At t = 1 the offset is 0, so each loop ends at rest.
            const float x = kShakeStrength * jolt(swing) * (1 - t);
            target->setAnchoredPosition({rest.x + x, rest.y});
        },
        1.0f, kShakeSeconds)
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Restart);
}

void TutorialController::stopShake(eng::RectTransform* rect) {
    if (!rect) {
        return;
    }
    for (auto it = shaken_.begin(); it != shaken_.end(); ++it) {
        if (it->rect.get() == rect) {
            // Killed before the position is put back, or the tween's next update would move the
            // rectangle off its rest again.
            eng::Tweens::Kill(*rect);
            rect->setAnchoredPosition(it->rest);
            shaken_.erase(it);
            // The erase has invalidated the iterator, and Shake keeps one entry per rectangle, so
            // the search ends here.
            return;
        }
    }
}
