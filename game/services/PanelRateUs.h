#pragma once

#include "engine/core/Component.h"

// The store-rating window. Only its stored flags are here so far; the window itself comes later.
class PanelRateUs : public eng::Component {
    ENGINE_COMPONENT(PanelRateUs)
public:
    // The preference key of the first-saddling prompt.
    static constexpr const char* kRateUsDinoSaddleKey = "RateUsDinoSaddle";

    // Whether the player was already asked for a rating on a first saddling.
    static bool RateUsDinoSaddle();
    // Stored and saved at once, so that a crash right after the prompt does not ask again.
    static void RateUsDinoSaddle(bool value);
};
