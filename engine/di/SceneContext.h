#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/DiContainer.h"
#include "engine/di/Installer.h"

namespace eng {

// A scene's dependency-injection context. When told to run it makes the scene's container (falling
// back to the project's), runs its installers in order, then injects every component of its scene
// whose type takes injection, inactive ones included. A fault in one installer or injection is logged
// with the object's path and the rest go on.
class SceneContext : public Component {
    ENGINE_COMPONENT(SceneContext)

public:
    std::vector<Ref<MonoInstaller>> installers;
    // Runs as soon as the context wakes, rather than when told.
    bool autoRun = false;

    void Awake() override;

    // Runs once; a second call is a warning.
    void Run();
    bool hasRun() const { return container_.has_value(); }
    // Installers from code, run after the scene's.
    void addInstaller(std::shared_ptr<Installer> installer);
    // The scene's container; null before Run.
    DiContainer* container() { return container_ ? &*container_ : nullptr; }

    static void reflect(Reflector& r);

private:
    void injectScene();
    std::vector<std::shared_ptr<Installer>> codeInstallers_;
    std::optional<DiContainer> container_;
};

}  // namespace eng
