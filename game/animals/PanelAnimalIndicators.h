#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/animals/AnimalController.h"
#include "game/animals/NPCAIEnum.h"

namespace eng {
class Image;
class LayoutElement;
class RectTransform;
class Sprite;
}  // namespace eng

class AnimalObject;

// The distance band of a creature's floating display.
enum class AnimalIndicatorState { Mode = 0, State = 1, Hp = 2, None = 3, Default = 4 };

template <>
struct eng::EnumNames<AnimalIndicatorState> {
    static constexpr std::pair<std::string_view, AnimalIndicatorState> entries[] = {
        {"Mode", AnimalIndicatorState::Mode},
        {"State", AnimalIndicatorState::State},
        {"Hp", AnimalIndicatorState::Hp},
        {"None", AnimalIndicatorState::None},
        {"Default", AnimalIndicatorState::Default}};
};

// A small floating display for one creature: from afar its behaviour kind, nearer its activity as
// well, and close by its health bar; it grows and rises with the distance.
class PanelAnimalIndicators : public eng::Component {
    ENGINE_COMPONENT(PanelAnimalIndicators)
public:
    static void reflect(eng::Reflector& r);

    static constexpr float kHpSeconds = 0.2f;
    static constexpr float kResizeSeconds = 0.5f;

    eng::Ref<eng::Image> ModeImage;
    eng::Ref<eng::Image> StateImage;
    eng::Ref<eng::Image> HpImage;  // its parent is the health group
    std::shared_ptr<eng::Sprite> IconStateRunAway;
    std::shared_ptr<eng::Sprite> IconStateAttack;
    std::shared_ptr<eng::Sprite> IconStateRoam;
    std::shared_ptr<eng::Sprite> IconModeAgressive;
    std::shared_ptr<eng::Sprite> IconModeGuard;
    std::shared_ptr<eng::Sprite> IconModeIndifferent;
    std::shared_ptr<eng::Sprite> IconModeShy;
    std::shared_ptr<eng::Sprite> IconModeRunAway;

    eng::Ref<eng::LayoutElement> _modeLayoutElement;
    eng::Ref<eng::LayoutElement> _stateLayoutElement;
    eng::Ref<eng::LayoutElement> _hpLayoutElement;
    eng::Ref<eng::RectTransform> _modeRectTransform;
    eng::Ref<eng::RectTransform> _stateRectTransform;
    eng::Ref<eng::RectTransform> _hpRectTransform;
    AnimalIndicatorState _indicatorState = AnimalIndicatorState::Default;
    float _modeDistance = 35;
    float _stateDistance = 20;
    float _hptateDistance = 7;
    bool _hpUpdateing = false;
    bool _isDead = false;
    float _maxYPosition = 2;
    float _maxScale = 2;
    float _minScale = 0.5f;

    void Awake() override;
    void OnEnable() override;

    void SetIndicatorState(float distance, AnimalController::AnimalState state, NPCAIEnum mode,
                           AnimalObject* animal, int maxHp);
    // Moves the health bar to `fraction`; a fraction below 0 marks the creature dead when it ends.
    void UpdateHp(float fraction);

private:
    void FindParts();
    void Arrange(AnimalIndicatorState band);
    std::shared_ptr<eng::Sprite> ModeIcon(NPCAIEnum mode) const;
    std::shared_ptr<eng::Sprite> StateIcon(AnimalController::AnimalState state, NPCAIEnum mode) const;
    eng::GameObject* hpGroup() const;
};
