#include "game/economy/ShopPageScroller.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Shop::ShopPageScroller, eng::Component,
                                "ShopPageScroller")

namespace Veldrin::Interface::Game::Shop {

void ShopPageScroller::reflect(eng::Reflector&) {}

void ShopPageScroller::OnEnable() {}

void ShopPageScroller::OnDestroy() {}

void ShopPageScroller::OnBeginDrag(eng::PointerEventData&) {}

void ShopPageScroller::OnDrag(eng::PointerEventData&) {}

void ShopPageScroller::InitializePage() {}

void ShopPageScroller::SetItems(std::shared_ptr<const Entries>, ShopItemType) {}

void ShopPageScroller::ShowPage(int) {}

void ShopPageScroller::NextPage() {}

void ShopPageScroller::PrevPage() {}

void ShopPageScroller::UpdatePageMarkers() {}

void ShopPageScroller::UpdateBtn() {}

void ShopPageScroller::UpdateShopSlotTemplate() {}

void ShopPageScroller::HidePage() {}

void ShopPageScroller::DisableEmptySlots(int) {}

}  // namespace Veldrin::Interface::Game::Shop
