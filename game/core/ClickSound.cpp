/*
 * Plays the click sounds held in six slots. Reflection publishes the slots and the play methods by
 * name, and a play method passes its slot, together with its own name, to playSoundSlot.
 */
#include "game/core/ClickSound.h"

#include "game/core/MySound.h"
#include "game/core/SceneSingleton.h"

ENGINE_REGISTER_COMPONENT(ClickSound, eng::Component)

void ClickSound::reflect(eng::Reflector& r) {
    // Content refers to these strings, so renaming a field or method in C++ should leave its
    // string alone unless the content changes with it.
    r.field("click1", &ClickSound::click1)
        .field("click2", &ClickSound::click2)
        .field("click3", &ClickSound::click3)
        .field("click4", &ClickSound::click4)
        .field("click5", &ClickSound::click5)
        .field("clickAll", &ClickSound::clickAll)
        .method("PlayClick1", &ClickSound::PlayClick1)
        .method("PlayClick2", &ClickSound::PlayClick2)
        .method("PlayClick3", &ClickSound::PlayClick3)
        .method("PlayClick4", &ClickSound::PlayClick4)
        .method("PlayClick5", &ClickSound::PlayClick5)
        .method("PlayClickAll", &ClickSound::PlayClickAll);
}

ClickSound* ClickSound::instance() {
    return SceneSingleton<ClickSound>::find();
}

void ClickSound::PlayClick1() {
    playSoundSlot(click1, "ClickSound.PlayClick1");
}
void ClickSound::PlayClick2() {
    playSoundSlot(click2, "ClickSound.PlayClick2");
}
void ClickSound::PlayClick3() {
    playSoundSlot(click3, "ClickSound.PlayClick3");
}
void ClickSound::PlayClick4() {
    playSoundSlot(click4, "ClickSound.PlayClick4");
}
void ClickSound::PlayClick5() {
    playSoundSlot(click5, "ClickSound.PlayClick5");
}
void ClickSound::PlayClickAll() {
    // Only this slot asks for a random clip; the five above use playSoundSlot's default choice.
    playSoundSlot(clickAll, "ClickSound.PlayClickAll", ClipChoice::Random);
}
