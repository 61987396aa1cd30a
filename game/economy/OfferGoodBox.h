#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"
#include "engine/fx/ReactiveProperty.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

struct ShopTemplateAction;

namespace Veldrin::Interface::Game::Offer {

class Offer;

// One good of the offer window: its icon, "x" and its amount, and the amount's plate, which is left out
// for a good the offer also gives among its simple rewards (those are drawn, not counted). Any button
// inside the box opens the good's info popup.
class OfferGoodBox : public eng::Component {
    ENGINE_COMPONENT(OfferGoodBox)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Image> GoodImage;
    eng::Ref<eng::Text> GoodAmount;
    // The plate that holds GoodAmount.
    eng::Ref<eng::GameObject> AmountBox;
    // The sprite name under "icon/": a currency's member name or an item's or pet's name.
    eng::ReactiveProperty<std::string> ImagePath;
    eng::ReactiveProperty<int> Amount{0};
    eng::ReactiveProperty<bool> AmountBoxVisible{true};

    // Shows the box bound to good `i` of `goods` (money, item or pet lines) of `selectedOffer`.
    // An index outside the list or a line of another kind leaves the box as it was, with a warning.
    void SetBox(const Offer& selectedOffer, const std::vector<std::shared_ptr<ShopTemplateAction>>& goods, int i);
    // Opens the scene's info popup on this good.
    void ClickInfo();

    void Start() override;
    void OnDestroy() override;

private:
    void showAmount(int amount);
    void showImage(const std::string& path);
    void showAmountBox(bool visible);

    eng::CompositeDisposable bindings_;
    bool started_ = false;
};

}  // namespace Veldrin::Interface::Game::Offer
