#include "game/animals/PetInstaller.h"

ENGINE_REGISTER_COMPONENT(PetInstaller, eng::MonoInstaller)

void PetInstaller::reflect(eng::Reflector&) {}

void PetInstaller::InstallBindings(eng::DiContainer&) {}
