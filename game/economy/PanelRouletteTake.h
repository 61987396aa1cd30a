/*
 * Declares the overlay that reveals drawn awards cell by cell, keeping its cells for reuse between
 * draws and the page to notify on closing.
 */
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"
#include "game/economy/PanelRouletteTakeTemplate.h"

namespace eng {
class RectTransform;
}

class PanelRouletteEgg;
class RouletteAwards;

// The roulette's prize overlay: the drawn lines appear one a second, money first, then a fanfare.
class PanelRouletteTake : public eng::Component {
    ENGINE_COMPONENT(PanelRouletteTake)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::RectTransform> panelContentRectTransform;
    eng::Ref<eng::RectTransform> panelTemplateRectTransform;
    std::vector<eng::Ref<PanelRouletteTakeTemplate>> childObject;
    // Set by Show on each opening; Hide skips the notification when it is null.
    eng::Ref<PanelRouletteEgg> egg;

    void Show(PanelRouletteEgg* page, const RouletteAwards& awards);
    void Hide();
    void AnimationEnd();
    PanelRouletteTakeTemplate* GetChild(int index);

private:
    // Show replaces it and Hide cancels it, so at most one fanfare is pending.
    eng::Disposable fanfare_;
};
