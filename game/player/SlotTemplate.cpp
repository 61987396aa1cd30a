/*
 * Draws one item cell by switching its optional parts on and off. ShowValue is the main entry: it
 * sets the icon, then picks either the count badge or the durability bar. Those two exclude each
 * other, because the value overloads of SetCount and SetDurability each hide the other's part
 * first. Both names also have a bool overload that only shows or hides, so the argument's type
 * decides which one runs.
 */
#include "game/player/SlotTemplate.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/ItemTemplate.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::SlotTemplate, eng::Component, "SlotTemplate")

namespace Veldrin::Interface {

namespace {

void setShown(eng::Component* part, bool shown) {
    if (part) {
        part->gameObject()->SetActive(shown);
    }
}

}  // namespace

void SlotTemplate::reflect(eng::Reflector& r) {
    r.field("imgIcon", &SlotTemplate::imgIcon)
        .field("imgCount", &SlotTemplate::imgCount)
        .field("textCount", &SlotTemplate::textCount)
        .field("sliderDurability", &SlotTemplate::sliderDurability)
        .field("sliderDurabilityFill", &SlotTemplate::sliderDurabilityFill)
        .field("IsEqiped", &SlotTemplate::IsEqiped)
        .field("_thisBtn", &SlotTemplate::_thisBtn)
        .field("_thisToogle", &SlotTemplate::_thisToogle)
        .method("Show", &SlotTemplate::Show)
        .method("Hide", &SlotTemplate::Hide)
        .method("HideIcon", &SlotTemplate::HideIcon);
}

void SlotTemplate::Show() {
    gameObject()->SetActive(true);
}

void SlotTemplate::Hide() {
    gameObject()->SetActive(false);
}

void SlotTemplate::HideIcon() {
    if (imgIcon) {
        // Clearing the sprite also drops this cell's share in it. SetSprite switches the icon's
        // object back on.
        imgIcon->setSprite(nullptr);
        imgIcon->gameObject()->SetActive(false);
    }
    // The bool literal picks the show-or-hide overload; an int 0 would show the badge with the
    // text "0".
    SetCount(false);
    SetDurability(false);
    SetIsEqiped(false);
}

void SlotTemplate::SetSprite(std::shared_ptr<eng::Sprite> sprite) {
    if (imgIcon) {
        imgIcon->setSprite(std::move(sprite));
        imgIcon->gameObject()->SetActive(true);
    }
}

void SlotTemplate::SetIconEnable(bool enable) {
    if (imgIcon) {
        // Only tints the icon; whether it is visible is left to SetSprite and HideIcon.
        imgIcon->color = enable ? eng::Color::white() : eng::Color::gray();
    }
}

void SlotTemplate::SetCount(int count) {
    SetDurability(false);
    SetCount(true);
    if (textCount) {
        textCount->setText(std::to_string(count));
    }
}

void SlotTemplate::SetCount(bool show) {
    setShown(imgCount.get(), show);
}

void SlotTemplate::SetDurability(float current, float maximum) {
    SetCount(false);
    // For a maximum of 0 or less this hides the bar, and the return below avoids the division. The
    // cell then shows neither bar nor badge.
    SetDurability(maximum > 0);
    if (maximum <= 0) {
        return;
    }
    // Wear of 25 out of 100 gives 0.25: a quarter-full bar, coloured a quarter of the way from red
    // to green.
    const float fraction = current / maximum;
    if (sliderDurability) {
        sliderDurability->setValue(fraction);
    }
    if (sliderDurabilityFill) {
        sliderDurabilityFill->color = eng::Color::lerp(eng::Color::red(), eng::Color::green(), fraction);
    }
}

void SlotTemplate::SetDurability(bool show) {
    setShown(sliderDurability.get(), show);
}

void SlotTemplate::SetIsEqiped(bool equipped) {
    if (IsEqiped) {
        IsEqiped->SetActive(equipped);
    }
}

void SlotTemplate::SetBtnInteractable(bool interactable) {
    if (eng::Button* button = thisBtn()) {
        button->setInteractable(interactable);
    }
}

void SlotTemplate::SetToogleInteractable(bool interactable) {
    if (eng::Toggle* toggle = thisToogle()) {
        toggle->setInteractable(interactable);
    }
}

void SlotTemplate::SetToogleIsOn(bool isOn) {
    if (eng::Toggle* toggle = thisToogle()) {
        toggle->setIsOn(isOn);
    }
}

void SlotTemplate::ShowValue(ItemTemplate* definition, int count, float durability) {
    if (!definition) {
        SetSprite(eng::Sprite::missing("icon/"));
        SetCount(count);
        return;
    }
    std::shared_ptr<eng::Sprite> icon = definition->GetIcon();
    // An item without an icon gets a placeholder made from its own name, so the cell still has a
    // sprite.
    SetSprite(icon ? icon : eng::Sprite::missing("icon/" + definition->itemName));
    // One wear value can stand for the cell only if the stack holds a single item, so equippable
    // items that stack show their count.
    if (definition->is_for_equip() && definition->max_stack == 1) {
        SetDurability(durability, static_cast<float>(definition->durability()));
    } else {
        SetCount(count);
    }
}

eng::Button* SlotTemplate::thisBtn() {
    // Looked up on the cell's own object at first use and then kept. If there is none, the search
    // runs again on the next call and callers get null.
    if (!_thisBtn) {
        _thisBtn = eng::Ref<eng::Button>(gameObject()->GetComponent<eng::Button>());
    }
    return _thisBtn.get();
}

eng::Toggle* SlotTemplate::thisToogle() {
    if (!_thisToogle) {
        _thisToogle = eng::Ref<eng::Toggle>(gameObject()->GetComponent<eng::Toggle>());
    }
    return _thisToogle.get();
}

}  // namespace Veldrin::Interface
