#include "game/quests/TimerAlarm.h"

#include "engine/ui/Graphic.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Incendent::TimerAlarm, eng::Component, "TimerAlarm")

namespace Veldrin::Incendent {

void TimerAlarm::reflect(eng::Reflector& r) {
    r.field("AlarmImage", &TimerAlarm::AlarmImage)
        .field("GraySprite", &TimerAlarm::GraySprite)
        .field("RedSprite", &TimerAlarm::RedSprite)
        .field("GlowSprites", &TimerAlarm::GlowSprites)
        .field("_delay", &TimerAlarm::_delay);
}

// To be built with the quest popups.
void TimerAlarm::AlarmProcess(AlarmState) {}
void TimerAlarm::Awake() {}
void TimerAlarm::OnDisable() {}
void TimerAlarm::OnDestroy() {}

}  // namespace Veldrin::Incendent
