/*
 * Turns a canvas's settings into two answers: how many pixels one canvas unit covers, and which
 * sort order it draws with. The scale is a constant or comes from the ratio of the Device's screen
 * to the reference resolution. The sort order is looked up through the canvases above. A canvas
 * adds itself to UISystem when enabled and takes itself out when disabled.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/MathFields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(Canvas, Component)

void Canvas::reflect(Reflector& r) {
    r.field("renderMode", &Canvas::renderMode)
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("overrideSorting", &Canvas::overrideSorting)
        .field("uiScaleMode", &Canvas::uiScaleMode)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("screenMatchMode", &Canvas::screenMatchMode)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("scaleFactor", &Canvas::constantScaleFactor);
}

Vector2 Canvas::screenSize() const {
    if (!Engine::exists()) {
        return {0, 0};
    }
    const Device& d = Engine::instance().device();
    return {static_cast<float>(d.screenWidth()), static_cast<float>(d.screenHeight())};
}

float Canvas::scaleFactor() const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize || renderMode == RenderMode::WorldSpace) {
        return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    }
    const Vector2 screen = screenSize();
    // A zero size would break the divisions or the logarithms below. screenSize() gives zeros
    // while no Engine exists, so that case ends here too.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) {
        return 1.0f;
    }
    const float w = screen.x / referenceResolution.x;
    const float h = screen.y / referenceResolution.y;
    // A 1600x600 screen on an 800x600 reference has w = 2 and h = 1: Expand gives 1, Shrink gives
    // 2, and a match of 0.5 gives 2^0.5, about 1.41.
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(w, h);
        case ScreenMatchMode::Shrink:
            return std::max(w, h);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Between the two in log space, so that halfway between doubling and halving is 1.
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(std::log2(w) * (1 - match) + std::log2(h) * match);
}

bool Canvas::isRootCanvas() const {
    GameObject* p = gameObject()->parent();
    return !p || !p->GetComponentInParent<Canvas>();
}

const Canvas* Canvas::sortingCanvas() const {
    const Canvas* c = this;
    // A canvas that is not a root has a parent from which this same search finds a Canvas, so
    // nothing here is null and the loop ends at the root at the latest.
    while (!c->isRootCanvas() && !c->overrideSorting) {
        c = c->gameObject()->parent()->GetComponentInParent<Canvas>();
    }
    return c;
}

int Canvas::effectiveSortingOrder() const {
    return sortingCanvas()->sortingOrder;
}

void Canvas::ForceUpdateCanvases() {
    UISystem::instance().layoutAll();
}

void Canvas::OnEnable() {
    UISystem::instance().addCanvas(this);
}

void Canvas::OnDisable() {
    UISystem::instance().removeCanvas(this);
}

}  // namespace eng
