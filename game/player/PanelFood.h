#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/player/FoodIcons.h"

namespace eng {
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace eng

class EventItemDelete;
class EventItemUpdateCount;

// The HUD's quick food button: one chosen food with the number carried. A tap eats one; a hold opens
// the picker of all foods, the finger slides onto another and the release makes it the current one.
class PanelFood : public eng::Component {
    ENGINE_COMPONENT(PanelFood)
public:
    static void reflect(eng::Reflector& r);

    // The panel, set when it is made; null otherwise.
    static PanelFood* instance();

    // The period of the hold check, and the hold that opens the picker.
    static constexpr float WAIT_TIME = 0.1f;
    static constexpr float HoldTime = 0.5f;

    float holdTimer = 0;
    bool btnFoodIsClick = false;
    bool isPanelFoodActive = false;
    // The picker.
    eng::Ref<eng::GameObject> panelFood;
    // Null when no food is current.
    eng::Ref<FoodIcons> CurrentFood;
    eng::Ref<eng::Image> imgCurrentFood;
    // The count's background, shown while a food is current.
    eng::Ref<eng::GameObject> textBack;
    eng::Ref<eng::Text> txtCurrentCount;
    std::shared_ptr<eng::Sprite> emptySprite;
    std::vector<eng::Ref<FoodIcons>> AllFoodIcons;

    void FoodBtnDown();
    void FoodBtnUp();
    // A name no icon counts, or empty, changes nothing.
    void SetCurrentFoodByName(const std::string& name);
    // Empty without a current food.
    std::string GetCurrentFoodName() const;
    void SetFood(FoodIcons* icon);
    void EatFood();
    // The first food of the bag becomes current; without one, none.
    void UpdateFood();
    void CleanFood();
    void HoldCheck();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~PanelFood() override;

private:
    void OnItemUpdateCount(EventItemUpdateCount& e);
    void OnItemDelete(EventItemDelete& e);
    // The current food's count changed (or may have): recounted, and at 0 another food is taken.
    void recountCurrent();
    void showCount();
};
