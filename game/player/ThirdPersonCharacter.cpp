#include "game/player/ThirdPersonCharacter.h"

#include "game/core/SceneSingleton.h"

ENGINE_REGISTER_COMPONENT(ThirdPersonCharacter, eng::Component)

ThirdPersonCharacter* ThirdPersonCharacter::instance() {
    return SceneSingleton<ThirdPersonCharacter>::find();
}

void ThirdPersonCharacter::reflect(eng::Reflector& r) {
    r.field("inWater", &ThirdPersonCharacter::inWater);
    r.field("onWater", &ThirdPersonCharacter::onWater);
    r.field("isGrounded", &ThirdPersonCharacter::isGrounded);
}

void ThirdPersonCharacter::Jump() {}
void ThirdPersonCharacter::DiveRoll() {}
void ThirdPersonCharacter::AttackButtonClick() {}
void ThirdPersonCharacter::ApplyFirstRotation(float) {}
void ThirdPersonCharacter::SetKinematic(bool) {}
void ThirdPersonCharacter::AddUnderwaterEffect() {}
void ThirdPersonCharacter::RemoveUnderwaterEffect() {}
void ThirdPersonCharacter::RemoveAllWaterEffect() {}
