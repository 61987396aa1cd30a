#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MySound;

// The button clicks: one is expected in the loaded scenes. Buttons in content call its operations;
// code reaches it through `instance`. An unset click plays nothing and says so in one log line.
class ClickSound : public eng::Component {
    ENGINE_COMPONENT(ClickSound)
public:
    static void reflect(eng::Reflector& r);

    // The component found in the loaded scenes, kept until it is destroyed; null when there is none.
    static ClickSound* instance();

    eng::Ref<MySound> click1;
    eng::Ref<MySound> click2;
    eng::Ref<MySound> click3;
    eng::Ref<MySound> click4;
    eng::Ref<MySound> click5;
    eng::Ref<MySound> clickAll;

    void PlayClick1();
    void PlayClick2();
    void PlayClick3();
    void PlayClick4();
    void PlayClick5();
    void PlayClickAll();
};
