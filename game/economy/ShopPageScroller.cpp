/*
 * Pages a list of shop entries through a reused set of card slots. InitializePage makes the slots,
 * SetItems takes a new list and forgets the current page, and ShowPage then fills the slots and
 * refreshes the markers and buttons, so it has to follow SetItems for the new list to appear.
 * Drags, NextPage and PrevPage all end in ShowPage. It moves the first card at once and the others
 * by timers held in _disposable, which the next page change or HidePage clears.
 */
#include "game/economy/ShopPageScroller.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/fx/Ease.h"
#include "engine/fx/Observables.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/economy/PanelShopSlotTemplate.h"
#include "game/economy/ShopTemplate.h"
#include "game/services/MyAnalytics.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Shop::ShopPageScroller, eng::Component,
                                "ShopPageScroller")

namespace Veldrin::Interface::Game::Shop {

namespace {

// The stagger between two slots of one page change.
constexpr float kSlotStagger = 0.07f;
// How far a drag goes before it turns the page.
constexpr float kSwipePixels = 20;
constexpr float kSelectedMarkerScale = 1.4f;

}  // namespace

void ShopPageScroller::reflect(eng::Reflector& r) {
    r.field("ItemsToPage", &ShopPageScroller::ItemsToPage)
        .field("PageMarkersHolder", &ShopPageScroller::PageMarkersHolder)
        .field("SlotTemplate", &ShopPageScroller::SlotTemplate)
        .field("MarkerTemplate", &ShopPageScroller::MarkerTemplate)
        .field("SelectedPageSprite", &ShopPageScroller::SelectedPageSprite)
        .field("NormalPageSprite", &ShopPageScroller::NormalPageSprite)
        .field("bntLeft", &ShopPageScroller::bntLeft)
        .field("bntRight", &ShopPageScroller::bntRight)
        .method("NextPage", &ShopPageScroller::NextPage)
        .method("PrevPage", &ShopPageScroller::PrevPage)
        .method("HidePage", &ShopPageScroller::HidePage)
        .method("UpdateShopSlotTemplate", &ShopPageScroller::UpdateShopSlotTemplate);
}

int ShopPageScroller::pageSize() const {
    // A scene value of 0 would divide by zero when the pages are counted.
    return ItemsToPage < 1 ? 1 : ItemsToPage;
}

void ShopPageScroller::OnEnable() {
    InitializePage();
}

void ShopPageScroller::OnDestroy() {
    // Disposed for good here; the other methods call Clear instead, because ShowPage adds new
    // timers to it afterwards.
    _disposable.Dispose();
}

void ShopPageScroller::OnBeginDrag(eng::PointerEventData& event) {
    _startDragPosition = event.position;
    _swiped = false;
}

void ShopPageScroller::OnDrag(eng::PointerEventData& event) {
    // One drag turns at most one page; the flag stays set until the next drag begins.
    if (_swiped) {
        return;
    }
    const eng::Vector2 moved = event.position - _startDragPosition;
    // The length of the whole move counts, and it must exceed the limit: a move of (-12, 16) is
    // exactly 20 long and still waits, while (-15, 20) is 25 long and turns to the next page.
    if (std::sqrt(moved.x * moved.x + moved.y * moved.y) <= kSwipePixels) {
        return;
    }
    // Set before the page limits are tested, so a drag at the first or last page is used up even
    // if nothing turns.
    _swiped = true;
    if (event.position.x < _startDragPosition.x) {
        _scrollDirection = ScrollDirection::Left;
        if (!_isLastPage) {
            ShowPage(_currentPage + 1);
        }
    } else {
        _scrollDirection = ScrollDirection::Right;
        if (_currentPage > 0) {
            ShowPage(_currentPage - 1);
        }
    }
}

void ShopPageScroller::InitializePage() {
    if (!SlotTemplate) {
        eng::Log::warning("ShopPageScroller " + gameObject()->name() + ": no SlotTemplate, no card slots");
        return;
    }
    // Slots made earlier are kept, so a repeated call, such as from each OnEnable, adds only what
    // is lacking.
    while (static_cast<int>(_slots.size()) < pageSize()) {
        const int index = static_cast<int>(_slots.size());
        eng::GameObject* made = eng::Instantiate(*SlotTemplate, transform());
        auto* card = made ? made->GetComponent<PanelShopSlotTemplate>() : nullptr;
        if (!card) {
            eng::Log::warning("ShopPageScroller " + gameObject()->name() +
                              ": the SlotTemplate carries no PanelShopSlotTemplate");
            if (made) {
                eng::Destroy(made);
            }
            // Retrying would loop forever, as the slot count does not grow when the template has
            // no card.
            return;
        }
        made->SetActive(false);
        made->setName("Item_" + std::to_string(index));
        made->transform()->setLocalScale(eng::Vector3::one());
        card->FadeSlot(0, 0, eng::Ease::Linear);
        _slots.emplace_back(card);
    }
    for (const auto& slot : _slots) {
        if (slot) {
            slot->StartPosition();
        }
    }
}

void ShopPageScroller::SetItems(std::shared_ptr<const Entries> entries, ShopItemType type) {
    // Compares the list object, not its contents: the same list keeps the page in view, and an
    // equal but newly built one starts over. A null list goes on and is replaced by an empty one.
    if (entries && entries == _slotItems) {
        return;
    }
    _slotItems = entries ? std::move(entries) : std::make_shared<const Entries>();
    _itemType = type;
    // The list can arrive before OnEnable has made any slots.
    if (_slots.empty()) {
        InitializePage();
    }
    // No real page is -1, so the next ShowPage is not dismissed as a repeat, even for the same
    // page number.
    _currentPage = -1;
}

void ShopPageScroller::ShowPage(int page) {
    if (page == _currentPage) {
        return;
    }
    // Slides still waiting from the previous page would otherwise put its entries over the new
    // ones.
    _disposable.Clear();
    _currentPage = page;

    const int size = pageSize();
    const int count = _slotItems ? static_cast<int>(_slotItems->size()) : 0;
    // Fewer slots than the page size can exist if making them failed. The entry index below still
    // steps by the full page size.
    const int slotCount = std::min(size, static_cast<int>(_slots.size()));
    const ScrollDirection direction = _scrollDirection;
    auto* rect = GetComponent<eng::RectTransform>();
    for (int order = 0; order < slotCount; ++order) {
        // The stagger runs in the direction of the move: with three slots, Left fills positions 0,
        // 1, 2 and Right fills 2, 1, 0.
        const int position = direction == ScrollDirection::Left ? order : slotCount - 1 - order;
        const int index = page * size + position;
        eng::Ref<PanelShopSlotTemplate> slot = _slots[static_cast<std::size_t>(position)];
        if (!slot) {
            continue;
        }
        // Held by the pending call, so a catalogue dropped meanwhile cannot leave it dangling.
        std::shared_ptr<ShopTemplate> entry;
        // Positions past the end of the list keep a null entry and are hidden. With 8 entries and
        // a page size of 6, page 1 shows entries 6 and 7 and leaves four slots empty.
        if (index >= 0 && index < count) {
            entry = (*_slotItems)[static_cast<std::size_t>(index)];
        }
        // A card that shows nothing (the shop has just opened) takes its entry at once and only comes in
        // at its time, so that a tap before then acts on what it is about to show, never on none or on
        // what it showed at the last opening.
        if (entry) {
            slot->gameObject()->SetActive(true);
            if (order > 0 && slot->fadedOut()) {
                slot->SetTemplateHidden(entry);
            }
        } else if (slot->fadedOut()) {
            slot->SetBtn(false, false);
        }
        // Everything is captured by value, since the timers fire after this call has returned; the
        // slot is tested again because it may be gone by then.
        auto act = [slot, entry, direction, parent = eng::Ref<eng::RectTransform>(rect)] {
            if (!slot) {
                return;
            }
            if (entry) {
                slot->SwitchWithAnimation(entry, parent.get(), direction);
            } else {
                slot->HideAnimation(direction);
            }
        };
        // The first card moves within this call; the others wait 0.07 times their order, so order
        // 2 waits 0.14.
        if (order == 0) {
            act();
            continue;
        }
        eng::Observables::Timer(static_cast<float>(order) * kSlotStagger, eng::TimeKind::Real)
            .Subscribe([act](std::int64_t) { act(); })
            .AddTo(this)
            .AddTo(_disposable);
    }

    // Divided as floats so that a part-filled page counts: 13 entries at 6 a page give 3 pages, 12
    // give 2 and none give 0.
    _maxPage = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(size)));
    // An empty list has no pages, so page 0 then counts as the last and the next button is
    // switched off.
    _isLastPage = _currentPage + 1 >= _maxPage;
    MyAnalytics::ViewPage(eng::enumName(_itemType), std::to_string(_currentPage));
    // The markers and buttons read _maxPage and _isLastPage, so both must be set by now.
    UpdatePageMarkers();
    UpdateBtn();
}

