#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class GameObject;
class Text;
}  // namespace eng
class SaveLoad;

// A cell of the slot screens: shows whether slot `id` holds an older save and its played time. It
// reads the slot again each time it is enabled; a missing or unreadable file shows as empty.
class PanelMenuSlot : public eng::Component {
    ENGINE_COMPONENT(PanelMenuSlot)
public:
    static void reflect(eng::Reflector& r);

    int id = 0;
    eng::Ref<eng::GameObject> panelLine;  // optional
    eng::Ref<eng::Text> textSaveTime;
    eng::Ref<eng::Text> textNotEnable;
    eng::Ref<eng::GameObject> SlotTextContainer;
    std::shared_ptr<SaveLoad> data;

    void OnEnable() override;
    virtual void UpdateSlot();
    virtual void SetSlot();
    virtual void HideSlot();
    virtual void SetBtn(bool value);
    virtual void SetLine(bool value);
    virtual void ClickSlot() {}

    // Whole seconds as [days.]hh:mm:ss: 3725 is "01:02:05", 90000 is "1.01:00:00".
    static std::string FormatPlayTime(std::int64_t seconds);

protected:
    // "#SlotNumber" in the current language, a space and the slot's number counted from 1.
    void ShowSlotNumber(eng::Text* label) const;

private:
    eng::Button* thisBtn();
    eng::Ref<eng::Button> _thisBtn;
};
