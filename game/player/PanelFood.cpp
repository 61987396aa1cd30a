/*
 * Runs the food button: a short tap eats the current food, while holding it opens the food panel.
 * FoodBtnDown starts the hold, the repeating HoldCheck measures it, and FoodBtnUp either eats or
 * applies CurrentFood as it then stands. Item events keep the shown count up to date and look for
 * another food when the current one runs out. These paths share CurrentFood, which is null when no
 * food is set.
 */
#include "game/player/PanelFood.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/Events.h"
#include "game/core/ItemTemplate.h"
#include "game/core/WorldEvents.h"
#include "game/player/FoodIcons.h"
#include "game/player/MyPlayer.h"

ENGINE_REGISTER_COMPONENT(PanelFood, eng::Component)

namespace {

PanelFood*& published() {
    static PanelFood* panel = nullptr;
    return panel;
}

[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { published() = nullptr; }), true);

// The item name of a stack an event is about; empty without one.
std::string nameOf(const ItemStack& item) {
    return item && item->itemInfo ? item->itemInfo->itemName : std::string();
}

}  // namespace

void PanelFood::reflect(eng::Reflector& r) {
    r.field("holdTimer", &PanelFood::holdTimer)
        .field("btnFoodIsClick", &PanelFood::btnFoodIsClick)
        .field("isPanelFoodActive", &PanelFood::isPanelFoodActive)
        .field("panelFood", &PanelFood::panelFood)
        .field("CurrentFood", &PanelFood::CurrentFood)
        .field("imgCurrentFood", &PanelFood::imgCurrentFood)
        .field("textBack", &PanelFood::textBack)
        .field("txtCurrentCount", &PanelFood::txtCurrentCount)
        .field("emptySprite", &PanelFood::emptySprite)
        .field("AllFoodIcons", &PanelFood::AllFoodIcons);
    r.method("FoodBtnDown", &PanelFood::FoodBtnDown)
        .method("FoodBtnUp", &PanelFood::FoodBtnUp)
        .method("SetCurrentFoodByName", &PanelFood::SetCurrentFoodByName)
        .method("HoldCheck", &PanelFood::HoldCheck);
}

PanelFood* PanelFood::instance() {
    return published();
}

void PanelFood::Awake() {
    published() = this;
}

PanelFood::~PanelFood() {
    // A newer panel may already have published itself in Awake, and destroying the older one must
    // not clear that pointer.
    if (published() == this) {
        published() = nullptr;
    }
}

void PanelFood::OnEnable() {
    Events::instance().AddListener(this, &PanelFood::OnItemUpdateCount);
    Events::instance().AddListener(this, &PanelFood::OnItemDelete);
    // The check repeats for as long as the panel is enabled and is not tied to the press. With
    // steps of 0.1, the first one falls up to 0.1 s after the press, so the fifth opens the panel
    // after roughly 0.4 to 0.5 s.
    InvokeRepeating("HoldCheck", WAIT_TIME, WAIT_TIME);
}

void PanelFood::OnDisable() {
    Events::instance().RemoveListener(this, &PanelFood::OnItemUpdateCount);
    Events::instance().RemoveListener(this, &PanelFood::OnItemDelete);
    CancelInvoke("HoldCheck");
}

void PanelFood::FoodBtnDown() {
    btnFoodIsClick = true;
    // Without this, time left over from an earlier short press would count towards the new hold.
    holdTimer = 0;
}

void PanelFood::HoldCheck() {
    if (!btnFoodIsClick || isPanelFoodActive) {
        return;
    }
    holdTimer += WAIT_TIME;
    // Five steps of 0.1 add up to a hair under or over 0.5.
    if (holdTimer >= HoldTime - WAIT_TIME / 2) {
        isPanelFoodActive = true;
        if (panelFood) {
            panelFood->SetActive(true);
        }
    }
}

void PanelFood::FoodBtnUp() {
    if (isPanelFoodActive) {
        // With no current food, the panel just closes and nothing changes.
        if (FoodIcons* chosen = CurrentFood.get()) {
            SetFood(chosen);
        }
        isPanelFoodActive = false;
        if (panelFood) {
            panelFood->SetActive(false);
        }
    } else {
        EatFood();
    }
    btnFoodIsClick = false;
}

void PanelFood::SetFood(FoodIcons* icon) {
    CurrentFood = eng::Ref<FoodIcons>(icon);
    if (textBack) {
        textBack->SetActive(true);
    }
    if (imgCurrentFood && icon->FoodImage) {
        imgCurrentFood->setSprite(icon->FoodImage->sprite);
    }
    showCount();
    for (const eng::Ref<FoodIcons>& other : AllFoodIcons) {
        if (other) {
            other->FoodIconExit();
        }
    }
}

void PanelFood::SetCurrentFoodByName(const std::string& name) {
    for (const eng::Ref<FoodIcons>& icon : AllFoodIcons) {
        if (icon && icon->FoodName == name) {
            // SetFood shows the stored FoodCount without counting again, so the count is refreshed
            // first. A name that matches no icon leaves the current food as it was.
            icon->UpdateCount();
            SetFood(icon.get());
            return;
        }
    }
}

std::string PanelFood::GetCurrentFoodName() const {
    return CurrentFood ? CurrentFood->FoodName : std::string();
}

void PanelFood::EatFood() {
    if (!CurrentFood) {
        return;
    }
    MyPlayer& player = MyPlayer::instance();
    const ItemStack stack = player.items.GetItemWithName(CurrentFood->FoodName);
    if (!stack) {
        return;
    }
    player.UseItem(stack);
    // recountCurrent tests CurrentFood again, because an item event handled in the meantime can
    // end in CleanFood.
    recountCurrent();
}

void PanelFood::recountCurrent() {
    if (!CurrentFood) {
        return;
    }
    CurrentFood->UpdateCount();
    // At zero the button moves on to another food from the bag, or is cleared if there is none.
    if (CurrentFood->FoodCount == 0) {
        UpdateFood();
    } else {
        showCount();
    }
}

void PanelFood::showCount() {
    if (txtCurrentCount && CurrentFood) {
        txtCurrentCount->setText(std::to_string(CurrentFood->FoodCount));
    }
}

void PanelFood::OnItemUpdateCount(EventItemUpdateCount& e) {
    // Events about other items are ignored; one without an item gives an empty name, which matches
    // no named food.
    if (CurrentFood && nameOf(e.item) == CurrentFood->FoodName) {
        recountCurrent();
    }
}

void PanelFood::OnItemDelete(EventItemDelete& e) {
    if (CurrentFood && nameOf(e.item) == CurrentFood->FoodName) {
        recountCurrent();
    }
}

void PanelFood::UpdateFood() {
    if (const ItemStack food = MyPlayer::instance().items.GetItemType(WeaponType::Food)) {
        SetCurrentFoodByName(nameOf(food));
    } else {
        CleanFood();
    }
}

void PanelFood::CleanFood() {
    // From here on a tap, a recount and both event handlers do nothing until a food is set again.
    CurrentFood = nullptr;
    if (imgCurrentFood) {
        imgCurrentFood->setSprite(emptySprite);
    }
    if (textBack) {
        textBack->SetActive(false);
    }
}
