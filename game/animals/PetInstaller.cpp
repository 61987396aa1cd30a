/*
 * Passes the checker set on the component to the container, so the container holds that instance.
 */
#include "game/animals/PetInstaller.h"

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "game/animals/PetTimerChecker.h"

ENGINE_REGISTER_COMPONENT(PetInstaller, eng::MonoInstaller)

void PetInstaller::reflect(eng::Reflector& r) {
    r.field("_petTimerChecker", &PetInstaller::_petTimerChecker);
}

void PetInstaller::InstallBindings(eng::DiContainer& container) {
    // An unset reference is no hard failure: it logs and leaves the container unchanged.
    if (!_petTimerChecker) {
        eng::Log::warning(
            "PetInstaller: _petTimerChecker is not set; the pet window's countdown has no checker");
        return;
    }
    container.BindInstance(_petTimerChecker);
}
