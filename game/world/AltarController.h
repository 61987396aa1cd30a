#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/player/SkillsEnum.h"

namespace eng {
class ParticleSystem;
}  // namespace eng
class EventPlayerTeleport;

// A shrine that gives one of the player's skills (or opens a part of the map) once. While it can be
// used its colliders are on and its spiral plays.
class AltarController : public eng::Component {
    ENGINE_COMPONENT(AltarController)
public:
    static void reflect(eng::Reflector& r);

    SkillsEnum skill = SkillsEnum::Fireboll;
    eng::Ref<eng::ParticleSystem> spiral;

    // Usable exactly while the player lacks the skill; an OpenMap altar keeps its state.
    void Load();
    // The altar's use control. An altar that cannot be used gives nothing.
    void ActivateButton();
    void SetActive(bool value);

    bool isUsable() const { return usable_; }

    void Start() override;
    void OnDestroy() override;

private:
    // A load places the player afterwards: the skills of the slot just read count, not those of the
    // model the region started with.
    void OnPlayerTeleport(EventPlayerTeleport& e);

    bool usable_ = true;
    bool subscribed_ = false;
};
