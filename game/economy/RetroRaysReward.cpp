/*
 * Swaps the sprites of four ray images between a normal and a bonus set, and animates three of
 * them while the component is enabled. Enabling starts endless real-time tweens: two rays turn in
 * opposite directions and the back ray pulses in alpha and scale. Disabling kills them and
 * restores the values that the next enable starts from. Choosing the set touches only sprites, so
 * it can happen before or during the animation.
 */
#include "game/economy/RetroRaysReward.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/fx/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTweens.h"

ENGINE_REGISTER_COMPONENT_NAMED(RetroRaysReward, eng::Component, "RetroRaysReward")

namespace {

// Only the ray is checked; an unassigned sprite is passed on as null.
void give(const eng::Ref<eng::Image>& ray, const std::shared_ptr<eng::Sprite>& sprite) {
    if (ray) {
        ray->setSprite(sprite);
    }
}

void whiteAt(const eng::Ref<eng::Image>& ray, float alpha) {
    if (ray) {
        ray->color = eng::Color(1, 1, 1, alpha);
    }
}

// Both targets are needed: turns and scales run on the transform, the fade on the image.
void stop(const eng::Ref<eng::Image>& ray) {
    if (ray) {
        eng::Tweens::Kill(ray->transform());
        eng::Tweens::Kill(ray.get());
    }
}

}  // namespace

void RetroRaysReward::reflect(eng::Reflector& r) {
    r.field("RayMain", &RetroRaysReward::RayMain)
        .field("RayBack", &RetroRaysReward::RayBack)
        .field("RayFront", &RetroRaysReward::RayFront)
        .field("RayAditional", &RetroRaysReward::RayAditional)
        .field("ImageRayMain", &RetroRaysReward::ImageRayMain)
        .field("ImageRayBack", &RetroRaysReward::ImageRayBack)
        .field("ImageRayFront", &RetroRaysReward::ImageRayFront)
        .field("ImageRayAditional", &RetroRaysReward::ImageRayAditional)
        .field("BonusImageRayMain", &RetroRaysReward::BonusImageRayMain)
        .field("BonusImageRayBack", &RetroRaysReward::BonusImageRayBack)
        .field("BonusImageRayFront", &RetroRaysReward::BonusImageRayFront)
        .field("BonusImageRayAditional", &RetroRaysReward::BonusImageRayAditional)
        .method("SetRewardType", &RetroRaysReward::SetRewardType);
}

void RetroRaysReward::SetRewardType(bool bonus) {
    give(RayMain, bonus ? BonusImageRayMain : ImageRayMain);
    give(RayBack, bonus ? BonusImageRayBack : ImageRayBack);
    give(RayFront, bonus ? BonusImageRayFront : ImageRayFront);
    give(RayAditional, bonus ? BonusImageRayAditional : ImageRayAditional);
}

void RetroRaysReward::OnEnable() {
    using eng::Tweens;
    if (RayMain) {
        RayMain->transform()->setLocalRotation(eng::Quaternion::identity());
        // A full turn ends at the angle it began with, so the restart shows no jump. This ray
        // makes 36 degrees a second and the front one 24 the other way, so both are back at their
        // starting angles together every 30 seconds.
        Tweens::LocalRotate(*RayMain->transform(), {0, 0, 360}, 10, eng::RotateMode::Angles)
            .SetEase(eng::Ease::Linear)
            .SetLoops(-1, eng::LoopType::Restart)
            .SetUpdate(eng::TimeKind::Real);
    }
    if (RayFront) {
        RayFront->transform()->setLocalRotation(eng::Quaternion::identity());
        Tweens::LocalRotate(*RayFront->transform(), {0, 0, -360}, 15, eng::RotateMode::Angles)
            .SetEase(eng::Ease::Linear)
            .SetLoops(-1, eng::LoopType::Restart)
            .SetUpdate(eng::TimeKind::Real);
    }
    whiteAt(RayMain, 0.6f);
    // Has to precede the fade, which takes this alpha as its upper end: 0.75 falls to 0.5 in two
    // seconds and is back at four.
    whiteAt(RayBack, 0.75f);
    if (RayBack) {
        eng::UiTweens::Fade(*RayBack, 0.5f, 2)
            .SetEase(eng::Ease::InOutSine)
            .SetLoops(-1, eng::LoopType::Yoyo)
            .SetUpdate(eng::TimeKind::Real);
        // The pulse starts from the scale the transform holds, which is 0.8 after a disable. It
        // keeps step with the fade, so the ray is faintest when largest.
        Tweens::Scale(*RayBack->transform(), eng::Vector3::one(), 2)
            .SetEase(eng::Ease::InOutSine)
            .SetLoops(-1, eng::LoopType::Yoyo)
            .SetUpdate(eng::TimeKind::Real);
    }
}

void RetroRaysReward::OnDisable() {
    stop(RayMain);
    stop(RayBack);
    stop(RayFront);
    stop(RayAditional);
    if (RayAditional) {
        RayAditional->transform()->setLocalScale(eng::Vector3::one());
    }
    if (RayBack) {
        // Sets the small end of the pulse again; left at a scale near one, the next enable would
        // hardly show any growth.
        RayBack->transform()->setLocalScale({0.8f, 0.8f, 0.8f});
    }
    whiteAt(RayBack, 0.75f);
}
