/*
 * Shows one loot entry and links its toggle to the loot window. SetItem fills the entry and stores
 * its index, which OnValueChange later passes to PanelLoot::CheckSlots. SetOn and SetOff go the
 * other way, setting the chosen mark from code through mark.
 */
#include "game/player/LootItemIconTemplate.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/player/PanelLoot.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::LootItemIconTemplate, eng::Component,
                                "LootItemIconTemplate")

namespace Veldrin::Interface::Game {

void LootItemIconTemplate::reflect(eng::Reflector& r) {
    r.field("IsOn", &LootItemIconTemplate::IsOn)
        .field("Selected", &LootItemIconTemplate::Selected)
        .field("Icon", &LootItemIconTemplate::Icon)
        .field("Durability", &LootItemIconTemplate::Durability)
        .field("Count", &LootItemIconTemplate::Count)
        .field("position", &LootItemIconTemplate::position)
        .field("panelLoot", &LootItemIconTemplate::panelLoot)
        .method("SetOn", &LootItemIconTemplate::SetOn)
        .method("SetOff", &LootItemIconTemplate::SetOff)
        .method("OnValueChange", &LootItemIconTemplate::OnValueChange);
}

void LootItemIconTemplate::SetItem(std::shared_ptr<eng::Sprite> icon, float durability, float maxDurability,
                                   int count, int index) {
    position = index;
    if (Icon) {
        Icon->setSprite(std::move(icon));
    }
    if (Durability) {
        // Both values must be above 0, which also keeps the division below from dividing by zero.
        // An entry at 30 of 120 shows a bar at 0.25; one at 0 shows no bar.
        const bool worn = durability > 0 && maxDurability > 0;
        Durability->gameObject()->SetActive(worn);
        if (worn) {
            Durability->setValue(durability / maxDurability);
        }
    }
    if (Count) {
        Count->setText(std::to_string(count));
    }
}

void LootItemIconTemplate::SetOn() {
    mark(true);
}

void LootItemIconTemplate::SetOff() {
    mark(false);
}

void LootItemIconTemplate::mark(bool on) {
    if (eng::Toggle* t = toggle()) {
        // Set without notification, so a mark made from code does not come back through
        // OnValueChange into CheckSlots.
        t->SetIsOnWithoutNotify(on);
    }
    IsOn = on;
    if (Selected) {
        Selected->SetActive(on);
    }
}

// Passes the entry's index alone; IsOn and the Selected frame are not changed here but in mark.
void LootItemIconTemplate::OnValueChange() {
    if (panelLoot) {
        panelLoot->CheckSlots(position);
    }
}

eng::Toggle* LootItemIconTemplate::toggle() {
    return GetComponent<eng::Toggle>();
}

}  // namespace Veldrin::Interface::Game
