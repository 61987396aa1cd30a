#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Image;
class Sprite;
}  // namespace eng

struct ShopTemplateActionsItems;
struct ShopTemplateActionsMoney;
class PanelRouletteEggInfo;

// One cell of the egg information list: a currency's or an item's picture, and what the detail area
// shows once the cell is selected.
class PanelRouletteEggInfoTemplate : public eng::Component {
    ENGINE_COMPONENT(PanelRouletteEggInfoTemplate)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Image> imgIcon;
    // Shown while the cell is selected; may be absent.
    eng::Ref<eng::GameObject> Select;
    // May be absent: a click then selects nothing.
    eng::Ref<PanelRouletteEggInfo> panelEggInfo;
    std::shared_ptr<eng::Sprite> mySprite;
    std::string myName;
    std::string myDescription;

    // The currency's icon, localised name and description.
    void Set(const ShopTemplateActionsMoney& line);
    // The item's icon, localised name and description; a name no item defines keeps what the cell had.
    void Set(const ShopTemplateActionsItems& line);
    void Hide();
    void BtnClick();
    void mySelect(bool selected);
};
