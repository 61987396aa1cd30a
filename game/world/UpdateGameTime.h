#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class SkyDome;
}

// The region's two clocks: the play clock (whole seconds of unpaused play, against which every timed
// despawn and respawn is measured) and the day clock of the sky, which stands still while a menu is
// open and whose every new day is counted in the player's statistics.
class UpdateGameTime : public eng::Component {
    ENGINE_COMPONENT(UpdateGameTime)
public:
    static void reflect(eng::Reflector& r);

    // Seconds added to the play clock per tick.
    static constexpr std::int64_t TIME = 1;

    // The sky whose days are counted; the first sky of the loaded scenes when content sets none.
    eng::Ref<eng::SkyDome> sky;

    // One tick of the play clock.
    void UpdateTimeRepeating();
    // The day rollover: counts the day; on the first and every fifth day asks for the share prompt
    // (and reports the first completed play once per installation).
    void Everyday();

    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    void listen();
    eng::Ref<eng::SkyDome> listening_;
    int listenerId_ = 0;
};
