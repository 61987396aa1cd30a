#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {
class Button;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace eng

class EventPlayerDie;

namespace Veldrin::Interface::Game::Die {

// What the death window's two buttons ask of the region's save manager. The save manager installs
// its own answers when its region loads and clears them when it unloads; until then a tap is a
// warning and the window stays open.
struct DeathAnswers {
    std::function<void()> BtnResurrectClick;
    std::function<void()> BtnMoveToBedClick;
};

// The death window: opens on the player's death (or on a load of a dead player), puts the game in
// the menu state, plays the grave animation and offers revival by video or a move to the bed. The
// save manager carries the answer out and closes it. Opening never counts a death: that is counted
// where the HP reaches 0, so a reopened window after a load is not a second death.
class PanelDie : public eng::Component {
    ENGINE_COMPONENT(PanelDie)
public:
    static void reflect(eng::Reflector& r);

    // The window in the loaded scenes; null when none.
    static PanelDie* instance();
    static void setDeathAnswers(DeathAnswers answers);

    eng::Ref<eng::Button> btnResurrect;
    eng::Ref<eng::Button> btnMoveToPoint;
    eng::Ref<eng::Text> LeftSideText;
    eng::Ref<eng::Text> RightSideText;
    eng::Ref<eng::Text> LeftSideTextHardcore;
    eng::Ref<eng::Text> RightSideTextHardcore;
    eng::Ref<eng::RectTransform> LeftSide;
    eng::Ref<eng::RectTransform> RightSide;
    eng::Ref<eng::Image> GraveImage;
    eng::Ref<eng::Image> BackGraveImage;
    eng::Ref<eng::Image> FrontGraveImage;
    eng::Ref<eng::Image> DustImage;
    std::vector<eng::Ref<eng::GameObject>> objHide;
    std::vector<std::shared_ptr<eng::Sprite>> DustSprites;

    // Where the side panels were when the window was initialised; the animation starts them there.
    eng::Vector2 _startPositionLeft;
    eng::Vector2 _startPositionRight;

    void Init();
    void Show();
    void Hide();
    void BtnResurrectClick();
    void BtnMoveToPointClick();

    void FixedUpdate() override;
    void OnDestroy() override;

private:
    // The set values the animation fades and grows back to, read once so that a restart in the
    // middle of a fade does not take a half-faded value as the target.
    struct Layout {
        float backgroundAlpha = 1;
        eng::Vector3 backGraveScale = eng::Vector3::one();
        eng::Vector3 frontGraveScale = eng::Vector3::one();
        eng::Vector2 gravePlace;
        eng::Vector2 textPlaces[4];
    };

    void OnPlayerDie(EventPlayerDie& e);
    void PlayGraveAnimation();
    void ResetAnimation();
    void KillAnimation();
    void KillTweens();
    void OnGraveLanded();
    void PlayTextAnimation();
    void recordLayout();
    std::vector<eng::Text*> texts() const;

    Layout layout_;
    bool initialised_ = false;
    int dustFrame_ = -1;  // the next dust frame to show; -1 while the dust is not playing
};

}  // namespace Veldrin::Interface::Game::Die
