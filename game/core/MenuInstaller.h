#pragma once

#include "engine/di/Installer.h"

// The menu scene's installer. The menu's panels need nothing from the container yet; the context
// still runs so that later panels of the menu can be injected like the game's.
class MenuInstaller : public eng::MonoInstaller {
    ENGINE_COMPONENT(MenuInstaller)
public:
    static void reflect(eng::Reflector& r);

    void InstallBindings(eng::DiContainer& container) override;
};
