/*
 * Switches an altar on or off by whether the player already has its skill, and hands the skill out
 * on use. Start and each player teleport run Load, which passes the answer to SetActive; that sets
 * the usable flag, the colliders, the spiral and the component together. ActivateButton grants the
 * skill first and then switches the altar off, so a later Load agrees with the result.
 */
#include "game/world/AltarController.h"

#include "engine/core/GameObject.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "game/core/Events.h"
#include "game/core/Localization.h"
#include "game/core/WorldEvents.h"
#include "game/player/MyPlayer.h"

ENGINE_REGISTER_COMPONENT(AltarController, eng::Component)

void AltarController::reflect(eng::Reflector& r) {
    r.field("skill", &AltarController::skill).field("spiral", &AltarController::spiral);
    r.method("ActivateButton", &AltarController::ActivateButton).method("Load", &AltarController::Load);
}

void AltarController::Start() {
    Events::instance().AddListener(this, &AltarController::OnPlayerTeleport);
    subscribed_ = true;
    Load();
}

void AltarController::OnDestroy() {
    // Destruction can come before Start has run, when there is no listener to remove.
    if (subscribed_) {
        Events::instance().RemoveListener(this, &AltarController::OnPlayerTeleport);
    }
}

void AltarController::OnPlayerTeleport(EventPlayerTeleport&) {
    Load();
}

void AltarController::Load() {
    if (skill == SkillsEnum::OpenMap) {
        return;
    }
    SetActive(!MyPlayer::instance().skills.GetSkillActive(skill));
}

void AltarController::SetActive(bool value) {
    usable_ = value;
    for (eng::Collider* collider : gameObject()->GetComponentsInChildren<eng::Collider>(true)) {
        collider->setEnabled(value);
    }
    if (eng::ParticleSystem* effect = spiral.get()) {
        if (value) {
            effect->Play();
        } else {
            effect->Stop();
        }
    }
    setEnabled(value);
}

void AltarController::ActivateButton() {
    // The flag is tested here as well, since reflection exposes this method to callers that do not
    // go through the colliders.
    if (!usable_) {
        return;
    }
    if (skill == SkillsEnum::OpenMap) {
        WorldEvents::SystemMsg(Localization::GetText("#MapPartOpen"));
    } else {
        MyPlayer::instance().skills.SetSkillActive(skill, true);
        WorldEvents::SystemMsg(Localization::GetText("#NewSkillUnlock"));
    }
    WorldEvents::NewSkill(skill);
    if (eng::ParticleSystem* effect = spiral.get()) {
        effect->Stop();
    }
    SetActive(false);
}
