#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"
#include "engine/math/Vector2.h"
#include "game/economy/ScrollDirection.h"
#include "game/economy/ShopItemType.h"

namespace eng {
class Button;
class GameObject;
class Sprite;
class Transform;
}  // namespace eng

class ShopTemplate;

namespace Veldrin::Interface::Game::Shop {

class PanelShopSlotTemplate;

// The bank and special tabs' carousel: a fixed number of card slots per page, page markers, left and
// right buttons and a horizontal swipe. Its delays run on real time.
class ShopPageScroller : public eng::Component {
    ENGINE_COMPONENT(ShopPageScroller)
public:
    using Entries = std::vector<std::shared_ptr<ShopTemplate>>;

    static void reflect(eng::Reflector& r);

    int ItemsToPage = 3;
    eng::Ref<eng::Transform> PageMarkersHolder;
    // One card slot, carrying a PanelShopSlotTemplate.
    eng::Ref<eng::GameObject> SlotTemplate;
    // One page marker, carrying an image.
    eng::Ref<eng::GameObject> MarkerTemplate;
    std::shared_ptr<eng::Sprite> SelectedPageSprite;
    std::shared_ptr<eng::Sprite> NormalPageSprite;
    eng::Ref<eng::Button> bntLeft;
    eng::Ref<eng::Button> bntRight;

    void OnEnable() override;
    void OnDestroy() override;
    void OnBeginDrag(eng::PointerEventData& event) override;
    void OnDrag(eng::PointerEventData& event) override;

    void InitializePage();
    // Holds the list (by reference: the same list again does nothing) and its tab; the page becomes none.
    void SetItems(std::shared_ptr<const Entries> entries, ShopItemType type);
    void ShowPage(int page);
    void NextPage();
    void PrevPage();
    void UpdatePageMarkers();
    void UpdateBtn();
    // Every slot's CheckActive.
    void UpdateShopSlotTemplate();
    // Every slot faded out at once, its model picture hidden; pending slides cancelled.
    void HidePage();
    void DisableEmptySlots(int count);

    const std::vector<eng::Ref<PanelShopSlotTemplate>>& slots() const { return _slots; }
    int currentPage() const { return _currentPage; }
    int maxPage() const { return _maxPage; }
    ShopItemType itemType() const { return _itemType; }

private:
    // ItemsToPage, read as at least 1.
    int pageSize() const;

    std::vector<eng::Ref<PanelShopSlotTemplate>> _slots;
    std::shared_ptr<const Entries> _slotItems;
    std::vector<eng::Ref<eng::GameObject>> _pageMarker;
    int _currentPage = -1;
    bool _isLastPage = false;
    ShopItemType _itemType = ShopItemType::GOLD;
    int _maxPage = 0;
    eng::CompositeDisposable _disposable;
    ScrollDirection _scrollDirection = ScrollDirection::Left;
    eng::Vector2 _startDragPosition;
    bool _swiped = false;
};

}  // namespace Veldrin::Interface::Game::Shop
