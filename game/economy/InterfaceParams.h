#pragma once

#include <string>

#include "game/economy/AwardInterfaceType.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Interface::Game::Offer {

// How the offer window presents an offer: its layout, list picture, text and goods layout.
struct InterfaceParams {
    // The window layout: "Common", "Ad_Base", "Subscription", "Common_Div", "Art_PigInPoke",
    // "Common_Dino".
    std::string InterfaceVariant;
    // Sprite of the offer's list entry, under "icon/".
    std::string ImagePath;
    // Localisation key of the offer's text.
    std::string OfferText;
    AwardInterfaceType AwardsUi = AwardInterfaceType::Base;

    static constexpr const char* xmlType = "interface";
    static void xml(plat::XmlMap<InterfaceParams>& m) {
        m.attribute("ui", &InterfaceParams::InterfaceVariant)
            .attribute("icon", &InterfaceParams::ImagePath)
            .attribute("text", &InterfaceParams::OfferText)
            .attribute("awards_ui", &InterfaceParams::AwardsUi);
    }
};

}  // namespace Veldrin::Interface::Game::Offer
