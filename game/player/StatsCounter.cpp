/*
 * Applies the timed drains of food, oxygen and health to MyPlayer through one repeating call. The
 * rates are negative amounts handed to the Add methods.
 */
#include "game/player/StatsCounter.h"

#include "game/player/MyPlayer.h"
#include "game/player/PanelUnderwater.h"
#include "game/player/ThirdPersonCharacter.h"

ENGINE_REGISTER_COMPONENT(StatsCounter, eng::Component)

void StatsCounter::reflect(eng::Reflector& r) {
    r.field("FoodPerSec", &StatsCounter::FoodPerSec);
    r.field("HungryPerSec", &StatsCounter::HungryPerSec);
    r.field("OxygenPerSec", &StatsCounter::OxygenPerSec);
    r.field("OxygenHungryPerSec", &StatsCounter::OxygenHungryPerSec);
    r.method("Tick", &StatsCounter::Tick);
}

void StatsCounter::Start() {
    // The call is made by name, so this string must follow any renaming of Tick. The first drain
    // comes after WAIT_TIME, not at once.
    InvokeRepeating("Tick", WAIT_TIME, WAIT_TIME);
}

void StatsCounter::Tick() {
    MyPlayer& player = MyPlayer::instance();
    if (player.inMenu()) {
        return;
    }
    if (player.stats.GetStatValue(StatEnum::FOOD) <= 0) {
        player.AddHP("hungry", HungryPerSec);
    } else {
        player.AddFood(FoodPerSec);
    }
    const ThirdPersonCharacter* character = ThirdPersonCharacter::instance();
    // Checked apart from food, so both penalties can fall in one tick: with the default rates, no
    // food and no oxygen under water cost 1 + 5 = 6 HP.
    if (character && character->inWater) {
        if (player.stats.GetStatValue(StatEnum::OXYGEN) <= 0) {
            if (PanelUnderwater* view = PanelUnderwater::instance()) {
                view->DoPulseBack();
            }
            player.AddHP("oxygen", OxygenHungryPerSec);
        } else {
            player.AddOxygen(OxygenPerSec);
        }
    }
}
