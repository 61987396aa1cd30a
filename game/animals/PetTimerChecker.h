#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/fx/Disposable.h"
#include "platform/text/DateTime.h"

class EventTamePetDie;
class NPCTemplate;
class PetRessurectionTimer;

namespace eng {
class Scene;
}

namespace Veldrin::Save {
class PetResurrectionTimersCollection;
}

namespace Veldrin::Interface::Game::Pet {

// Keeps one resurrection timer per dead species for the current save slot, checks them every second of
// real time, holds dead species at 0 hit points and brings them back when their time is up.
class PetTimerChecker : public eng::Component {
    ENGINE_COMPONENT(PetTimerChecker)
public:
    static void reflect(eng::Reflector& r);

    // The last checker created; null when none lives.
    static inline PetTimerChecker* instance = nullptr;

    std::shared_ptr<Veldrin::Save::PetResurrectionTimersCollection> Timers;

    // Starts the species' countdown, unless it has one; the timer kept for it (null for no species).
    PetRessurectionTimer* AddTimer(const std::shared_ptr<NPCTemplate>& species);
    void DeleteTimer(const std::string& dinoName);
    // Time left of a dead tamed species' timer (made and written when missing); zero for any other.
    plat::TimeSpan LeftTime(const std::shared_ptr<NPCTemplate>& species);
    // Hands the timers to the registry, which writes them (inside an open save generation, with it).
    void Save();
    void CheckTimers();
    // Reads the registry's record: three lists, padded or trimmed.
    void LoarTimers();
    // A new game in `slot`: that slot's list emptied and written at once; the other slots' kept.
    static void ClearSlot(int slot);
    // "HH:MM:SS" with total hours; a negative span reads 00:00:00.
    static std::string TimerFormat(plat::TimeSpan span);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void OnTamePetDie(EventTamePetDie& e);
    void OnSceneUnloaded(eng::Scene& scene);
    // The interval and the unload hook go: the checker checks no more until a new one is made.
    void stopChecking();
    eng::CompositeDisposable interval_;
    // Compared, never followed: the scene this checker was made in.
    const eng::Scene* ownScene_ = nullptr;
    int unloadCallback_ = 0;
    eng::CompositeDisposable listeners_;
};

}  // namespace Veldrin::Interface::Game::Pet
