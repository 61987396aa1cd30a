#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/services/News.h"

namespace eng {
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace eng

// One of the news window's two detail panels: the picture, title and text of one entry, and the
// button that opens its link.
class PanelNewsInfo : public eng::Component {
    ENGINE_COMPONENT(PanelNewsInfo)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Image> ImgIcon;
    eng::Ref<eng::Text> Title;
    eng::Ref<eng::Text> Description;
    eng::Ref<eng::Button> ActionButton;
    eng::Ref<eng::RectTransform> RectContent;
    eng::Ref<eng::ScrollRect> ScrollRect;

    // The action button takes a press only for a web link; the text starts at its top.
    void UpdateInfo(const News& news);
    void OnButtonClick();

    const News& shown() const { return _news; }

private:
    News _news;
};
