#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Image;
class Sprite;
}  // namespace eng

// The turning light rays behind one reward box: a main and a front ray turning opposite ways, a back
// ray that pulses, and an additional one. A bonus line draws them in the bonus sprites.
class RetroRaysReward : public eng::Component {
    ENGINE_COMPONENT(RetroRaysReward)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Image> RayMain;
    eng::Ref<eng::Image> RayBack;
    eng::Ref<eng::Image> RayFront;
    eng::Ref<eng::Image> RayAditional;
    std::shared_ptr<eng::Sprite> ImageRayMain;
    std::shared_ptr<eng::Sprite> ImageRayBack;
    std::shared_ptr<eng::Sprite> ImageRayFront;
    std::shared_ptr<eng::Sprite> ImageRayAditional;
    std::shared_ptr<eng::Sprite> BonusImageRayMain;
    std::shared_ptr<eng::Sprite> BonusImageRayBack;
    std::shared_ptr<eng::Sprite> BonusImageRayFront;
    std::shared_ptr<eng::Sprite> BonusImageRayAditional;

    void SetRewardType(bool bonus);

    // The rays turn and pulse on real time while the holder is shown (the game is often paused).
    void OnEnable() override;
    void OnDisable() override;
};
