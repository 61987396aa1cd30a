/*
 * Recomputes the overlay's colour every frame from the share of health lost and a clock that flips
 * direction each time it passes TIME.
 */
#include "game/player/PanelLowHP.h"

#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "game/player/MyPlayer.h"
#include "game/player/SlidersController.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::LowHP::PanelLowHP, eng::Component, "PanelLowHP")

namespace Veldrin::Interface::Game::LowHP {

void PanelLowHP::reflect(eng::Reflector& r) {
    r.field("img", &PanelLowHP::img)
        .field("range", &PanelLowHP::range)
        .field("time", &PanelLowHP::time)
        .field("show", &PanelLowHP::show);
}

void PanelLowHP::Update() {
    const PlayerStats& stats = MyPlayer::instance().stats;
    range =
        1 - SlidersController::Ratio(stats.GetStatValue(StatEnum::HP), stats.GetStatValue(StatEnum::MAX_HP));
    time += eng::Time::deltaTime();
    // Passing TIME restarts the clock at 0 and drops the excess. Because TIME is 1, the clock also
    // serves directly as the blend factor.
    if (time > TIME) {
        time = 0;
        show = !show;
    }
    if (img) {
        // With a quarter of health left, range is 0.75; half a second into either phase the
        // opacity is 0.375.
        img->color = show ? eng::Color::lerp(SHOW_COLOR * range, HIDE_COLOR * range, time)
                          : eng::Color::lerp(HIDE_COLOR * range, SHOW_COLOR * range, time);
    }
}

}  // namespace Veldrin::Interface::Game::LowHP
