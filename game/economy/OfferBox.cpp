/*
 * Binds an offer entry's observable values to its pictures and passes its click on to the offer
 * window. Start subscribes the images to Selected, Looked and ImagePath, so whoever fills the
 * entry sets those values and the pictures follow. Scroll's list holds a plain pointer to the
 * entry from joinList until OnDestroy.
 */
#include "game/economy/OfferBox.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/MyLoad.h"
#include "game/economy/OfferScroll.h"
#include "game/economy/PanelOfferBuy.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Offer::OfferBox, eng::Component, "OfferBox")

namespace Veldrin::Interface::Game::Offer {

void OfferBox::reflect(eng::Reflector& r) {
    r.field("OfferImage", &OfferBox::OfferImage)
        .field("ContourImage", &OfferBox::ContourImage)
        .field("NewOfferImage", &OfferBox::NewOfferImage)
        .field("_clickTrigger", &OfferBox::_clickTrigger)
        .method("Click", &OfferBox::Click);
}

void OfferBox::Awake() {
    if (!_clickTrigger) {
        _clickTrigger = GetComponent<eng::Button>();
    }
}

void OfferBox::Start() {
    Selected
        .Subscribe([this](const bool& selected) {
            // The image is fetched on each change instead of being captured, so an entry without a
            // frame simply skips the update.
            if (eng::Image* frame = ContourImage.get()) {
                frame->gameObject()->SetActive(selected);
            }
        })
        .AddTo(bindings_);
    Looked
        .Subscribe([this](const bool& looked) {
            if (eng::Image* mark = NewOfferImage.get()) {
                mark->setEnabled(!looked);
            }
        })
        .AddTo(bindings_);
    ImagePath
        .Subscribe([this](const std::string& path) {
            if (eng::Image* icon = OfferImage.get()) {
                // An empty path clears the sprite; otherwise "sword" would load "icon/sword".
                icon->setSprite(path.empty() ? nullptr : MyLoad::sprite("icon/" + path, false));
            }
        })
        .AddTo(bindings_);
    if (eng::Button* button = _clickTrigger.get()) {
        button->onClick.AddListener(this, &OfferBox::Click);
    }
    joinList();
}

void OfferBox::OnDestroy() {
    if (Scroll) {
        // The list does not own its entries, so a destroyed one has to leave it or a dangling
        // pointer stays behind.
        std::erase(Scroll->OfferBoxesList, this);
    }
    bindings_.Dispose();
}

void OfferBox::Click() {
    // The click carries just the name; the window finds the offer by it.
    PanelOfferBuy* window = PanelOfferBuy::Instance;
    if (!window) {
        eng::Log::warning("OfferBox: no offer window for the offer \"" + Name + "\"");
        return;
    }
    window->UpdateSelectedOffer(Name);
}

void OfferBox::joinList() {
    if (Scroll && std::find(Scroll->OfferBoxesList.begin(), Scroll->OfferBoxesList.end(), this) ==
                      Scroll->OfferBoxesList.end()) {
        Scroll->OfferBoxesList.push_back(this);
    }
}

}  // namespace Veldrin::Interface::Game::Offer
