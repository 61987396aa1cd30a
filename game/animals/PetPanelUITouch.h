#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace eng {
class Transform;
}

// Spins the pet window's 3D model with a finger drag on the model area.
class PetPanelUITouch : public eng::Component {
    ENGINE_COMPONENT(PetPanelUITouch)
public:
    static void reflect(eng::Reflector& r);

    bool onPointerDown = false;
    eng::Vector2 rotationAngle;
    float rotationSensitivity = 1;
    eng::Ref<eng::Transform> CurrentPet;
    int touchId = -1;
    eng::Vector2 lastPosition;

    void OnPointerDown(eng::PointerEventData& data) override;
    void OnPointerUp(eng::PointerEventData& data) override;
    void Update() override;
};
