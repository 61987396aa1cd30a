#pragma once

#include "engine/core/Ref.h"
#include "engine/di/Installer.h"

namespace Veldrin::Interface::Game::Pet {
class PetTimerChecker;
}

// Binds the scene's pet timer checker for the pet window's countdown.
class PetInstaller : public eng::MonoInstaller {
    ENGINE_COMPONENT(PetInstaller)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<Veldrin::Interface::Game::Pet::PetTimerChecker> _petTimerChecker;

    void InstallBindings(eng::DiContainer& container) override;
};
