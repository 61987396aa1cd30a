#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

// One food of the quick food picker: how many of it the bag holds, grey when none. A finger that
// slides onto it makes it the quick food panel's current food.
class FoodIcons : public eng::Component {
    ENGINE_COMPONENT(FoodIcons)
public:
    static void reflect(eng::Reflector& r);

    // The item name it counts.
    std::string FoodName;
    eng::Ref<eng::Image> FoodImage;
    int FoodCount = 0;
    eng::Ref<eng::Text> textFoodCount;
    // The selection frame.
    eng::Ref<eng::GameObject> Select;
    eng::Color disableColor{0.57f, 0.57f, 0.57f, 1};
    eng::Color enableColor{1, 1, 1, 1};

    void UpdateCount();
    void UpdateFoodIcon();
    // Both do nothing for a food the bag does not hold.
    void FoodIconEnter();
    void FoodIconExit();

    void OnEnable() override;
    void OnPointerEnter(eng::PointerEventData& e) override;
};
