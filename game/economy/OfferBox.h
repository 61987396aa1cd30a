#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"
#include "engine/fx/ReactiveProperty.h"

namespace eng {
class Button;
class Image;
}  // namespace eng

namespace Veldrin::Interface::Game::Offer {

class OfferScroll;

// One entry of the offer list: the offer's icon, the selection frame and the new-offer mark. A click
// selects the offer in the window by its name.
class OfferBox : public eng::Component {
    ENGINE_COMPONENT(OfferBox)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Image> OfferImage;
    eng::Ref<eng::Image> ContourImage;
    // The mark of an offer the player has not looked at yet.
    eng::Ref<eng::Image> NewOfferImage;
    int Index = -1;
    eng::ReactiveProperty<bool> Looked{false};
    eng::ReactiveProperty<std::string> ImagePath;
    OfferScroll* Scroll = nullptr;
    eng::ReactiveProperty<bool> Selected{false};
    std::string Name;
    // The entry's click source; the button on the entry's own object when not set.
    eng::Ref<eng::Button> _clickTrigger;

    // The entry's click: selects its offer in the window.
    void Click();
    // Enters the owning list's OfferBoxesList once: when the entry starts, and when it is first bound
    // (an entry made mid-frame may start before its list is known).
    void joinList();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    eng::CompositeDisposable bindings_;
};

}  // namespace Veldrin::Interface::Game::Offer
