#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/fx/Disposable.h"
#include "game/core/Currency.h"

namespace eng {
class Image;
class Object;
class Sprite;
class Text;
}  // namespace eng

namespace Veldrin::Incendent {

class IncendentChecker;

// What the two paid quest popups share: their price line and the refresh of the quest lists after
// they close.
namespace QuestPopup {

// The price and its currency's icon (sprites: 0 gold, 1 sapphire). A price in any other currency is
// not charged by the engine, so it shows no price and no icon; an unset price shows an empty text.
void ShowPrice(eng::Text* text, eng::Image* icon, const std::vector<std::shared_ptr<eng::Sprite>>& sprites,
               std::optional<float> cost, Currency currency);

// On the next frame, the quest window's list and the HUD strip are rebuilt; kept in `subscriptions`.
void RefreshListsNextFrame(IncendentChecker* engine, const eng::Object* owner,
                           eng::CompositeDisposable& subscriptions);

}  // namespace QuestPopup

}  // namespace Veldrin::Incendent
