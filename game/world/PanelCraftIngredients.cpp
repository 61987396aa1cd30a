/*
 * Lists the ingredients of the chosen recipe, lets the player pick how many times to craft it, and
 * starts the craft. SetTemplate resets the multiplier and has SetChild lay out the rows; the
 * multiplier buttons change multiply and go through UpdateMultiply. Both paths end in UpdateValue,
 * which sets the product count and the state of the buttons from the bag. BtnCraft checks the bag
 * again, plays the button animation and hands the recipe to the player. Rows are created on demand
 * and then reused for later recipes.
 */
#include "game/world/PanelCraftIngredients.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/Localization.h"
#include "game/core/RecipeTemplate.h"
#include "game/core/WorldEvents.h"
#include "game/player/MyPlayer.h"
#include "game/player/PlayerSound.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/player/UserControlPerson.h"
#include "game/world/PanelCraft.h"
#include "game/world/PanelCraftIngredientTemplate.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Craft::PanelCraftIngredients, eng::Component,
                                "PanelCraftIngredients")

namespace Veldrin::Interface::Game::Craft {

namespace {

constexpr float kFrameSeconds = 0.02f;

void setInteractable(const eng::Ref<eng::Button>& button, bool on) {
    if (button) {
        button->setInteractable(on);
    }
}

// If there is no person or no character yet, the answer is false and crafting is not held back.
bool playerInWater() {
    UserControlPerson* person = UserControlPerson::instance();
    ThirdPersonCharacter* character = person ? person->m_Character.get() : nullptr;
    return character && (character->inWater || character->onWater);
}

}  // namespace

void PanelCraftIngredients::reflect(eng::Reflector& r) {
    r.field("craft", &PanelCraftIngredients::craft)
        .field("textMultiplyCount", &PanelCraftIngredients::textMultiplyCount)
        .field("btnCraft", &PanelCraftIngredients::btnCraft)
        .field("btnMultiplyAdd", &PanelCraftIngredients::btnMultiplyAdd)
        .field("btnMultiplyDec", &PanelCraftIngredients::btnMultiplyDec)
        .field("btnMultiplyMax", &PanelCraftIngredients::btnMultiplyMax)
        .field("panelContentRectTransform", &PanelCraftIngredients::panelContentRectTransform)
        .field("panelTemplateRectTransform", &PanelCraftIngredients::panelTemplateRectTransform)
        .field("handle", &PanelCraftIngredients::handle)
        .field("CraftButtonAnimationtSprites", &PanelCraftIngredients::CraftButtonAnimationtSprites)
        .field("CraftImage", &PanelCraftIngredients::CraftImage)
        .field("multiply", &PanelCraftIngredients::multiply)
        .method("BtnMultiplyAdd", &PanelCraftIngredients::BtnMultiplyAdd)
        .method("BtnMultiplyDec", &PanelCraftIngredients::BtnMultiplyDec)
        .method("BtnMultiplyMax", &PanelCraftIngredients::BtnMultiplyMax)
        .method("BtnCraft", &PanelCraftIngredients::BtnCraft)
        .method("StopCraftAnimation", &PanelCraftIngredients::StopCraftAnimation);
}

// The multiplier goes back to 1 so that a number picked for the former recipe does not carry over.
// Both fields must be set before SetChild, which reads them. A null recipe is allowed and leaves
// an empty list.
void PanelCraftIngredients::SetTemplate(std::shared_ptr<RecipeTemplate> recipe) {
    multiply = 1;
    selectRecipe = std::move(recipe);
    SetChild();
}

int PanelCraftIngredients::ingredientCount() const {
    return selectRecipe ? static_cast<int>(selectRecipe->ingredient.size()) : 0;
}

bool PanelCraftIngredients::canCraft(int multiplier) const {
    return MyPlayer::instance().items.CheckCraft(selectRecipe.get(), multiplier);
}

// Fits the list to the recipe: the content height follows the number of rows, and the leftovers of
// a longer recipe are hidden rather than destroyed. With 2 ingredients after a recipe of 5, rows 0
// and 1 are refilled and rows 2 to 4 hidden.
void PanelCraftIngredients::SetChild() {
    const int n = ingredientCount();
    if (handle) {
        // The handle is enabled from the fourth ingredient on.
        handle->setEnabled(n > 3);
    }
    if (panelContentRectTransform) {
        const eng::Vector2 size = panelContentRectTransform->sizeDelta();
        panelContentRectTransform->setSizeDelta({size.x, static_cast<float>(n) * TemplateHight});
    }
    for (int i = 0; i < n; ++i) {
        if (PanelCraftIngredientTemplate* made = row(static_cast<std::size_t>(i))) {
            made->SetIngredient(selectRecipe->ingredient[static_cast<std::size_t>(i)], multiply);
        }
    }
    for (std::size_t i = static_cast<std::size_t>(n); i < childObject.size(); ++i) {
        if (childObject[i]) {
            childObject[i]->Hide();
        }
    }
    UpdateValue();
}

// Returns the row at the index, cloning the row template until the list is long enough. Null means
// the template or the content is not set, or the clone has no row component, so callers have to
// check.
PanelCraftIngredientTemplate* PanelCraftIngredients::row(std::size_t index) {
    while (childObject.size() <= index) {
        if (!panelTemplateRectTransform || !panelContentRectTransform) {
            eng::Log::warning("PanelCraftIngredients " + gameObject()->path() +
                              ": no row template or content");
            return nullptr;
        }
        eng::GameObject* copy = eng::Instantiate(*panelTemplateRectTransform->gameObject(),
                                                 panelContentRectTransform->transform());
        PanelCraftIngredientTemplate* made =
            copy ? copy->GetComponent<PanelCraftIngredientTemplate>() : nullptr;
        if (!made) {
            return nullptr;
        }
        copy->SetActive(true);
        // The size before the append is the new row's index, so the first clone is named Item_0.
        copy->setName("Item_" + std::to_string(childObject.size()));
        copy->transform()->setLocalScale(eng::Vector3::one());
        childObject.emplace_back(made);
    }
    return childObject[index].get();
}

// Refills the rows for a new multiplier. The recipe is the same, so the row count, the content
// height and the hidden leftovers can stay as SetChild left them.
void PanelCraftIngredients::UpdateMultiply() {
    const int n = ingredientCount();
    for (int i = 0; i < n; ++i) {
        if (PanelCraftIngredientTemplate* made = row(static_cast<std::size_t>(i))) {
            made->SetIngredient(selectRecipe->ingredient[static_cast<std::size_t>(i)], multiply);
        }
    }
    UpdateValue();
}

void PanelCraftIngredients::UpdateValue() {
    const bool can = canCraft(multiply);
    // The limit is tested first, so the bag is not asked about a number beyond it. The sum is
    // computed as int and does not wrap in 16 bits.
    const bool canMore = multiply < MAX_MULTIPLY && canCraft(multiply + 1);
    if (textMultiplyCount) {
        // The text counts products, not crafts: a multiplier of 3 for a recipe that yields 4 shows
        // 12. Without a recipe it shows 0.
        const std::int64_t count =
            selectRecipe ? static_cast<std::int64_t>(multiply) * selectRecipe->product_item_count : 0;
        textMultiplyCount->setText(std::to_string(count));
    }
    setInteractable(btnCraft, can);
    setInteractable(btnMultiplyDec, multiply > 1);
    setInteractable(btnMultiplyAdd, canMore);
    setInteractable(btnMultiplyMax, canMore);
}

// Tests only the upper limit, not the bag. UpdateValue, reached through UpdateMultiply, disables
// the add button once one more craft is not possible.
void PanelCraftIngredients::BtnMultiplyAdd() {
    if (multiply < MAX_MULTIPLY) {
        ++multiply;
    }
    UpdateMultiply();
}

void PanelCraftIngredients::BtnMultiplyDec() {
    if (multiply > 1) {
        --multiply;
    }
    UpdateMultiply();
}

// As many crafts as the bag holds ingredients for, at least one and at most MAX_MULTIPLY: a recipe
// without ingredients would otherwise never stop.
void PanelCraftIngredients::BtnMultiplyMax() {
    if (!selectRecipe) {
        UpdateMultiply();
        return;
    }
    std::int64_t most = MAX_MULTIPLY;
    const PlayerItemsColection& bag = MyPlayer::instance().items;
    for (const Ingredients& ingredient : selectRecipe->ingredient) {
        // An ingredient with a count of zero sets no limit, and skipping it avoids a division by
        // zero.
        if (ingredient.item_count > 0) {
            // Integer division drops the incomplete craft, and the scarcest ingredient decides.
            // With 17 owned at 5 each and 4 owned at 2 each, the quotients are 3 and 2, so the
            // result is 2.
            most = std::min<std::int64_t>(
                most, bag.GetItemCountByTemplateId(ingredient.item_name) / ingredient.item_count);
        }
    }
    // When an ingredient is missing the quotient is 0, which is raised to 1, the lowest multiplier
    // the panel uses; the craft button then depends on canCraft as usual.
    multiply = static_cast<std::int16_t>(std::max<std::int64_t>(1, most));
    UpdateMultiply();
}

void PanelCraftIngredients::BtnCraft() {
    // The bag may have changed since the button was last set (a second click of the same press).
    if (!canCraft(multiply)) {
        UpdateValue();
        return;
    }
    // Checked before the sound, the animation and the craft, so a refusal in water leaves nothing
    // but the message.
    if (playerInWater()) {
        WorldEvents::SystemMsg(Localization::GetText("#CannotDoItHere"));
        return;
    }
    PlayerSound::CraftItem();
    // A run still in progress is ended first, otherwise two coroutines would set frames on the
    // same image in turn.
    StopCraftAnimation();
    _lastRoutine = StartCoroutine(CraftAnimation(4, false));
    MyPlayer::instance().CraftItem(selectRecipe.get(), multiply);
    if (craft) {
        // Comes after the craft call so that the window is updated with the craft already
        // requested.
        craft->UpdatePage();
    }
}

// Plays the frames in order for the given number of cycles, or until stopped when infinite is set.
// The wait is in real time, so a changed time scale does not affect it. Four cycles of 5 frames
// take 20 waits of 0.02 seconds, about 0.4 seconds at the least.
eng::Routine PanelCraftIngredients::CraftAnimation(int cycles, bool infinite) {
    _infinite = infinite;
    // Without frames the loop below would have nothing to wait on and an infinite run would never
    // yield; front() also needs at least one frame.
    if (CraftButtonAnimationtSprites.empty()) {
        co_return;
    }
    int left = cycles;
    for (;;) {
        for (const std::shared_ptr<eng::Sprite>& frame : CraftButtonAnimationtSprites) {
            if (CraftImage) {
                CraftImage->setSprite(frame);
            }
            co_await eng::WaitForSecondsRealtime(kFrameSeconds);
        }
        --left;
        // The member is read here, not the parameter, so clearing _infinite lets a running
        // animation end at the close of a cycle. A normal end puts the first frame back.
        if (left <= 0 && !_infinite) {
            if (CraftImage) {
                CraftImage->setSprite(CraftButtonAnimationtSprites.front());
            }
            co_return;
        }
    }
}

// May be called with no animation running. The handle is cleared so that a later call does not
// stop the same routine twice.
void PanelCraftIngredients::StopCraftAnimation() {
    if (_lastRoutine) {
        StopCoroutine(_lastRoutine);
        _lastRoutine = {};
    }
    _infinite = false;
}

// Hides the rows but keeps them in childObject, along with the recipe and the multiplier. They
// reappear when SetChild or UpdateMultiply next fills them.
void PanelCraftIngredients::OnDisable() {
    for (const eng::Ref<PanelCraftIngredientTemplate>& made : childObject) {
        if (made) {
            made->Hide();
        }
    }
}

}  // namespace Veldrin::Interface::Game::Craft
