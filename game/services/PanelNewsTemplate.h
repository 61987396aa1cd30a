#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/services/News.h"

namespace eng {
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace eng

class PanelNews;

// One card of the news list: the entry's picture and caption, its unread mark, and the background
// that steps aside while the card is selected.
class PanelNewsTemplate : public eng::Component {
    ENGINE_COMPONENT(PanelNewsTemplate)
public:
    static void reflect(eng::Reflector& r);

    static constexpr float kSelectedX = -20;
    static constexpr float kMoveSeconds = 1;

    eng::Ref<eng::Image> ImgIcon;
    eng::Ref<eng::Text> NewsName;
    ::News News;
    eng::Ref<::PanelNews> PanelNews;
    eng::Ref<eng::GameObject> Indicator;
    eng::Ref<eng::RectTransform> BackTransform;
    std::shared_ptr<eng::Sprite> NormalSprite;
    std::shared_ptr<eng::Sprite> SelectedSprite;

    void Set(int id, const ::News& news);
    int id() const { return _id; }

    // The card's press: ignored while the detail panels slide; marks the entry read and selects it.
    void Select();
    // Animated once the window has been shown, at once before that.
    void SelectAnimation(bool animate);
    void DeselectAnimation(bool animate);

private:
    void moveBack(float x, const std::shared_ptr<eng::Sprite>& sprite, bool animate);

    int _id = 0;
};
