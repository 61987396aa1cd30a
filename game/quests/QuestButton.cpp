/*
 * Hooks the Button on the same object in Awake and reads the object's name at the moment of the
 * press, so a rename changes what is reported; without a Button no listener is added.
 */
#include "game/quests/QuestButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"
#include "game/quests/ActionReports.h"

ENGINE_REGISTER_COMPONENT(QuestButton, eng::Component)

void QuestButton::reflect(eng::Reflector&) {}

void QuestButton::Awake() {
    if (auto* button = gameObject()->GetComponent<eng::Button>()) {
        button->onClick.AddListener(this, &QuestButton::Pressed);
    } else {
        eng::Log::warning("QuestButton: \"" + gameObject()->name() +
                          "\" has no Button; its presses are not counted");
    }
}

void QuestButton::Pressed() {
    Veldrin::Incendent::ActionReports::Button(gameObject()->name());
}
