#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/DiContainer.h"
#include "engine/di/Installer.h"

namespace eng {

// A scene's dependency-injection context. When told to run it makes the scene's container, runs its
// installers in order, then injects every component of its scene whose type takes injection, inactive
// ones included. A fault in one installer or injection is logged with the object's path and the rest
// go on.
//
// Scenes share bindings through contract names: a context whose `parentContractNames` name a loaded
// context that has run (one with that name among its `contractNames`) falls back to that context's
// container, which falls back to the project's; without such a context it falls back to the project's
// at once. So the parent scene must load, and its context run, first. When the parent goes, its
// children fall back to the project's container.
class SceneContext : public Component {
    ENGINE_COMPONENT(SceneContext)

public:
    std::vector<Ref<MonoInstaller>> installers;
    // The names other scenes' contexts know this one by.
    std::vector<std::string> contractNames;
    // The contexts this one takes what it lacks from, by their contract names; the first loaded one wins.
    std::vector<std::string> parentContractNames;
    // Runs as soon as the context wakes, rather than when told.
    bool autoRun = false;

    void Awake() override;
    void OnDestroy() override;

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
    DiContainer& parentContainer() const;
    std::vector<std::shared_ptr<Installer>> codeInstallers_;
    std::optional<DiContainer> container_;
};

}  // namespace eng
