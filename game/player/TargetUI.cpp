/*
 * Guides the player to a point in the world with an edge marker on the canvas, an animated marker
 * in the world and a distance text. SetTargetPosition stores the target and activates the object;
 * FixedUpdate then chooses between the markers by where the target projects. Coming close enough
 * reports the find and deactivates the object, and OnDisable clears up the world marker and its
 * animation. The flag animating_ and the handle _lastRoutine belong together and are reset in
 * stopAnimation.
 */
#include "game/player/TargetUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/WorldEvents.h"
#include "game/world/SceneIsland.h"

ENGINE_REGISTER_COMPONENT(TargetUI, eng::Component)

void TargetUI::reflect(eng::Reflector& r) {
    r.field("mainCanvas", &TargetUI::mainCanvas)
        .field("marker", &TargetUI::marker)
        .field("textParent", &TargetUI::textParent)
        .field("AxeTarget", &TargetUI::AxeTarget)
        .field("textDist", &TargetUI::textDist)
        .field("markerIcon", &TargetUI::markerIcon)
        .field("arrowSprite", &TargetUI::arrowSprite)
        .field("upDownSprite", &TargetUI::upDownSprite)
        .field("minSize", &TargetUI::minSize)
        .field("maxSize", &TargetUI::maxSize)
        .field("down_scale", &TargetUI::down_scale)
        .field("axeTargetTemplate", &TargetUI::axeTargetTemplate)
        .field("AxeAnimationSprites", &TargetUI::AxeAnimationSprites)
        .field("LeafAnimationSprites", &TargetUI::LeafAnimationSprites)
        .field("SpearAnimationSprites", &TargetUI::SpearAnimationSprites);
}

void TargetUI::Start() {
    if (mainCanvas) {
        canvasScale = mainCanvas->transform()->localScale().x;
        const eng::Rect canvas = mainCanvas->rect();
        width = canvas.width;
        height = canvas.height;
    }
    // The scale is used as a divisor in FixedUpdate, so zero, negative and NaN values are replaced
    // by 1.
    if (!(canvasScale > 0)) {
        canvasScale = 1;
    }
    rect = eng::Rect(0, 0, width, height);
    if (AxeTarget) {
        AxeTarget->gameObject()->SetActive(false);
    }
    camera_ = eng::Ref<eng::Camera>(eng::Camera::main());
    Disable();
}

eng::Vector3 TargetUI::playerPosition() {
    const SceneIsland* island = SceneIsland::instance;
    // Without an island or a player the world origin stands in, and distances are then measured
    // from there.
    return island && island->player ? island->player->transform()->position() : eng::Vector3::zero();
}

void TargetUI::Disable() {
    gameObject()->SetActive(false);
}

void TargetUI::OnDisable() {
    // The world marker is an object of its own, so it is switched off separately.
    if (_axeTarget) {
        _axeTarget->SetActive(false);
    }
    stopAnimation();
}

bool TargetUI::Behind(eng::Vector3 position) const {
    const eng::Camera* camera = camera_.get();
    if (!camera) {
        return false;
    }
    const eng::Transform* eye = camera->transform();
    // The sign of the dot product tells the side: for a camera at the origin looking along +z, a
    // target at (0, 0, -5) gives -5 and counts as behind. A target exactly level with the camera
    // gives 0 and does not.
    return eng::Vector3::dot(eye->forward(), position - eye->position()) < 0;
}

void TargetUI::placeWorldMarker() {
    if (!_axeTarget) {
        return;
    }
    eng::Transform* t = _axeTarget->transform();
    if (const eng::Camera* camera = camera_.get()) {
        // Facing along the camera's view direction keeps the flat marker square to the screen.
        t->setRotation(eng::Quaternion::lookRotation(camera->transform()->forward()));
    }
    const eng::Vector3 toPlayer = playerPosition() - targetPosition;
    const float length = toPlayer.magnitude();
    // Moves the marker half a unit from the target towards the player: with the target at (0, 0,
    // 10) and the player at the origin it sits at (0, 0, 9.5). The length check avoids dividing by
    // zero when both points coincide.
    t->setPosition(targetPosition + (length > 0 ? toPlayer / length * 0.5f : eng::Vector3::zero()));
}

void TargetUI::SetTargetPosition(eng::Vector3 position, TargetAnimationType kind) {
    // The world marker is made on first use and kept for later targets.
    if (!_axeTarget && !axeTargetTemplate.empty()) {
        if (eng::GameObject* made = eng::Instantiate(axeTargetTemplate)) {
            _axeTarget = eng::Ref<eng::GameObject>(made);
            _axeSpriteRenderer =
                eng::Ref<eng::MeshRenderer>(made->GetComponentInChildren<eng::MeshRenderer>(true));
        }
    }
    if (!camera_) {
        camera_ = eng::Ref<eng::Camera>(eng::Camera::main());
    }
    targetPosition = position;
    placeWorldMarker();
    gameObject()->SetActive(true);
    _animationType = kind;
}

void TargetUI::stopAnimation() {
    if (_lastRoutine) {
        StopCoroutine(_lastRoutine);
    }
    // Clearing the flag along with the handle lets FixedUpdate start a new animation the next time
    // the target is on screen.
    _lastRoutine = eng::RoutineHandle();
    animating_ = false;
}

