#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
class Button;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace eng

class RecipeTemplate;

namespace Veldrin::Interface::Game::Craft {

class PanelCraft;
class PanelCraftIngredientTemplate;

// The ingredient list of the detail pane with the multiplier and the craft button: the button is
// enabled while the bag holds every ingredient for the multiplier.
class PanelCraftIngredients : public eng::Component {
    ENGINE_COMPONENT(PanelCraftIngredients)
public:
    static void reflect(eng::Reflector& r);

    static constexpr float TemplateHight = 46;
    // The largest multiplier: far beyond any bag, well inside the 16 bits and the product counts.
    static constexpr std::int16_t MAX_MULTIPLY = 999;

    eng::Ref<PanelCraft> craft;
    eng::Ref<eng::Text> textMultiplyCount;
    eng::Ref<eng::Button> btnCraft;
    eng::Ref<eng::Button> btnMultiplyAdd;
    eng::Ref<eng::Button> btnMultiplyDec;
    eng::Ref<eng::Button> btnMultiplyMax;
    eng::Ref<eng::RectTransform> panelContentRectTransform;
    eng::Ref<eng::RectTransform> panelTemplateRectTransform;
    eng::Ref<eng::Image> handle;
    // Frame 0 is the button at rest.
    std::vector<std::shared_ptr<eng::Sprite>> CraftButtonAnimationtSprites;
    eng::Ref<eng::Image> CraftImage;
    std::vector<eng::Ref<PanelCraftIngredientTemplate>> childObject;
    std::shared_ptr<RecipeTemplate> selectRecipe;
    std::int16_t multiply = 1;

    void SetTemplate(std::shared_ptr<RecipeTemplate> recipe);
    void SetChild();
    void UpdateMultiply();
    void UpdateValue();
    void BtnMultiplyAdd();
    void BtnMultiplyDec();
    void BtnMultiplyMax();
    void BtnCraft();
    eng::Routine CraftAnimation(int cycles, bool infinite);
    void StopCraftAnimation();

    void OnDisable() override;

private:
    PanelCraftIngredientTemplate* row(std::size_t index);
    int ingredientCount() const;
    bool canCraft(int multiplier) const;

    eng::RoutineHandle _lastRoutine;
    bool _infinite = false;
};

}  // namespace Veldrin::Interface::Game::Craft
