#include "game/player/ThirdPersonCharacter.h"

#include "engine/core/Transform.h"
#include "game/core/SceneSingleton.h"
#include "game/player/MyPlayer.h"
#include "game/player/ShootControllerCharacter.h"

ENGINE_REGISTER_COMPONENT(ThirdPersonCharacter, eng::Component)

ThirdPersonCharacter* ThirdPersonCharacter::instance() {
    return SceneSingleton<ThirdPersonCharacter>::find();
}

void ThirdPersonCharacter::reflect(eng::Reflector& r) {
    r.field("inWater", &ThirdPersonCharacter::inWater);
    r.field("onWater", &ThirdPersonCharacter::onWater);
    r.field("isGrounded", &ThirdPersonCharacter::isGrounded);
    r.field("shootControllerCharacter", &ThirdPersonCharacter::shootControllerCharacter);
}

ItemStack ThirdPersonCharacter::GetItemTemplate() const {
    return MyPlayer::instance().items.GetItemInMainArm();
}

void ThirdPersonCharacter::Jump() {}
void ThirdPersonCharacter::DiveRoll() {}
void ThirdPersonCharacter::AttackButtonClick() {}
void ThirdPersonCharacter::ApplyFirstRotation(float rot) {
    const eng::Vector3 angles = transform()->eulerAngles();
    transform()->setEulerAngles({angles.x, rot, angles.z});
}
void ThirdPersonCharacter::SetKinematic(bool) {}
void ThirdPersonCharacter::AddUnderwaterEffect() {}
void ThirdPersonCharacter::RemoveUnderwaterEffect() {}
void ThirdPersonCharacter::RemoveAllWaterEffect() {}