// Loops until stopAnimation ends it. The list is held by reference across the waits, so it must
// outlive the routine; the callers pass member lists.
eng::Routine TargetUI::animate(const std::vector<std::shared_ptr<eng::Sprite>>& sprites, float scale) {
    if (_axeTarget) {
        _axeTarget->transform()->setLocalScale(eng::Vector3::one() * scale);
    }
    for (;;) {
        for (const std::shared_ptr<eng::Sprite>& sprite : sprites) {
            if (_axeSpriteRenderer && sprite) {
                _axeSpriteRenderer->texture = sprite->path();
            }
            co_await eng::WaitForSecondsRealtime(0.03f);
        }
        // A pause between rounds: ten sprites take 10 × 0.03 + 0.1 = 0.4 s. It also keeps the loop
        // waiting when the list is empty.
        co_await eng::WaitForSecondsRealtime(0.1f);
    }
}

eng::Routine TargetUI::AxeAnimation(int /*iterations*/) {
    return animate(AxeAnimationSprites, 0.6f);
}

eng::Routine TargetUI::LeafAnimation(int /*iterations*/) {
    return animate(LeafAnimationSprites, 5);
}

eng::Routine TargetUI::SpearAnimation(int /*iterations*/) {
    return animate(SpearAnimationSprites, 3);
}

void TargetUI::FixedUpdate() {
    const eng::Camera* camera = camera_.get();
    // Without a camera the whole step is skipped, including the arrival check at the end.
    if (!camera) {
        return;
    }
    // Converts screen pixels to canvas units, the units of rect: pixel 960 at a scale of 1.5
    // becomes 640.
    const eng::Vector3 screen = camera->WorldToScreenPoint(targetPosition) / canvasScale;
    eng::Vector3 s = screen;
    newPos = s;
    upDown = 1;
    const bool onScreen = rect.contains({s.x, s.y});
    // Tested before onScreen, because a point behind the camera can still project inside the
    // rectangle.
    if (Behind(targetPosition)) {
        textParentAngle = -90;
        // The projection of a point behind the camera is mirrored, so the sign is turned back
        // before the direction is used.
        s = s * -1.0f;
        // A target lower than the camera puts the marker on the bottom edge, otherwise it goes on
        // the top edge.
        if (targetPosition.y < camera->transform()->position().y) {
            newPos = {s.x, 0, 0};
        } else {
            newPos = {s.x, height, 0};
            upDown = -1;
        }
        if (markerIcon) {
            markerIcon->setSprite(upDownSprite);
        }
    } else if (onScreen) {
        if (marker) {
            marker->gameObject()->SetActive(false);
        }
        if (_axeTarget) {
            _axeTarget->SetActive(true);
            placeWorldMarker();
        }
        // Starts the routine once and not on every physics step.
        if (!animating_) {
            animating_ = true;
            _lastRoutine = StartCoroutine(_animationType == TargetAnimationType::Spear  ? SpearAnimation(0)
                                          : _animationType == TargetAnimationType::Leaf ? LeafAnimation(0)
                                                                                        : AxeAnimation(0));
        }
    } else {
        stopAnimation();
        if (_axeTarget) {
            _axeTarget->transform()->setLocalScale(eng::Vector3::one() * 3.0f);
            _axeTarget->SetActive(false);
        }
        if (marker) {
            marker->gameObject()->SetActive(true);
        }
        textParentAngle = -90;
        if (markerIcon) {
            markerIcon->setSprite(arrowSprite);
        }
    }
    if (marker) {
        // Half the marker's width, scaled, keeps it inside the canvas. It uses the size left by
        // the previous step, as the new size is set further down.
        const float margin = marker->sizeDelta().x * 0.5f * down_scale;
        // The inner max keeps the bounds in order, which std::clamp requires: with width 100 and
        // margin 120, the upper bound would otherwise be -20.
        newPos.x = std::clamp(newPos.x, margin, std::max(margin, width - margin));
        newPos.y = std::clamp(newPos.y, margin, std::max(margin, height - margin));
        const float d = eng::Vector3::distance(camera->transform()->position(), targetPosition);
        // The marker shrinks with distance from the camera. With maxSize 100 and minSize 40, a
        // distance of 80 gives 100 - 20 = 80, and 400 gives 0, which is raised to 40.
        const float size = std::clamp(maxSize - 0.25f * d, minSize, maxSize);
        marker->setSizeDelta({size, size});
        float turn = 0;
        if (!rect.contains({s.x, s.y})) {
            // The angle runs from the clamped marker to the unclamped point. On a canvas 600 high
            // with a margin of 20, a point at (400, 700) puts the marker at (400, 580), and
            // atan2(120, 0) gives 90 degrees.
            turn = std::atan2(s.y - newPos.y, s.x - newPos.x) * eng::Mathf::Rad2Deg * upDown;
        }
        marker->transform()->setLocalRotation(eng::Quaternion::euler(0, 0, turn));
    }
    const float dp = eng::Vector3::distance(playerPosition(), targetPosition);
    if (textDist) {
        char text[32];
        // The text shows a tenth of the player's distance: 123 units read as "12.30".
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(dp / 10));
        textDist->setText(text);
        textDist->transform()->setRotation(eng::Quaternion::identity());
    }
    if (textParent) {
        textParent->transform()->setLocalRotation(eng::Quaternion::euler(0, 0, textParentAngle));
        // Turning textParent also turns whatever hangs below it, so the text is set upright again
        // afterwards.
        if (textDist) {
            textDist->transform()->setRotation(eng::Quaternion::identity());
        }
    }
    if (marker) {
        marker->setAnchoredPosition({newPos.x, newPos.y});
    }
    // Measured from the player, not from the camera that sets the marker's size. Deactivating the
    // object stops further steps, so the find is not reported again on each one.
    if (dp < MIN_DIST) {
        WorldEvents::TargetFind();
        Disable();
    }
}
