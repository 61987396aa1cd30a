/*
 * Turns a finger drag into yaw. The press picks one finger and its start point, updates add that
 * finger's sideways travel to a running angle, and the release forgets the finger but keeps the
 * angle, so the next drag goes on from there.
 */
#include "game/animals/PetPanelUITouch.h"

#include "engine/core/MathFields.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"

ENGINE_REGISTER_COMPONENT(PetPanelUITouch, eng::Component)

void PetPanelUITouch::reflect(eng::Reflector& r) {
    r.field("rotationSensitivity", &PetPanelUITouch::rotationSensitivity)
        .field("CurrentPet", &PetPanelUITouch::CurrentPet);
}

void PetPanelUITouch::OnPointerDown(eng::PointerEventData&) {
    // The finger that started the drag keeps it; a second one does not take over.
    if (onPointerDown) {
        return;
    }
    touchId = -1;
    onPointerDown = true;
    // Takes the first touch in its Began phase, so a finger already resting on the screen is not
    // picked.
    for (int i = 0; i < eng::Input::touchCount(); ++i) {
        const eng::Touch touch = eng::Input::GetTouch(i);
        if (touch.phase == eng::TouchPhase::Began) {
            touchId = touch.fingerId;
            lastPosition = touch.position;
            break;
        }
    }
}

void PetPanelUITouch::OnPointerUp(eng::PointerEventData&) {
    onPointerDown = false;
    touchId = -1;
    lastPosition = eng::Vector2{0, 0};
}

void PetPanelUITouch::Update() {
    const int count = eng::Input::touchCount();
    if (!onPointerDown || !CurrentPet || count == 0) {
        return;
    }
    if (eng::Input::GetTouch(count - 1).position == lastPosition) {
        return;
    }
    eng::Vector2 delta{0, 0};
    for (int i = 0; i < count; ++i) {
        const eng::Touch touch = eng::Input::GetTouch(i);
        if (touch.fingerId == touchId &&
            (touch.phase == eng::TouchPhase::Moved || touch.phase == eng::TouchPhase::Stationary)) {
            delta = (touch.position - lastPosition) * rotationSensitivity;
            // Moving the reference point makes each delta cover one step: at sensitivity 1, x
            // going 100, 110, 125 adds 10, then 15.
            lastPosition = touch.position;
            break;
        }
    }
    // Vertical travel is dropped; the model turns about one axis only.
    rotationAngle.x += delta.x * rotationSensitivity;
    // Absolute: the first drag replaces whatever yaw the window gave the model.
    CurrentPet->setRotation(eng::Quaternion::angleAxis(rotationAngle.x, eng::Vector3::down()));
}
