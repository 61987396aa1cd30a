#pragma once

#include "engine/core/Component.h"

namespace eng {
class GameObject;
}  // namespace eng

// Level design: sinks objects onto the ground straight below them.
class SetOnGround : public eng::Component {
    ENGINE_COMPONENT(SetOnGround)
public:
    static void reflect(eng::Reflector& r);

    // How far below the ground point an object is sunk.
    float coeff = 0.5f;

    // Every direct child, in order.
    void Set();
    // The object itself.
    void SetThis();

private:
    void Sink(eng::GameObject& object);
};
