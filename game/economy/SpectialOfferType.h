#pragma once

// The offers the shop opens on a tab or item of its own.
enum class SpectialOfferType {
    Sapphire = 0,
    Gold = 1,
    Axe = 2,
    PickAxe = 3,
    Special = 4,
    Pterodactyl = 5,
    Kentrosaurus = 6,
    None = 8
};
