#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace eng {

// Settings for everything below it: alpha multiplies, interactable and blocksRaycasts are and-ed with
// the groups above unless ignoreParentGroups is set.
class CanvasGroup : public Component {
    ENGINE_COMPONENT(CanvasGroup)
public:
    static void reflect(Reflector& r);

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The groups' verdict for an object (its own group counts).
    static bool interactableAt(const GameObject* object);
    static bool blocksRaycastsAt(const GameObject* object);
    static float alphaAt(const GameObject* object);

    void OnEnable() override;
    void OnDisable() override;
};

// Clips pointer hits (and later drawing) of everything below it to its rect. Mask does the same
// through its graphic; showMaskGraphic is for drawing.
class RectMask2D : public Component {
    ENGINE_COMPONENT(RectMask2D)
public:
    static void reflect(Reflector&) {}
};

class Mask : public Component {
    ENGINE_COMPONENT(Mask)
public:
    static void reflect(Reflector& r);
    bool showMaskGraphic = true;
};

// False when a mask above the object (enabled, on an active object) leaves the point outside.
bool insideMasks(const GameObject* object, Vector2 screenPoint);

}  // namespace eng
