#pragma once

#include "engine/core/Component.h"

// A HUD button whose presses the quests count: each press of the Button on its object reports an
// AtomicButton named after the object ("BtnBuild", "BtnBag", ...).
class QuestButton : public eng::Component {
    ENGINE_COMPONENT(QuestButton)
public:
    static void reflect(eng::Reflector& r);

    void Awake() override;
    void Pressed();
};
