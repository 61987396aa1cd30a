#include "game/world/Rotate.h"

#include "engine/core/MathFields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

ENGINE_REGISTER_COMPONENT(Rotate, eng::Component)

void Rotate::reflect(eng::Reflector& r) {
    r.field("angle", &Rotate::angle);
}

void Rotate::Start() {
    angle = transform()->eulerAngles();
}

void Rotate::Update() {
    angle.y += kDegreesPerSecond * eng::Time::deltaTime();
    transform()->setEulerAngles(angle);
}
