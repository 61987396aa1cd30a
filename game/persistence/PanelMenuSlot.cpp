/*
 * Drives one slot cell: enabling it loads the slot's save into data, and UpdateSlot then picks the
 * filled look (SetSlot) or the empty one (HideSlot) by whether data is null. These steps are
 * virtual, so derived cells can change how a state looks while the load stays here. References to
 * the cell's parts may be unset and are tested before use.
 */
#include "game/persistence/PanelMenuSlot.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/Localization.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/SaveLoad.h"

ENGINE_REGISTER_COMPONENT(PanelMenuSlot, eng::Component)

namespace {

void setActive(eng::Component* component, bool value) {
    if (component) {
        component->gameObject()->SetActive(value);
    }
}

}  // namespace

void PanelMenuSlot::reflect(eng::Reflector& r) {
    r.field("id", &PanelMenuSlot::id)
        .field("panelLine", &PanelMenuSlot::panelLine)
        .field("textSaveTime", &PanelMenuSlot::textSaveTime)
        .field("textNotEnable", &PanelMenuSlot::textNotEnable)
        .field("SlotTextContainer", &PanelMenuSlot::SlotTextContainer)
        .method("ClickSlot", &PanelMenuSlot::ClickSlot);
}

void PanelMenuSlot::OnEnable() {
    SaveController::LoadFromDisk(id, data);
    UpdateSlot();
}

void PanelMenuSlot::UpdateSlot() {
    if (data) {
        SetSlot();
    } else {
        HideSlot();
    }
}

void PanelMenuSlot::SetSlot() {
    SetBtn(true);
    SetLine(true);
    setActive(textNotEnable.get(), false);
    if (textSaveTime) {
        textSaveTime->setText(FormatPlayTime(data ? data->GetStatisticTime() : 0));
        textSaveTime->gameObject()->SetActive(true);
    }
    if (SlotTextContainer) {
        SlotTextContainer->SetActive(true);
    }
}

// The button is left alone here because the derived cells differ: a load cell turns it off for an
// empty slot, a new-game cell turns it on.
void PanelMenuSlot::HideSlot() {
    SetLine(false);
    setActive(textNotEnable.get(), true);
    setActive(textSaveTime.get(), false);
    // Hiding and emptying are one step: from here the cell counts as empty until OnEnable loads
    // the slot again.
    data = nullptr;
    if (SlotTextContainer) {
        SlotTextContainer->SetActive(false);
    }
}

void PanelMenuSlot::SetBtn(bool value) {
    if (eng::Button* button = thisBtn()) {
        button->setInteractable(value);
    }
}

void PanelMenuSlot::SetLine(bool value) {
    if (panelLine) {
        panelLine->SetActive(value);
    }
}

eng::Button* PanelMenuSlot::thisBtn() {
    // Looked up on first use and kept; while no button is found, each call searches again.
    if (!_thisBtn) {
        _thisBtn = eng::Ref<eng::Button>(GetComponent<eng::Button>());
    }
    return _thisBtn.get();
}

void PanelMenuSlot::ShowSlotNumber(eng::Text* label) const {
    if (label) {
        label->setText(Localization::GetText("#SlotNumber") + " " + std::to_string(id + 1));
    }
}

std::string PanelMenuSlot::FormatPlayTime(std::int64_t seconds) {
    // A damaged record may hold a negative time; it shows with its sign rather than as nonsense.
    const bool negative = seconds < 0;
    // Subtracting from unsigned zero gives the magnitude even for the lowest int64, where plain
    // negation would overflow: -3725 becomes 3725 and shows as "-01:02:05".
    const std::uint64_t total =
        negative ? 0 - static_cast<std::uint64_t>(seconds) : static_cast<std::uint64_t>(seconds);
    const std::uint64_t days = total / 86400;
    char clock[32];
    std::snprintf(clock, sizeof clock, "%02u:%02u:%02u", static_cast<unsigned>(total / 3600 % 24),
                  static_cast<unsigned>(total / 60 % 60), static_cast<unsigned>(total % 60));
    std::string out = negative ? "-" : "";
    if (days > 0) {
        out += std::to_string(days) + ".";
    }
    return out + clock;
}
