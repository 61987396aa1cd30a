/*
 * Shows one good of an offer as a box with a picture, an amount and a plate around the amount.
 * SetBox turns a reward line into three reactive values, and the subscriptions made in Start carry
 * those values to the widgets. A click reads the same values back for the info popup, so the popup
 * describes the good that was set last.
 */
#include "game/economy/OfferGoodBox.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/MyLoad.h"
#include "game/economy/Offer.h"
#include "game/economy/RewardItemInfo.h"
#include "game/economy/SceneOffer.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Offer::OfferGoodBox, eng::Component, "OfferGoodBox")

namespace Veldrin::Interface::Game::Offer {

namespace {

// Whether the simple set holds a line of the same kind and name (two empty names are the same).
template <class Line>
bool sameNameIn(const std::vector<std::shared_ptr<Line>>& lines, const std::string& name) {
    // Null lines are skipped, and a set without lines gives false.
    for (const auto& line : lines) {
        if (line && line->name == name) {
            return true;
        }
    }
    return false;
}

}  // namespace

void OfferGoodBox::reflect(eng::Reflector& r) {
    r.field("GoodImage", &OfferGoodBox::GoodImage)
        .field("GoodAmount", &OfferGoodBox::GoodAmount)
        .field("AmountBox", &OfferGoodBox::AmountBox)
        .method("ClickInfo", &OfferGoodBox::ClickInfo);
}

void OfferGoodBox::SetBox(const Offer& selectedOffer, const std::vector<std::shared_ptr<ShopTemplateAction>>& goods,
                          int i) {
    // The sign test comes first because a negative index cast to size_t would become huge. With
    // three goods, 0 to 2 pass. A rejected index or null line leaves the box's values and active
    // state as they were.
    if (i < 0 || i >= static_cast<int>(goods.size()) || !goods[static_cast<std::size_t>(i)]) {
        eng::Log::warning(gameObject()->path() + ": no good " + std::to_string(i) + " in the offer \"" +
                          selectedOffer.Name + "\"");
        return;
    }
    const ShopTemplateAction& good = *goods[static_cast<std::size_t>(i)];
    // May be null; every lookup below then yields false and the amount plate is shown.
    const RewardCollection* simple = selectedOffer.SimpleRewards.get();
    std::string path;
    int amount = 0;
    bool simpleHasIt = false;
    if (const auto* pet = dynamic_cast<const ShopTemplateActionsPet*>(&good)) {
        path = pet->name;
        // A pet line is taken as a single piece, so its text reads "x1".
        amount = 1;
        simpleHasIt = simple && sameNameIn(simple->Pet, pet->name);
    } else if (const auto* money = dynamic_cast<const ShopTemplateActionsMoney*>(&good)) {
        // The picture follows the currency, while the lookup in the simple set compares the line's
        // name.
        path = eng::enumName(money->currency);
        amount = money->amount;
        simpleHasIt = simple && sameNameIn(simple->Money, money->name);
    } else if (const auto* item = dynamic_cast<const ShopTemplateActionsItems*>(&good)) {
        path = item->name;
        amount = item->amount;
        simpleHasIt = simple && sameNameIn(simple->Items, item->name);
    } else {
        eng::Log::warning(gameObject()->path() + ": good " + std::to_string(i) + " of the offer \"" +
                          selectedOffer.Name + "\" is neither money, an item nor a pet");
        return;
    }
    gameObject()->SetActive(true);
    // The plate is hidden for a good the simple set also holds; Amount is still set, so the popup
    // receives it.
    AmountBoxVisible.setValue(!simpleHasIt);
    ImagePath.setValue(path);
    Amount.setValue(amount);
}

void OfferGoodBox::ClickInfo() {
    SceneOffer* scene = SceneOffer::Instance;
    RewardItemInfo* popup = scene ? scene->RewardItemInfo.get() : nullptr;
    if (!popup) {
        eng::Log::warning(gameObject()->path() + ": no info popup in the offer scene");
        return;
    }
    popup->Show(ImagePath.value(), Amount.value());
}

void OfferGoodBox::Start() {
    // A second run would subscribe again and add another click listener, opening the popup twice
    // per click.
    if (started_) {
        return;
    }
    started_ = true;
    Amount.Subscribe([this](const int& amount) { showAmount(amount); }).AddTo(bindings_);
    ImagePath.Subscribe([this](const std::string& path) { showImage(path); }).AddTo(bindings_);
    AmountBoxVisible.Subscribe([this](const bool& visible) { showAmountBox(visible); }).AddTo(bindings_);
    for (eng::Button* button : gameObject()->GetComponentsInChildren<eng::Button>(true)) {
        button->onClick.AddListener(this, &OfferGoodBox::ClickInfo);
    }
}

void OfferGoodBox::OnDestroy() {
    // The subscribed lambdas capture this, so they must not outlive the box.
    bindings_.Dispose();
}

void OfferGoodBox::showAmount(int amount) {
    if (eng::Text* text = GoodAmount.get()) {
        text->setText("x" + std::to_string(amount));
    }
}

void OfferGoodBox::showImage(const std::string& path) {
    // An empty path clears the picture; a path "sword" loads "icon/sword".
    if (eng::Image* image = GoodImage.get()) {
        // Read afresh: the boxes show a new good at almost every offer.
        image->setSprite(path.empty() ? nullptr : MyLoad::sprite("icon/" + path, false));
    }
}

void OfferGoodBox::showAmountBox(bool visible) {
    if (eng::GameObject* plate = AmountBox.get()) {
        plate->SetActive(visible);
    }
}

}  // namespace Veldrin::Interface::Game::Offer
