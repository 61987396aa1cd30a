/*
 * Counts played seconds and sky days into the player's statistics. A repeating one-second call
 * drives the play clock and a listener on the sky drives the day count, while FixedUpdate holds
 * the sky's time still whenever a menu is open.
 */
#include "game/world/UpdateGameTime.h"

#include "engine/render/SkyDome.h"
#include "game/core/WorldEvents.h"
#include "game/player/MyPlayer.h"
#include "game/player/PlayerStatistic.h"
#include "game/services/MyAnalytics.h"

ENGINE_REGISTER_COMPONENT(UpdateGameTime, eng::Component)

void UpdateGameTime::reflect(eng::Reflector& r) {
    r.field("sky", &UpdateGameTime::sky)
        .method("UpdateTimeRepeating", &UpdateGameTime::UpdateTimeRepeating)
        .method("Everyday", &UpdateGameTime::Everyday);
}

void UpdateGameTime::Start() {
    // Scaled game time: the count stops while the game is paused.
    InvokeRepeating("UpdateTimeRepeating", 1, 1);
    // Called again after OnEnable because a sky may not have been found at that point; listen does
    // nothing when already attached.
    listen();
}

void UpdateGameTime::OnEnable() {
    listen();
}

void UpdateGameTime::listen() {
    if (!sky) {
        sky = eng::SkyDome::main();
    }
    if (!sky || listening_.get() == sky.get()) {
        return;
    }
    // Detaches from a former sky first, so one rollover can't be counted through two skies.
    OnDisable();
    listening_ = sky;
    listenerId_ = sky->addDayListener([this] { Everyday(); });
}

void UpdateGameTime::OnDisable() {
    if (eng::SkyDome* old = listening_.get()) {
        old->removeDayListener(listenerId_);
    }
    listening_ = eng::Ref<eng::SkyDome>();
}

void UpdateGameTime::FixedUpdate() {
    if (eng::SkyDome* dome = sky.get()) {
        dome->progressTime = !MyPlayer::instance().inMenu();
    }
}

void UpdateGameTime::UpdateTimeRepeating() {
    if (PlayerStatistic* statistic = MyPlayer::instance().statistic.get()) {
        statistic->AddTime(TIME);
    }
}

void UpdateGameTime::Everyday() {
    PlayerStatistic* statistic = MyPlayer::instance().statistic.get();
    if (!statistic) {
        return;
    }
    statistic->AddDay();
    // AddDay has already run, so this passes on counts 1, 5, 10, 15.
    if (statistic->daysCount == 1 || statistic->daysCount % 5 == 0) {
        MyAnalytics::FirstLaunchComplete();
        WorldEvents::ShowShare();
    }
}
