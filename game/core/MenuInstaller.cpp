/*
 * Registers the installer, whose binding step leaves the container unchanged.
 */
#include "game/core/MenuInstaller.h"

ENGINE_REGISTER_COMPONENT(MenuInstaller, eng::MonoInstaller)

void MenuInstaller::reflect(eng::Reflector&) {}

void MenuInstaller::InstallBindings(eng::DiContainer&) {}
