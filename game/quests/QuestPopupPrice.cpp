/*
 * Fills in a paid popup's price line and schedules the list refresh that follows its closing. The
 * price text and the icon are settled separately, so either widget may be null without affecting
 * the other. The refresh goes through the quest engine to its window, and from the window to the
 * HUD strip.
 */
#include "game/quests/QuestPopupPrice.h"

#include "engine/core/GameObject.h"
#include "engine/fx/Observables.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/quests/IncendentChecker.h"
#include "game/quests/MenuQuestContainer.h"
#include "game/quests/PanelQuest.h"
#include "platform/text/Numbers.h"

namespace Veldrin::Incendent::QuestPopup {

void ShowPrice(eng::Text* text, eng::Image* icon, const std::vector<std::shared_ptr<eng::Sprite>>& sprites,
               std::optional<float> cost, Currency currency) {
    const bool charged = currency == Currency::GOLD || currency == Currency::SAPPHIRE;
    if (text) {
        text->setText(charged && cost ? plat::formatFloat(*cost) : std::string());
    }
    if (!icon) {
        return;
    }
    // Every currency but sapphire lands on 0, but an uncharged one is stopped by the next line.
    // Sapphire with a single sprite gives 1 < 1, so the icon is hidden.
    const std::size_t index = currency == Currency::SAPPHIRE ? 1 : 0;
    const bool shown = charged && index < sprites.size();
    if (shown) {
        icon->setSprite(sprites[index]);
    }
    icon->gameObject()->SetActive(shown);
}

void RefreshListsNextFrame(IncendentChecker* engine, const eng::Object* owner,
                           eng::CompositeDisposable& subscriptions) {
    // Five ticks of 100 ns: the next frame, on real time so that a paused game refreshes too.
    eng::Observables::Timer(5e-7f, eng::TimeKind::Real)
        .Subscribe([engine = eng::Ref<IncendentChecker>(engine)](std::int64_t) {
            // Engine and window are looked up when the timer fires, not when it is set.
            PanelQuest* window = engine ? engine->Panel.get() : nullptr;
            if (!window) {
                return;
            }
            window->UpdateQuestScroll();
            if (MenuQuestContainer* hud = window->QuestContainer.get()) {
                hud->UpdateQuestScroll();
            }
        })
        .AddTo(owner)
        .AddTo(subscriptions);
}

}  // namespace Veldrin::Incendent::QuestPopup
