#include "game/services/PanelRateUs.h"

#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"

ENGINE_REGISTER_COMPONENT(PanelRateUs, eng::Component)

bool PanelRateUs::RateUsDinoSaddle() {
    return eng::Engine::instance().prefs().getInt(kRateUsDinoSaddleKey, 0) == 1;
}

void PanelRateUs::RateUsDinoSaddle(bool value) {
    eng::Prefs& prefs = eng::Engine::instance().prefs();
    prefs.setInt(kRateUsDinoSaddleKey, value ? 1 : 0);
    prefs.save();
}
