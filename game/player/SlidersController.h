#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace eng {
class GameObject;
class Image;
class RectTransform;
}  // namespace eng

class EventTamePetUpdateHP;
class EventUpdateFood;
class EventUpdateHP;

// The status bars of the HUD: health, food and the active pet's health, each with an add button that
// shows below half. The button uses a fitting item from the bag, or offers a video that fills the value.
class SlidersController : public eng::Component {
    ENGINE_COMPONENT(SlidersController)
public:
    static void reflect(eng::Reflector& r);

    enum class enumSelectSlider { HP = 0, FOOD = 1, DINO_HP = 2 };

    // Below this fraction of its maximum a value's add button shows.
    static constexpr float CRITICAL_VALUE = 0.5f;

    // The HUD's bars, set when the component is made; null otherwise.
    static inline SlidersController* Instance = nullptr;

    eng::Ref<eng::Image> HPBar, FoodBar, petHPBar;
    eng::Ref<eng::GameObject> HPAddButton, FoodAddButton, petHPAddButton;
    eng::Ref<eng::GameObject> petHPPad;
    // The dialog that offers the video.
    eng::Ref<eng::GameObject> panelAddStat;
    // Buttons above the bars, moved down by sliderHight while the pet bar is hidden; optional.
    eng::Ref<eng::RectTransform> panelBtnAboveSlider;
    float sliderHight = 0;

    enumSelectSlider selectSlider = enumSelectSlider::HP;
    eng::Vector2 BtnAboveSliderPos;
    bool BtnAboveSliderPosIsInit = false;

    void UpdateHP();
    void UpdateFood();
    void UpdatePetHP();
    void AddHPButton();
    void AddFoodButton();
    void AddPetHPButton();
    void BtnAddStatYes();
    void BtnAddStatNo();
    void ShowPanelAddStatFromReward(enumSelectSlider which);
    void RewardVideoAddHp();
    void RewardVideoAddFood();
    void RewardVideoAddDinoHp();

    // value / max, and 0 for a maximum of 0.
    static float Ratio(float value, float max);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~SlidersController() override;

private:
    void OnUpdateHP(EventUpdateHP&);
    void OnUpdateFood(EventUpdateFood&);
    void OnTamePetUpdateHP(EventTamePetUpdateHP&);
    void subscribe(bool on);
};

template <>
struct eng::EnumNames<SlidersController::enumSelectSlider> {
    using S = SlidersController::enumSelectSlider;
    static constexpr std::pair<std::string_view, S> entries[] = {
        {"HP", S::HP}, {"FOOD", S::FOOD}, {"DINO_HP", S::DINO_HP}};
};
