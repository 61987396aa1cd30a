#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/math/Color.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class Graphic;
class Image;

enum class Transition { None, ColorTint, SpriteSwap };
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

template <>
struct EnumNames<Transition> {
    static constexpr std::pair<const char*, Transition> entries[] = {
        {"None", Transition::None}, {"ColorTint", Transition::ColorTint}, {"SpriteSwap", Transition::SpriteSwap}};
};

// Something the player works (a button, a toggle, a slider): it shows its state by tinting its target
// graphic or swapping its sprite, and takes no input while it or a canvas group above is not
// interactable.
class Selectable : public Component {
    ENGINE_COMPONENT(Selectable)
public:
    static void reflect(Reflector& r);

    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    std::shared_ptr<Sprite> highlightedSprite;
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> selectedSprite;
    std::shared_ptr<Sprite> disabledSprite;

    bool interactable() const { return interactable_; }
    void setInteractable(bool value);
    // Its own flag and the canvas groups above it.
    bool IsInteractable() const;
    bool IsActive() const { return isActiveAndEnabled(); }
    SelectionState currentSelectionState() const;
    void Select();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Catches a canvas group above turning interactable on or off, which tells nobody.
    void LateUpdate() override;
    void OnPointerEnter(PointerEventData& event) override;
    void OnPointerExit(PointerEventData& event) override;
    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    virtual void OnSelect();
    virtual void OnDeselect();

protected:
    // Shows the current state on the target graphic.
    void applyState();

private:
    bool interactable_ = true;
    bool shownInteractable_ = true;
    std::uint64_t seenGroups_ = 0;
    bool hovered_ = false;
    bool pressed_ = false;
    bool selected_ = false;
    std::shared_ptr<Sprite> normalSprite_;
    bool normalSpriteKnown_ = false;
};

// A Selectable that raises onClick when clicked while interactable.
class Button : public Selectable {
    ENGINE_COMPONENT(Button)
public:
    static void reflect(Reflector& r);
    UIEvent<> onClick;
    void Awake() override;
    void OnPointerClick(PointerEventData& event) override;
};

}  // namespace eng
