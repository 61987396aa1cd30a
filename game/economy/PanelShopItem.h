#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/economy/ShopCategory.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Sprite;
}  // namespace eng

class ShopTemplate;

namespace Veldrin::Interface::Game::Shop {

class PanelShop;
class PanelShopItemSelect;

// The shop's item tab: the entries of five category sections, shown one at a time in the detail panel,
// and the item-tab purchase.
class PanelShopItem : public eng::Component {
    ENGINE_COMPONENT(PanelShopItem)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<PanelShop> panelShop;
    eng::Ref<eng::GameObject> panelInventoryIsFull;
    std::vector<eng::Ref<eng::GameObject>> Sections;
    std::vector<eng::Ref<eng::Image>> imgSections;
    std::shared_ptr<eng::Sprite> backDisable;
    std::shared_ptr<eng::Sprite> backEnable;
    eng::Ref<PanelShopItemSelect> panelSelectItem;
    eng::Ref<eng::Button> btnAddCoin;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Show();
    void Hide();
    // A section index (0 Resources ... 4 Buildings); one not below the number of sections does nothing.
    void SetSelectType(int section);
    void SetSelectType(ShopCategory category);
    void SetChild();
    void SelectItem(const std::shared_ptr<ShopTemplate>& entry);
    void AddCoin();
    void PanelInventoryIsFullShow();
    void PanelInventoryIsFullHide();
    // Buys an item-tab entry: sale price, room, payment and the reward panel, or the store or a video.
    void Buy(const std::shared_ptr<ShopTemplate>& entry, const std::string& place);
    // Whether the bag has room for every item line plus twice `extra`.
    bool CheckAddItem(const ShopTemplate& entry, int extra) const;

    ShopCategory category() const { return _category; }

private:
    ShopCategory _category = ShopCategory::Resources;
};

}  // namespace Veldrin::Interface::Game::Shop
