/*
 * Keeps a reward box's text and icon in step with its two reactive values between Start and
 * OnDestroy. The handlers capture the box itself, so both subscriptions must end with it; a box
 * without its text or image reference skips that part.
 */
#include "game/economy/OfferRewardBox.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/MyLoad.h"

ENGINE_REGISTER_COMPONENT_NAMED(OfferRewardBox, eng::Component, "OfferRewardBox")

void OfferRewardBox::reflect(eng::Reflector& r) {
    r.field("GoodImage", &OfferRewardBox::GoodImage).field("GoodAmount", &OfferRewardBox::GoodAmount);
}

void OfferRewardBox::Start() {
    amountBinding_ = Amount.Subscribe([this](const int& amount) {
        if (GoodAmount) {
            GoodAmount->setText("x" + std::to_string(amount));
        }
    });
    pathBinding_ = ImagePath.Subscribe([this](const std::string& name) {
        if (GoodImage) {
            GoodImage->setSprite(MyLoad::sprite("icon/" + name, false));
        }
    });
}

void OfferRewardBox::OnDestroy() {
    pathBinding_.Dispose();
    amountBinding_.Dispose();
}
