#pragma once

namespace Veldrin::Interface::Game::Offer {

// What the claim button of a card offer does now.
enum class ClaimButtonState { Locked = 0, Claim = 1, Buy = 2 };

}  // namespace Veldrin::Interface::Game::Offer
