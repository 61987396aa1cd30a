#include "game/economy/GoToShop.h"

#include "engine/core/GameObject.h"

ENGINE_REGISTER_COMPONENT(GoToShop, eng::Component)

void GoToShop::reflect(eng::Reflector&) {}

void GoToShop::PanelShow(Currency currency) {
    shownCurrency = currency;
    gameObject()->SetActive(true);
}