void ShopPageScroller::NextPage() {
    if (!_isLastPage) {
        ShowPage(_currentPage + 1);
    }
}

void ShopPageScroller::PrevPage() {
    if (_currentPage > 0) {
        ShowPage(_currentPage - 1);
    }
}

// Markers are added when a list needs more and are not destroyed when it needs fewer: going from
// four pages to two hides markers 2 and 3 for later use.
void ShopPageScroller::UpdatePageMarkers() {
    if (static_cast<int>(_pageMarker.size()) < _maxPage) {
        if (!MarkerTemplate || !PageMarkersHolder) {
            eng::Log::warning("ShopPageScroller " + gameObject()->name() + ": no MarkerTemplate or holder");
        } else {
            while (static_cast<int>(_pageMarker.size()) < _maxPage) {
                eng::GameObject* made = eng::Instantiate(*MarkerTemplate, PageMarkersHolder.get());
                // Leaving the loop is needed here, as the marker count would not grow and the loop
                // would not end.
                if (!made) {
                    break;
                }
                made->setName("PageMarker_" + std::to_string(_pageMarker.size()));
                _pageMarker.emplace_back(made);
            }
        }
    }
    for (std::size_t i = 0; i < _pageMarker.size(); ++i) {
        eng::GameObject* marker = _pageMarker[i].get();
        if (!marker) {
            continue;
        }
        const int page = static_cast<int>(i);
        // One page needs no marker.
        const bool shown = _maxPage >= 2 && page < _maxPage;
        marker->SetActive(shown);
        if (!shown) {
            continue;
        }
        const bool current = page == _currentPage;
        if (auto* image = marker->GetComponent<eng::Image>()) {
            image->sprite = current ? SelectedPageSprite : NormalPageSprite;
        }
        // The other markers are set back to 1, since the one selected before still has the larger
        // scale.
        marker->transform()->setLocalScale(eng::Vector3::one() * (current ? kSelectedMarkerScale : 1.0f));
    }
}

