#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Slider;
class Sprite;
class Text;
class Toggle;
}  // namespace eng

class ItemTemplate;

namespace Veldrin::Interface {

// The base of every item cell: an icon, a count badge, a durability bar, an equipped mark and a button
// or a toggle. Each part is optional in a cell's template; every operation skips the parts a cell lacks.
class SlotTemplate : public eng::Component {
    ENGINE_COMPONENT(SlotTemplate)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Image> imgIcon;
    eng::Ref<eng::Image> imgCount;
    eng::Ref<eng::Text> textCount;
    eng::Ref<eng::Slider> sliderDurability;
    eng::Ref<eng::Image> sliderDurabilityFill;
    eng::Ref<eng::GameObject> IsEqiped;
    eng::Ref<eng::Button> _thisBtn;
    eng::Ref<eng::Toggle> _thisToogle;

    virtual void Show();
    virtual void Hide();
    // The empty look: no icon, badge, bar or mark; the button and the toggle stay as they are.
    virtual void HideIcon();

    void SetSprite(std::shared_ptr<eng::Sprite> sprite);
    void SetIconEnable(bool enable);
    void SetCount(int count);
    void SetCount(bool show);
    // The bar shows only for a maximum above 0, coloured from red (worn out) to green (new).
    void SetDurability(float current, float maximum);
    void SetDurability(bool show);
    void SetIsEqiped(bool equipped);
    void SetBtnInteractable(bool interactable);
    void SetToogleInteractable(bool interactable);
    void SetToogleIsOn(bool isOn);

    // The item's icon, then its wear for a single equippable item, else its count. A cell without a
    // definition (an item missing from the catalogue) is shown as the placeholder icon with its count.
    void ShowValue(ItemTemplate* definition, int count, float durability);

protected:
    eng::Button* thisBtn();
    eng::Toggle* thisToogle();
};

}  // namespace Veldrin::Interface
