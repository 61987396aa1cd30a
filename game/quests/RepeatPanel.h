#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"

namespace eng {
class DiContainer;
class Image;
class Sprite;
class Text;
}  // namespace eng

namespace Veldrin::Incendent {

class Incendent;
class IncendentChecker;

// Sells one more run of a claimed quest.
class RepeatPanel : public eng::Component {
    ENGINE_COMPONENT(RepeatPanel)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Text> RepeatCostText;
    eng::Ref<eng::Image> CurrencyImage;
    // 0 gold, 1 sapphire.
    std::vector<std::shared_ptr<eng::Sprite>> CurrencySprites;

    void Init(IncendentChecker* engine);
    void inject(eng::DiContainer& container);
    // Opens the popup for the quest with its price.
    void Show(std::shared_ptr<Incendent> quest);
    // The buy button: one more run of the quest, then hide.
    void RepeatQuest();
    // Closes the popup; the quest lists refresh on the next frame.
    void Hide();

    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    IncendentChecker* _incendentChecker = nullptr;
    std::shared_ptr<Incendent> _incendent;
    eng::CompositeDisposable _disposables;
};

}  // namespace Veldrin::Incendent
