#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"

namespace eng {
class Button;
class GameObject;
class Image;
class RectTransform;
}  // namespace eng

namespace Veldrin::Interface::RewardedChest {

class RewardChestAward;

// The parachute chest: a minute after the island has loaded, and then every two minutes of real time
// while the player is not in the menu, a chest drifts down the screen under its parachute. A tap opens
// its window, where a rewarded video pays one pick of each award group of "data/rewardChestAward"
// through the reward panel. Without that document the chest stays away.
class RewardedVideoChecker : public eng::Component {
    ENGINE_COMPONENT(RewardedVideoChecker)
public:
    static void reflect(eng::Reflector& r);

    static constexpr const char* kPlacement = "Parachute";
    static constexpr float kFirstDrop = 60;  // seconds of game time
    static constexpr float kRepeat = 120;    // seconds of real time
    static constexpr float kFallTime = 30;   // seconds
    static constexpr float kMargin = 400;    // pixels kept free at each side of the drop
    static constexpr float kBelowScreen = -400;
    static constexpr int kDropStream = 2;

    // The last one created.
    static inline RewardedVideoChecker* Instance = nullptr;

    eng::Ref<eng::RectTransform> RewardChest;
    eng::Ref<eng::Button> ChestTrigger;
    eng::Ref<eng::Button> ParachuteTrigger;
    eng::Ref<eng::GameObject> ParachutePanel;
    eng::Ref<eng::GameObject> Black;
    eng::Ref<eng::Image> Parachute;
    eng::Ref<eng::Image> Chest;

    std::shared_ptr<RewardChestAward> _award;
    eng::CompositeDisposable _disposable;

    // The island's load starts the drops.
    void StartChestTimer();
    void ChestClick();
    void Show();
    void ShowVideo();
    void OnCloseClick();
    void VideoHasShown();

    // The pixel x of a drop on a screen `width` wide, for a draw over [from, to): the middle of a
    // screen too narrow to keep the margins.
    static int DropX(int width, int (*draw)(int from, int to));

    void Awake() override;
    void OnDestroy() override;

private:
    void DropChest();
    void stopTimers();
    eng::GameObject* windowCanvas() const;

    int sceneUnloadedId_ = 0;
};

}  // namespace Veldrin::Interface::RewardedChest
