#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/Currency.h"

namespace eng {
class Button;
class GameObject;
}  // namespace eng

// The egg roulette window: one page per egg (page 0 the gold egg, page 1 the crystal egg), paged with
// two buttons. It lives in "UI_Roulette" over the in-game menu, which stays open beneath it.
class PanelRoulette : public eng::Component {
    ENGINE_COMPONENT(PanelRoulette)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Button> bntLeft;
    eng::Ref<eng::Button> bntRight;
    std::vector<eng::Ref<eng::GameObject>> slots;
    // Hidden while a draw plays.
    std::vector<eng::Ref<eng::GameObject>> btns;
    // The page shown; kept while the window is closed.
    int selectItem = 0;

    // Opens the window of the loaded roulette scene on `page` (the pet window sends players here for
    // eggs). Without the scene, only a log line.
    static void Show(int page);
    // The page of the last Show with a page; none before the first.
    static std::optional<int> lastPage();

    // Opens on the page last shown.
    void Show();
    void Hide();
    void BtnClickLeft();
    void BtnClickRight();
    void UpdateBtn();
    void UpdateSlots();
    void SetBtnActive(bool active);
    // Short of money: closes, and opens the shop's bank tab of the currency (sapphires for anything
    // but gold).
    void BtnOpenShop(Currency currency);
};
