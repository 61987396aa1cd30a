/*
 * Turns the values set on a list cell into what its images and texts show. Awake subscribes to the
 * reactive properties, so the code that fills a cell only sets values and the handlers draw them.
 * Two values trigger no drawing themselves: Action is read when MainText arrives and Currency when
 * CheckState does, so both must be set first. A touch runs the other way, from OnSkip through the
 * scroll to its panel.
 */
#include "game/quests/ConditionBox.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/Localization.h"
#include "game/core/MyLoad.h"
#include "game/quests/Action.h"
#include "game/quests/IncendentChecker.h"
#include "game/quests/QuestConditionsScroll.h"
#include "game/quests/QuestInfoPanel.h"
#include "game/quests/QuestUi.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Incendent::ConditionBox, eng::Component, "ConditionBox")

namespace Veldrin::Incendent {

namespace {

using QuestUi::around;
using QuestUi::setShown;

// The search resumes behind the inserted text, so a replacement that holds the placer is not
// expanded again and the loop ends. For "Use &what&!" and "key", the match at 4 gives "Use key!"
// and the search goes on from 7. The placer must not be empty, or the loop would never finish.
void replaceAll(std::string& text, std::string_view placer, const std::string& by) {
    for (std::size_t at = text.find(placer); at != std::string::npos;
         at = text.find(placer, at + by.size())) {
        text.replace(at, placer.size(), by);
    }
}

}  // namespace

void ConditionBox::reflect(eng::Reflector& r) {
    r.field("Scroll", &ConditionBox::Scroll)
        .field("ConditionImage", &ConditionBox::ConditionImage)
        .field("ConditionCountText", &ConditionBox::ConditionCountText)
        .field("ConditionText", &ConditionBox::ConditionText)
        .field("CheckCostText", &ConditionBox::CheckCostText)
        .field("CurrencyImage", &ConditionBox::CurrencyImage)
        .field("SkipButton", &ConditionBox::SkipButton)
        .field("CheckImage", &ConditionBox::CheckImage)
        .field("Index", &ConditionBox::Index)
        .method("OnSkip", &ConditionBox::OnSkip);
}

bool ConditionBox::HasPlacers(const std::string& text) {
    return text.find(WHAT_PLACER) != std::string::npos || text.find(FROM_PLACER) != std::string::npos ||
           text.find(WITH_PLACER) != std::string::npos;
}

std::string ConditionBox::ReplacePlacers(std::string text, const std::string& whats, const std::string& froms,
                                         const std::string& withs) {
    // The passes run in turn over the same text, so a placer brought in by an earlier replacement
    // is still filled by a later pass: "&from&" inside whats becomes froms.
    replaceAll(text, WHAT_PLACER, whats);
    replaceAll(text, FROM_PLACER, froms);
    replaceAll(text, WITH_PLACER, withs);
    return text;
}

void ConditionBox::Awake() {
    // The handlers capture this, so their subscriptions are held in _subscriptions and end in
    // OnDestroy.
    ImagePath.Subscribe([this](const std::string& path) { SetSprite(path); }).AddTo(_subscriptions);
    MainText
        .Subscribe([this](const std::string& key) {
            // An empty key leaves the text shown before in place.
            if (!key.empty()) {
                CheckPlacers(key);
            }
        })
        .AddTo(_subscriptions);
    ConditionCount
        .Subscribe([this](const std::string& count) {
            if (ConditionCountText) {
                ConditionCountText->setText(count);
            }
        })
        .AddTo(_subscriptions);
    CheckState.Subscribe([this](CheckConditionVisualState state) { ShowState(state); }).AddTo(_subscriptions);
    Cost.Subscribe([this](int cost) {
            if (CheckCostText) {
                CheckCostText->setText(std::to_string(cost));
            }
        })
        .AddTo(_subscriptions);
    // Bound once: the touch acts on whatever action the cell shows when it comes.
    if (SkipButton) {
        SkipButton->onClick.AddListener(this, &ConditionBox::OnSkip);
    }
}

void ConditionBox::Start() {
    if (QuestConditionsScroll* scroll = Scroll.get()) {
        scroll->ConditionBoxesList.emplace_back(this);
    }
}

void ConditionBox::OnDestroy() {
    _subscriptions.Dispose();
}

void ConditionBox::SetSprite(const std::string& path) {
    if (!ConditionImage) {
        return;
    }
    // An empty path clears the image, while a path that does not load shows the engine's missing
    // sprite for the full name.
    if (path.empty()) {
        ConditionImage->setSprite(nullptr);
        return;
    }
    const std::string full = "icon/" + path;
    std::shared_ptr<eng::Sprite> sprite = MyLoad::sprite(full, false);
    ConditionImage->setSprite(sprite ? sprite : eng::Sprite::missing(full));
}

void ConditionBox::CheckPlacers(const std::string& key) {
    std::string text = Localization::GetText(key);
    if (HasPlacers(text)) {
        std::string whats, froms, withs;
        // Without an action the three strings stay empty, so the placers disappear from the text
        // instead of showing raw.
        if (Action) {
            IncendentChecker::CheckSinglePlacer(*Action, whats, froms, withs);
        }
        text = ReplacePlacers(std::move(text), whats, froms, withs);
    }
    if (ConditionText) {
        ConditionText->setText(text);
    }
}

void ConditionBox::ShowState(CheckConditionVisualState state) {
    // Both are set on each call, so at most one of the button and the mark is shown, and None
    // hides the two of them.
    setShown(around(SkipButton.get()), state == CheckConditionVisualState::Cost);
    setShown(around(CheckImage.get()), state == CheckConditionVisualState::Check);
    if (state != CheckConditionVisualState::Cost || !CurrencyImage) {
        return;
    }
    // The leading :: is needed because the member Currency hides the enum of the same name. Other
    // currencies have no icon here and hide the image.
    const char* icon = Currency.value() == ::Currency::GOLD       ? "icon/coin_little"
                       : Currency.value() == ::Currency::SAPPHIRE ? "icon/SAPPHIRE_little"
                                                                  : nullptr;
    if (!icon) {
        setShown(CurrencyImage->gameObject(), false);
        return;
    }
    std::shared_ptr<eng::Sprite> sprite = MyLoad::sprite(icon, true);
    CurrencyImage->setSprite(sprite ? sprite : eng::Sprite::missing(icon));
    // Shown again explicitly, since an earlier call with another currency may have hidden it.
    setShown(CurrencyImage->gameObject(), true);
}

void ConditionBox::OnSkip() {
    QuestConditionsScroll* scroll = Scroll.get();
    QuestInfoPanel* panel = scroll ? scroll->QuestPanel.get() : nullptr;
    // The listener stays bound whatever the cell shows, so the state is checked at the touch: only
    // a cell that offers a price may reach the panel.
    if (!panel || !Action || CheckState.value() != CheckConditionVisualState::Cost) {
        return;
    }
    // The panel's rebuild may rebind this cell: keep the action alive through the call.
    const std::shared_ptr<::Veldrin::Incendent::Action> action = Action;
    panel->SkipAction(*action);
}

}  // namespace Veldrin::Incendent
