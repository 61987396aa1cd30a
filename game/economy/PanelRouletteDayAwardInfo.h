#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/economy/PanelRouletteDayAwardInfoTemplate.h"

namespace eng {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace eng

class PanelRouletteDayAward;

// A milestone's window: its rewards, and the button that claims them when the milestone is ready.
class PanelRouletteDayAwardInfo : public eng::Component {
    ENGINE_COMPONENT(PanelRouletteDayAwardInfo)
public:
    static void reflect(eng::Reflector& r);

    static constexpr float TemplateHight = 60;

    eng::Ref<eng::RectTransform> panelContentRectTransform;
    eng::Ref<eng::RectTransform> panelTemplateRectTransform;
    eng::Ref<eng::Button> btnTake;
    eng::Ref<eng::Text> textTake;
    std::vector<eng::Ref<PanelRouletteDayAwardInfoTemplate>> childObject;
    eng::Ref<PanelRouletteDayAward> dayAward;
    eng::Ref<eng::Text> ItemNameText;
    eng::Ref<eng::Text> ItemDescriptionText;
    eng::Ref<eng::Image> ItemImage;
    eng::Ref<PanelRouletteDayAwardInfoTemplate> mySelectItem;

    void Show(PanelRouletteDayAward* cell);
    // Claims a ready milestone: its flag and its reward, queued for the reward panel, commit in one
    // save generation. Anything else only closes the window.
    void BtnTakeClick();
    void SelectItem(PanelRouletteDayAwardInfoTemplate* cell);
    void Hide();
    PanelRouletteDayAwardInfoTemplate* GetChild(int index);
};
