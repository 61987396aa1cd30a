#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// The avatar's controller. Input and riding arrive with the controls; its pose is what saves read.
class UserControlPerson : public eng::Component {
    ENGINE_COMPONENT(UserControlPerson)
public:
    // The controller in the loaded scenes; null when none.
    static UserControlPerson* instance();

    // The avatar's world pose.
    eng::Vector3 position() const;
    eng::Quaternion rotation() const;
};
