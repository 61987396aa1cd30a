/*
 * Shows and hides a button by switching its whole object, and turns it to the main camera on a
 * repeating timer that runs from enable to disable.
 */
#include "game/animals/AnimalsBtnTame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

ENGINE_REGISTER_COMPONENT(AnimalsBtnTame, eng::Component)

void AnimalsBtnTame::reflect(eng::Reflector& r) {
    r.method("Show", &AnimalsBtnTame::Show)
        .method("Hide", &AnimalsBtnTame::Hide)
        .method("FaceCamera", &AnimalsBtnTame::FaceCamera);
}

void AnimalsBtnTame::Show() {
    gameObject()->SetActive(true);
}

void AnimalsBtnTame::Hide() {
    gameObject()->SetActive(false);
}

void AnimalsBtnTame::OnEnable() {
    // The method is given by name, so this string and the one in OnDisable must follow any
    // renaming. The first turn comes one period after enabling.
    InvokeRepeating("FaceCamera", kTurnPeriod, kTurnPeriod);
}

void AnimalsBtnTame::OnDisable() {
    CancelInvoke("FaceCamera");
}

void AnimalsBtnTame::FaceCamera() {
    if (const eng::Camera* camera = eng::Camera::main()) {
        transform()->LookAt(camera->transform()->position());
    }
}
