/*
 * Declares the reward row of the milestone window, which holds a money or an item line in the same
 * fields so that the window can treat both alike.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace eng

class PanelRouletteDayAwardInfo;
struct ShopTemplateActionsItems;
struct ShopTemplateActionsMoney;

// One reward cell of the milestone window.
class PanelRouletteDayAwardInfoTemplate : public eng::Component {
    ENGINE_COMPONENT(PanelRouletteDayAwardInfoTemplate)
public:
    static void reflect(eng::Reflector& r);

    // Told of each click; when unset, a click only lights the row.
    eng::Ref<PanelRouletteDayAwardInfo> panelAwardInfo;
    eng::Ref<eng::GameObject> Select;
    eng::Ref<eng::Image> imgIcon;
    eng::Ref<eng::Text> textCount;
    // Kept apart from imgIcon so the window can read it for the detail area.
    std::shared_ptr<eng::Sprite> mySprite;
    std::string myName;
    std::string myDescription;

    virtual void Set(const ShopTemplateActionsItems& line);
    virtual void Set(const ShopTemplateActionsMoney& line);
    void SetIcon(std::shared_ptr<eng::Sprite> sprite);
    void SetCount(int count);
    void Hide();
    void BtnClick();
    void mySelect(bool selected);
};
