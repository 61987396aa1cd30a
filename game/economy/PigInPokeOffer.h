#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Tween.h"

namespace eng {
class Image;
}  // namespace eng

class PanelRouletteEggInfo;

// The mystery package's picture in the offer window: stars that twinkle one after another, a pulsing
// shine and a pulsing glow, all on real time, and a button that lists what the package may hold.
class PigInPokeOffer : public eng::Component {
    ENGINE_COMPONENT(PigInPokeOffer)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<PanelRouletteEggInfo> RewardInfo;
    eng::Ref<eng::Image> GlowEffect;
    eng::Ref<eng::Image> CaveShineEffect;
    // The images under this object, its own excepted, gathered at the first enable.
    std::vector<eng::Ref<eng::Image>> _stars;
    int _currentStar = 0;
    bool _isInit = false;
    // Seconds of one star's fade in.
    float duration = 0.4f;

    // The info button: the selected offer's valuable money and items.
    void ShowRewardInfo();

    void OnEnable() override;
    void OnDisable() override;

private:
    void collectStars();
    // Starts the star at _currentStar after `delay` seconds; the next follows when it has faded.
    void startStar(float delay);
    void advanceStar();

    std::vector<eng::Tween> turns_;
};
