/*
 * Registers both test components with the engine and reflects the four Listener methods under the
 * names that clip events use.
 */
#include "tests/engine/anim/AnimFixture.h"

namespace animtest {

ENGINE_REGISTER_COMPONENT(Listener, eng::Component)
ENGINE_REGISTER_COMPONENT(Mover, eng::Component)

void Listener::reflect(eng::Reflector& r) {
    r.method("Step", &Listener::Step)
        .method("Hit", &Listener::Hit)
        .method("Weigh", &Listener::Weigh)
        .method("Say", &Listener::Say);
}

}  // namespace animtest
