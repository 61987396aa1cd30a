/*
 * Reads the object's Euler angles once at Start, then advances only y each frame and writes all
 * three back, so a rotation set elsewhere meanwhile is overwritten.
 */
#include "game/world/Rotate.h"

#include "engine/core/MathFields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

ENGINE_REGISTER_COMPONENT(Rotate, eng::Component)

void Rotate::reflect(eng::Reflector& r) {
    r.field("angle", &Rotate::angle).field("time", &Rotate::time);
}

void Rotate::Start() {
    angle = transform()->eulerAngles();
}

void Rotate::Update() {
    const float seconds = time == eng::TimeKind::Real ? eng::Time::unscaledDeltaTime() : eng::Time::deltaTime();
    angle.y += kDegreesPerSecond * seconds;
    transform()->setEulerAngles(angle);
}
