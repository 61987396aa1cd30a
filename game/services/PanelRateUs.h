#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class GameObject;
class Text;
}  // namespace eng

class EventShowRateUs;

// The store-rating dialog: one to five stars; a satisfied player goes on to the store's review page,
// the others see the thanks panel. It opens from the main menu's rate button and once after the first
// pet ride.
class PanelRateUs : public eng::Component {
    ENGINE_COMPONENT(PanelRateUs)
public:
    static void reflect(eng::Reflector& r);

    // The preference key of the first-saddling prompt.
    static constexpr const char* kRateUsDinoSaddleKey = "RateUsDinoSaddle";
    static constexpr int kStars = 5;

    // Localisation keys of each star count's caption, index 0 for one star.
    std::vector<std::string> starsDescription;
    std::vector<eng::Ref<eng::GameObject>> stars;
    eng::Ref<eng::GameObject> ThanksPanel;
    eng::Ref<eng::Button> RateButton;
    eng::Ref<eng::Text> StarsDescription;
    // The chosen star's index, 0 to 4: the rating is count + 1.
    int count = 0;

    // Whether the player was already asked for a rating on a first saddling.
    static bool RateUsDinoSaddle();
    // Stored and saved at once, so that a crash right after the prompt does not ask again.
    static void RateUsDinoSaddle(bool value);

    // Called by the shared panels' root when it is created.
    void Init();
    void OnDestroy() override;

    // The argument is not used: the dialog is the same in every market.
    void ShowPanel(bool useIOSReview);
    void HidePanel();
    // An index outside 0 to 4 is ignored.
    void StarButtonClick(int num);
    void RateButtonClick();
    void GoToMarket();
    void ThanksButtonClick();

private:
    void OnShowRateUs(EventShowRateUs& e);
    void setStars(int lit);
};
