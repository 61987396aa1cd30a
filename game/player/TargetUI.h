#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace eng {
class Camera;
class GameObject;
class Image;
class MeshRenderer;
class RectTransform;
class Sprite;
class Text;
}  // namespace eng

// Points the player at one world position: on screen a small animated marker stands in the world in
// front of it, facing the camera; off screen an arrow on the canvas edge points towards it with the
// distance beside it; once the player is within MIN_DIST it reports the target found and hides.
class TargetUI : public eng::Component {
    ENGINE_COMPONENT(TargetUI)
public:
    static void reflect(eng::Reflector& r);

    enum class TargetAnimationType { Axe = 0, Leaf = 1, Spear = 2 };

    static constexpr float MIN_DIST = 3;

    eng::Ref<eng::RectTransform> mainCanvas;
    eng::Ref<eng::RectTransform> marker;
    eng::Ref<eng::RectTransform> textParent;
    eng::Ref<eng::Image> AxeTarget;
    eng::Ref<eng::Text> textDist;
    eng::Ref<eng::Image> markerIcon;
    std::shared_ptr<eng::Sprite> arrowSprite;
    std::shared_ptr<eng::Sprite> upDownSprite;
    float minSize = 2.5f;
    float maxSize = 5;
    float down_scale = 1;
    // The in-world marker's template, made on first use.
    std::string axeTargetTemplate;
    std::vector<std::shared_ptr<eng::Sprite>> AxeAnimationSprites;
    std::vector<std::shared_ptr<eng::Sprite>> LeafAnimationSprites;
    std::vector<std::shared_ptr<eng::Sprite>> SpearAnimationSprites;

    eng::Vector3 targetPosition;
    eng::Vector3 newPos;
    float upDown = 1;
    float textParentAngle = 0;
    float width = 0;
    float height = 0;
    float canvasScale = 1;
    eng::Rect rect;
    eng::Ref<eng::GameObject> _axeTarget;
    eng::Ref<eng::MeshRenderer> _axeSpriteRenderer;
    TargetAnimationType _animationType = TargetAnimationType::Axe;

    void SetTargetPosition(eng::Vector3 position, TargetAnimationType kind);
    void Disable();
    bool Behind(eng::Vector3 position) const;
    eng::Routine AxeAnimation(int iterations);
    eng::Routine LeafAnimation(int iterations);
    eng::Routine SpearAnimation(int iterations);

    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    eng::Routine animate(const std::vector<std::shared_ptr<eng::Sprite>>& sprites, float scale);
    void placeWorldMarker();
    void stopAnimation();
    static eng::Vector3 playerPosition();

    eng::Ref<eng::Camera> camera_;
    eng::RoutineHandle _lastRoutine;
    bool animating_ = false;
};

template <>
struct eng::EnumNames<TargetUI::TargetAnimationType> {
    using T = TargetUI::TargetAnimationType;
    static constexpr std::pair<std::string_view, T> entries[] = {
        {"Axe", T::Axe}, {"Leaf", T::Leaf}, {"Spear", T::Spear}};
};
