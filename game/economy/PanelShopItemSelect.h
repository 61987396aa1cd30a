#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"
#include "engine/fx/Ease.h"
#include "platform/text/DateTime.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace eng

class PurchaseTemplate;
class ShopTemplate;

namespace Veldrin::Interface::Game::Shop {

class PanelShopItem;
class PanelShopItemIngredients;

// The item tab's detail panel: one catalogue entry of the section at a time, with its icon, name,
// description, count, price, previous and next, buy, the list of its item lines and a video entry's
// cool-down.
class PanelShopItemSelect : public eng::Component {
    ENGINE_COMPONENT(PanelShopItemSelect)
public:
    using Entries = std::vector<std::shared_ptr<ShopTemplate>>;

    static void reflect(eng::Reflector& r);

    // The description area, hidden while the item-line list is open.
    eng::Ref<eng::GameObject> panelInfo;
    eng::Ref<PanelShopItemIngredients> panelShopItemIngredients;
    eng::Ref<PanelShopItem> panelShopItem;
    eng::Ref<eng::Button> btnBuy, btnNext, btnPrev, btnInfo;
    eng::Ref<eng::Image> imgIcon;
    eng::Ref<eng::Text> textName, textDesc, textCost;
    eng::Ref<eng::Image> imgCount;
    eng::Ref<eng::Text> textCount;
    eng::Ref<eng::Image> CurrencyIcon;
    // The cool-down; its parent object is the timer box.
    eng::Ref<eng::Text> TimerText;
    // The images and texts dimmed during a cool-down.
    eng::Ref<eng::Transform> FadePanel;
    Entries selectItems;
    std::shared_ptr<ShopTemplate> selectTemplate;
    int selectItem = 0;

    void OnDestroy() override;

    // The section's entries, the first shown; an empty list clears the panel and turns its buttons off.
    void Set(Entries entries);
    // The held list's entry of that name; one not in the list clears the panel.
    void Set(const std::shared_ptr<ShopTemplate>& entry);
    void btnNextClick();
    void btnPrevClick();
    void Buy();
    void ShowInfo();
    void SetItem(const std::shared_ptr<ShopTemplate>& entry);
    void UpdateBtn();
    void CheckActive();
    void UpdateTimer(const PurchaseTemplate& row);
    static std::string TimerFormat(plat::TimeSpan span);
    void FadeSlot(float alpha, float seconds, eng::Ease ease);
    // The item panel's disable hook clears the icon.
    void ClearIcon();

private:
    // No entry shown: texts and icon cleared, the list and the timer box closed, every button off.
    void Clear();
    // The parent of TimerText.
    eng::GameObject* timerBox() const;

    eng::CompositeDisposable _timerDispose;
};

}  // namespace Veldrin::Interface::Game::Shop
