/*
 * Counts down to a dead pet's return in the pet window. Show starts a one-second real-time
 * interval, and each tick rereads the pet collection and the timer checker, so the panel keeps no
 * remaining time of its own. When the pet is found alive, the countdown closes itself and
 * refreshes the species list. The interval is also stopped on hiding, on unloading of the panel's
 * scene, on quitting and on destruction.
 */
#include "game/animals/PanelPetResTimerPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/di/DiContainer.h"
#include "engine/fx/Observables.h"
#include "engine/ui/Text.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PanelPet.h"
#include "game/animals/PetTimerChecker.h"
#include "game/core/MyNetworkTime.h"
#include "game/player/MyPlayer.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::Game::Pet::PanelPetResTimerPanel, eng::Component,
                                "PanelPetResTimerPanel")

namespace Veldrin::Interface::Game::Pet {

namespace {
// Registers the type with the injector during static initialisation; the variable's value is not
// used.
[[maybe_unused]] const bool injectable = eng::Injection::Register<PanelPetResTimerPanel>();
}  // namespace

void PanelPetResTimerPanel::reflect(eng::Reflector& r) {
    r.field("TimerText", &PanelPetResTimerPanel::TimerText)
        .field("panelPet", &PanelPetResTimerPanel::panelPet)
        .method("Hide", &PanelPetResTimerPanel::Hide)
        .method("DeleteTimer", &PanelPetResTimerPanel::DeleteTimer);
}

void PanelPetResTimerPanel::Init(PetTimerChecker& checker) {
    timerChecker = eng::Ref<PetTimerChecker>(&checker);
}

void PanelPetResTimerPanel::inject(eng::DiContainer& container) {
    container.Call(*this, &PanelPetResTimerPanel::Init);
}

// The fallback is stored in timerChecker, so the warning is not repeated on each tick while that
// reference holds. The result can still be null.
PetTimerChecker* PanelPetResTimerPanel::checker() {
    if (!timerChecker && PetTimerChecker::instance) {
        eng::Log::warning("PanelPetResTimerPanel: no checker was injected; using the live one");
        timerChecker = eng::Ref<PetTimerChecker>(PetTimerChecker::instance);
    }
    return timerChecker.get();
}

void PanelPetResTimerPanel::Show(const std::shared_ptr<NPCTemplate>& species) {
    // Without network time the call returns before changing the shown species, the interval or the
    // visibility.
    if (!MyNetworkTime::Instance().isNetworkTime) {
        return;
    }
    currenTemplate = species;
    if (!species || !MyPlayer::instance().petCollection.isDie(species->name)) {
        Hide();
        return;
    }
    // Drops the interval of an earlier Show; without this, choosing several dead species in a row
    // would leave several intervals running.
    updates_.Clear();
    // Writes the time at once, since the first tick comes a second later.
    UpdateText();
    eng::Observables::Interval(1, eng::TimeKind::Real)
        .Subscribe([this](std::int64_t) { UpdateText(); })
        .AddTo(this)
        .AddTo(updates_);
    gameObject()->SetActive(true);
}

void PanelPetResTimerPanel::Hide() {
    updates_.Clear();
    gameObject()->SetActive(false);
}

// Deletes just the timer record. The panel closes later, when a tick finds the pet alive.
void PanelPetResTimerPanel::DeleteTimer() {
    if (currenTemplate && checker()) {
        checker()->DeleteTimer(currenTemplate->name);
    }
}

void PanelPetResTimerPanel::Start() {
    ownScene_ = gameObject()->scene();
    // Clearing first keeps a repeated Start from leaving two scene listeners.
    sceneHook_.Clear();
    const int id = eng::Engine::instance().scenes().sceneUnloaded.add(
        [self = eng::Ref<PanelPetResTimerPanel>(this)](eng::Scene& scene) {
            // The weak-style check on self covers a panel already gone, and the address comparison
            // ignores the unloading of other scenes.
            if (self && &scene == self->ownScene_) {
                self->updates_.Clear();
            }
        });
    sceneHook_.Add(eng::Disposable::Create([id] {
        // Disposal may come during shutdown, when there may be no engine left to unsubscribe from.
        if (eng::Engine::exists()) {
            eng::Engine::instance().scenes().sceneUnloaded.remove(id);
        }
    }));
    sceneHook_.AddTo(this);
}

void PanelPetResTimerPanel::OnDestroy() {
    updates_.Dispose();
    sceneHook_.Dispose();
}

void PanelPetResTimerPanel::OnApplicationQuit() {
    updates_.Clear();
}

void PanelPetResTimerPanel::UpdateText() {
    if (!currenTemplate) {
        return;
    }
    // Back by its timer or paid for: the countdown ends here, once, and the list shows the pet alive.
    if (!MyPlayer::instance().petCollection.isDie(currenTemplate->name)) {
        // The species is dropped before the list refresh, so a further call of UpdateText returns
        // at the top and does not refresh again.
        currenTemplate.reset();
        Hide();
        if (panelPet) {
            panelPet->UpdateAll();
        }
        return;
    }
    // A missing checker leaves the interval running, so the countdown appears once a checker
    // exists.
    PetTimerChecker* timers = checker();
    if (!timers) {
        eng::Log::warning("PanelPetResTimerPanel: no pet timer checker; the countdown is not shown");
        return;
    }
    // At 0 it waits for the check of the next second, which brings the pet back.
    if (TimerText) {
        TimerText->setText(PetTimerChecker::TimerFormat(timers->LeftTime(currenTemplate)));
    }
}

}  // namespace Veldrin::Interface::Game::Pet
