#pragma once

#include <functional>
#include <utility>

namespace eng {
class GameObject;
}

// Swaps the HUD for a full-screen canvas and back. The delayed show action of SwitchOnCanvas runs
// three frames after the switch, so that the canvas has laid itself out, and is not cancelled when the
// canvas is switched off before then.
class CanvasSwitcher {
public:
    CanvasSwitcher() = delete;

    static constexpr int kShowDelayFrames = 3;

    // The HUD root is the HUD scene's root (its controller); it registers itself here when created.
    // Until one has, the switches show and hide the canvas alone.
    static void SetHudRoot(eng::GameObject* hudRoot);
    static eng::GameObject* HudRoot();

    static void SwitchOn(eng::GameObject* canvas);
    static void SwitchOnCanvas(eng::GameObject* canvas, std::function<void()> show);
    template <class Quest>
    static void SwitchOnCanvas(eng::GameObject* canvas, std::function<void(Quest)> show, Quest quest) {
        SwitchOnCanvas(canvas, [show = std::move(show), quest = std::move(quest)] { show(quest); });
    }
    static void SwitchOffCanvas(eng::GameObject* canvas);
    static void ControllerOff() {}
    static void ControllerOn() {}
};
