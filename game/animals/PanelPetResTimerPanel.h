#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"

namespace eng {
class DiContainer;
class Scene;
class Text;
}  // namespace eng

class NPCTemplate;

namespace Veldrin::Interface::Game::Pet {

class PanelPet;
class PetTimerChecker;

// The resurrection countdown of a dead species in the pet window.
class PanelPetResTimerPanel : public eng::Component {
    ENGINE_COMPONENT(PanelPetResTimerPanel)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Text> TimerText;
    eng::Ref<PetTimerChecker> timerChecker;
    std::shared_ptr<NPCTemplate> currenTemplate;
    eng::Ref<PanelPet> panelPet;

    void Init(PetTimerChecker& checker);
    void inject(eng::DiContainer& container);

    void Show(const std::shared_ptr<NPCTemplate>& species);
    void Hide();
    // Removes the shown species' timer.
    void DeleteTimer();

    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    void UpdateText();
    // The injected checker; the live one, with a warning, when the scene's context did not inject it.
    PetTimerChecker* checker();
    eng::CompositeDisposable updates_;
    // Compared, never followed.
    const eng::Scene* ownScene_ = nullptr;
    eng::CompositeDisposable sceneHook_;
};

}  // namespace Veldrin::Interface::Game::Pet
