/*
 * Moves rain strength and fog gradually towards their targets, keeps the rain above the player,
 * and drives the drops and the sound from the result. FixedUpdate does the work each physics step;
 * a coroutine started with the rain checks for shelter once a second and sets roof, which the next
 * steps read.
 */
#include "game/world/RainController.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "game/core/AverageFPS.h"
#include "game/core/MyGameManager.h"
#include "game/core/MySound.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/player/UserControlPerson.h"

ENGINE_REGISTER_COMPONENT(RainController, eng::Component)

void RainController::reflect(eng::Reflector& r) {
    r.field("Intensity", &RainController::Intensity)
        .field("intensity", &RainController::intensity)
        .field("FogRange", &RainController::FogRange)
        .field("AFPS", &RainController::AFPS)
        .field("sndRain", &RainController::sndRain)
        .field("roof", &RainController::roof)
        .field("rain", &RainController::rain)
        .field("ChechRoofDist", &RainController::ChechRoofDist);
}

void RainController::Start() {
    // Overrides whatever value the field was loaded with.
    FogRange = 1;
    if (!AFPS) {
        AFPS = AverageFPS::find();
    }
    // Content faults are told once here, not every step.
    const std::string where = gameObject()->path();
    if (!particles()) {
        eng::Log::warning("RainController \"" + where +
                          "\": its first child has no particle system; the rain falls unseen");
    }
    if (!sndRain) {
        eng::Log::warning("RainController \"" + where + "\": no rain sound; the rain falls unheard");
    }
}

eng::ParticleSystem* RainController::particles() const {
    eng::Transform* self = transform();
    if (self->childCount() == 0) {
        return nullptr;
    }
    return self->GetChild(0)->gameObject()->GetComponent<eng::ParticleSystem>();
}

void RainController::FixedUpdate() {
    // The share of the remaining distance covered per step. With a step of 0.02 s it is 0.004, so
    // from 0 towards 100 the intensity goes to 0.4, then to about 0.8.
    const float k = eng::Time::fixedDeltaTime() / 5;
    // Shelter cuts the rain at once, while stepping out lets it build up again from 0.
    intensity = roof ? 0.0f : intensity + (Intensity - intensity) * k;

    // Under water the underwater look owns the fog: the weather leaves it alone and eases in again on
    // surfacing; pushed every step, it would undo the diver's fog at once.
    const ThirdPersonCharacter* character = ThirdPersonCharacter::instance();
    const bool underwaterLook = character && character->inWater;
    if (MyGameManager::fog() && !underwaterLook) {
        if (AverageFPS* fps = AFPS.get()) {
            fps->RangeFog += (FogRange - fps->RangeFog) * k;
            fps->UpdateFog();
        }
    }

    if (const UserControlPerson* player = UserControlPerson::instance()) {
        const eng::Transform* body = player->transform();
        // Ten units up and five behind the player; only the heading is copied below, so the rain
        // never tilts with the body.
        transform()->setPosition(body->position() + eng::Vector3{0, 10, 0} - body->forward() * 5);
        transform()->setEulerAngles({0, body->eulerAngles().y, 0});
    }

    eng::ParticleSystem* drops = particles();
    if (intensity > kAudible) {
        if (MySound* sound = sndRain.get()) {
            sound->localVolume = intensity / IntensityMax;
            if (eng::AudioSource* source = sound->audio()) {
                source->setVolume(MySound::volume() * sound->localVolume);
            }
        }
        if (drops) {
            drops->rateOverTime = intensity;
        }
        if (!rain && !roof) {
            if (MySound* sound = sndRain.get()) {
                sound->play();
            }
            rain = true;
            roofCheck_ = StartCoroutine(checkRoofLoop());
        }
    } else {
        // Under a roof rain stays true, the sound is not stopped and the check loop keeps running.
        // That loop is what clears roof: stopped while roof is set, it would leave the intensity
        // at 0 for good.
        if (rain && !roof) {
            if (MySound* sound = sndRain.get()) {
                sound->localVolume = 0;
                sound->stop();
            }
            rain = false;
            StopCoroutine(roofCheck_);
        }
        if (drops) {
            drops->rateOverTime = 0;
        }
    }
}

bool RainController::CheckRoof() const {
    const UserControlPerson* player = UserControlPerson::instance();
    if (!player) {
        return false;
    }
    const eng::Vector3 head = player->transform()->position() + eng::Vector3{0, kAboveHead, 0};
    // The ray starts kAboveHead up and is shortened by the same amount, so it ends 2 *
    // ChechRoofDist above the player's position: with a distance of 5, at height 10. Trigger
    // volumes do not count as a roof.
    if (eng::Physics::Raycast(head, eng::Vector3::up(), 2 * ChechRoofDist - kAboveHead,
                              eng::kDefaultRaycastLayers, eng::QueryTriggerInteraction::Ignore)) {
        return true;
    }
    const ThirdPersonCharacter* character = ThirdPersonCharacter::instance();
    // Being in water counts as shelter, so the rain stops for a diver too.
    return character && character->inWater;
}

eng::Routine RainController::checkRoofLoop() {
    for (;;) {
        roof = CheckRoof();
        // The roof state can therefore lag behind the player by about a second; the loop has no
        // end of its own and runs until StopCoroutine.
        co_await eng::WaitForSeconds{1};
    }
}
