#pragma once

#include "engine/core/Component.h"

namespace eng {

class DiContainer;

// Adds bindings to a container when its context runs.
class Installer {
public:
    virtual ~Installer() = default;
    virtual void InstallBindings(DiContainer& container) = 0;
};

// An installer placed on a scene object, so that it can bind that scene's objects (its fields).
class MonoInstaller : public Component, public Installer {
    ENGINE_COMPONENT(MonoInstaller)
};

}  // namespace eng
