#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Disposable.h"
#include "engine/fx/ReactiveProperty.h"
#include "game/core/Currency.h"
#include "game/quests/CheckConditionVisualState.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

namespace Veldrin::Incendent {

class Action;
class QuestConditionsScroll;

// One cell of the action list: the action's icon, its text, its count, and a check mark or a skip
// button with its price.
class ConditionBox : public eng::Component {
    ENGINE_COMPONENT(ConditionBox)
public:
    static void reflect(eng::Reflector& r);

    static constexpr const char* WHAT_PLACER = "&what&";
    static constexpr const char* FROM_PLACER = "&from&";
    static constexpr const char* WITH_PLACER = "&wherewith&";

    eng::Ref<QuestConditionsScroll> Scroll;
    eng::Ref<eng::Image> ConditionImage;
    eng::Ref<eng::Text> ConditionCountText;
    eng::Ref<eng::Text> ConditionText;
    eng::Ref<eng::Text> CheckCostText;
    eng::Ref<eng::Image> CurrencyImage;
    eng::Ref<eng::Button> SkipButton;
    eng::Ref<eng::Image> CheckImage;
    std::shared_ptr<::Veldrin::Incendent::Action> Action;
    int Index = 0;
    eng::ReactiveProperty<std::string> ImagePath;
    eng::ReactiveProperty<CheckConditionVisualState> CheckState{CheckConditionVisualState::None};
    eng::ReactiveProperty<std::string> MainText;
    eng::ReactiveProperty<std::string> ConditionCount;
    eng::ReactiveProperty<int> Cost{0};
    eng::ReactiveProperty<::Currency> Currency{::Currency::GOLD};

    // Whether the text holds any of the three placers.
    static bool HasPlacers(const std::string& text);
    // Every placer of the text replaced by the what-, from- and with-entity texts.
    static std::string ReplacePlacers(std::string text, const std::string& whats, const std::string& froms,
                                      const std::string& withs);

    // "icon/" + path.
    void SetSprite(const std::string& path);
    // Fills the action's entity names into the text of the key and shows it.
    void CheckPlacers(const std::string& key);
    // Shows the mark, the skip button or neither, with the icon of the bound currency.
    void ShowState(CheckConditionVisualState state);
    // The skip button's touch: the panel pays for the action bound now.
    void OnSkip();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    eng::CompositeDisposable _subscriptions;
};

}  // namespace Veldrin::Incendent