void ShopPageScroller::UpdateBtn() {
    if (bntLeft) {
        bntLeft->setInteractable(_currentPage != 0);
    }
    if (bntRight) {
        bntRight->setInteractable(!_isLastPage);
    }
}

void ShopPageScroller::UpdateShopSlotTemplate() {
    for (const auto& slot : _slots) {
        if (slot) {
            slot->CheckActive();
        }
    }
}

void ShopPageScroller::HidePage() {
    // The stagger's pending slides would otherwise bring cards back after the shop has closed.
    _disposable.Clear();
    for (const auto& slot : _slots) {
        if (!slot) {
            continue;
        }
        slot->FadeSlot(0, 0, eng::Ease::Linear);
        if (slot->RawImageItem) {
            // The image's parent is switched off, not the image alone, so whatever else lies under
            // that holder goes with it.
            if (eng::Transform* holder = slot->RawImageItem->transform()->parent()) {
                holder->gameObject()->SetActive(false);
            }
        }
    }
}

void ShopPageScroller::DisableEmptySlots(int count) {
    const int size = std::min(pageSize(), static_cast<int>(_slots.size()));
    for (int i = 0; i < size; ++i) {
        const auto& slot = _slots[static_cast<std::size_t>(i)];
        // A slot without children is passed over, because GetChild(0) below needs one.
        if (!slot || slot->transform()->childCount() == 0) {
            continue;
        }
        // Only the first child is switched and the slot object itself is left as it is. With a
        // count of 2, slots 0 and 1 keep that child on and the rest have it off.
        slot->transform()->GetChild(0)->gameObject()->SetActive(i < count);
    }
}

}  // namespace Veldrin::Interface::Game::Shop
