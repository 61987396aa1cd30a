/*
 * Keeps a chosen index into a list of options, mirrors that option in the caption, and builds a
 * list of toggles to choose from. Show() activates the template and makes one item per option; an
 * item's toggle reports to onItemToggled(), which sets the value and closes the list. Value
 * changes made through the setters meet in set(), which clamps, refreshes the caption and then
 * notifies. Hide() destroys the items again, so they live only while the list is open.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(Dropdown, Selectable)

void Dropdown::reflect(Reflector& r) {
    r.field("template", &Dropdown::templateRect)
        .field("listContent", &Dropdown::listContent)
        .field("itemTemplate", &Dropdown::itemTemplate)
        .field("captionText", &Dropdown::captionText)
        .field("captionImage", &Dropdown::captionImage)
        .field("options", &Dropdown::options)
        .field("value", &Dropdown::value_)
        .field("onValueChanged", &Dropdown::onValueChanged);
}

void Dropdown::Awake() {
    Selectable::Awake();
    onValueChanged.setOwner(gameObject());
}

void Dropdown::Start() {
    // The template lies in the scene as an ordinary object, so it is switched off until Show()
    // needs it.
    if (RectTransform* t = templateRect.get()) {
        t->gameObject()->SetActive(false);
    }
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    // The list closes with the dropdown; its items hold listeners that point back to this object.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::setValue(int v) {
    set(v, true);
}
void Dropdown::SetValueWithoutNotify(int v) {
    set(v, false);
}

void Dropdown::set(int v, bool notify) {
    // With three options 7 becomes 2 and -1 becomes 0. The empty case is apart because clamp needs
    // its upper bound not to be below the lower, and size - 1 would be -1.
    v = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    if (v == value_) {
        return;
    }
    value_ = v;
    // The caption is refreshed before the event, so listeners find it already showing the new
    // option.
    RefreshShownValue();
    if (notify) {
        onValueChanged.Invoke(value_);
    }
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) {
        options.push_back({t, nullptr});
    }
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // The value is reset directly, so clearing the options raises no onValueChanged.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // The index can lie outside the options, as 0 does when there are none; the caption is then
    // blanked.
    const OptionData* shown =
        value_ >= 0 && value_ < static_cast<int>(options.size()) ? &options[static_cast<std::size_t>(value_)] : nullptr;
    if (Text* t = captionText.get()) {
        t->setText(shown ? shown->text : std::string());
    }
    if (Image* i = captionImage.get()) {
        i->setSprite(shown ? shown->image : nullptr);
    }
}

void Dropdown::Show() {
    RectTransform* t = templateRect.get();
    if (expanded_ || !t || !IsActive() || !IsInteractable()) {
        return;
    }
    if (itemTemplate.empty()) {
        Log::warning(gameObject()->path() + ": a dropdown without an item template shows no list");
        return;
    }
    t->gameObject()->SetActive(true);
    Transform* parent = (listContent ? listContent.get() : t)->transform();
    for (std::size_t i = 0; i < options.size(); ++i) {
        GameObject* item = Instantiate(itemTemplate, parent);
        if (!item) {
            break;
        }
        item->setName("Item " + std::to_string(i) + ": " + options[i].text);
        if (Text* label = item->GetComponentInChildren<Text>()) {
            label->setText(options[i].text);
        }
        if (Toggle* toggle = item->GetComponentInChildren<Toggle>()) {
            // Set without notifying, and before the listener is added, so that marking the chosen
            // item does not count as a choice and close the list being built.
            toggle->SetIsOnWithoutNotify(static_cast<int>(i) == value_);
            const int index = static_cast<int>(i);
            toggle->onValueChanged.AddListener([this, index](bool on) { onItemToggled(index, on); });
        }
        items_.emplace_back(item);
    }
    expanded_ = true;
}

void Dropdown::Hide() {
    if (!expanded_) {
        return;
    }
    expanded_ = false;
    for (const Ref<GameObject>& item : items_) {
        if (item) {
            Destroy(item.get());
        }
    }
    items_.clear();
    if (RectTransform* t = templateRect.get()) {
        t->gameObject()->SetActive(false);
    }
}

void Dropdown::onItemToggled(int index, bool on) {
    // Switching off an item that is not the chosen one is no choice. Switching off the chosen one
    // means it was picked again: setValue() then changes nothing and the list just closes.
    if (!on && index != value_) {
        return;
    }
    setValue(index);
    Hide();
}

void Dropdown::OnPointerClick(PointerEventData& event) {
    if (event.button == InputButton::Left && IsActive() && IsInteractable()) {
        if (expanded_) {
            Hide();
        } else {
            Show();
        }
    }
}

}  // namespace eng
