/*
 * Runs the popup that sells another run of a quest. The container supplies the quest engine
 * through Init, Show keeps the quest and fills in the price, and RepeatQuest passes that quest to
 * the engine. Both the buy button and a plain close end in Hide, which schedules the list refresh.
 */
#include "game/quests/RepeatPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/quests/Incendent.h"
#include "game/quests/IncendentChecker.h"
#include "game/quests/QuestPopupPrice.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Incendent::RepeatPanel, eng::Component, "RepeatPanel")

namespace Veldrin::Incendent {

namespace {

[[maybe_unused]] const bool injectable = eng::Injection::Register<RepeatPanel>();

}  // namespace

void RepeatPanel::reflect(eng::Reflector& r) {
    r.field("RepeatCostText", &RepeatPanel::RepeatCostText)
        .field("CurrencyImage", &RepeatPanel::CurrencyImage)
        .field("CurrencySprites", &RepeatPanel::CurrencySprites)
        .method("RepeatQuest", &RepeatPanel::RepeatQuest)
        .method("Hide", &RepeatPanel::Hide);
}

void RepeatPanel::Init(IncendentChecker* engine) {
    _incendentChecker = engine;
}

void RepeatPanel::inject(eng::DiContainer& container) {
    container.Call(*this, &RepeatPanel::Init);
}

void RepeatPanel::Show(std::shared_ptr<Incendent> quest) {
    _incendent = std::move(quest);
    const IncendentRepeatProperties* rules =
        _incendent && _incendent->Properties && _incendent->Properties->Repeats
            ? &*_incendent->Properties->Repeats
            : nullptr;
    // A null quest also opens without a price, but gives no warning.
    if (_incendent && !rules) {
        eng::Log::warning("quest " + _incendent->Name + " offers no repeat; its popup shows no price");
    }
    // REAL stands in when there are no rules: ShowPrice does not charge in it, so text and icon
    // stay empty.
    QuestPopup::ShowPrice(RepeatCostText.get(), CurrencyImage.get(), CurrencySprites,
                          rules ? rules->Cost : std::nullopt, rules ? rules->Currency : Currency::REAL);
    gameObject()->SetActive(true);
}

void RepeatPanel::RepeatQuest() {
    if (_incendentChecker && _incendent) {
        _incendentChecker->AddRepeat(_incendent);
    }
    // Hides even when nothing could be bought, so the button always closes the popup.
    Hide();
}

void RepeatPanel::Hide() {
    gameObject()->SetActive(false);
    // Comes after the purchase, so the rebuilt lists can take the added run into account.
    QuestPopup::RefreshListsNextFrame(_incendentChecker, this, _disposables);
}

void RepeatPanel::OnApplicationQuit() {
    _disposables.Dispose();
}

void RepeatPanel::OnDestroy() {
    // Cancels a refresh still waiting for its frame.
    _disposables.Dispose();
}

}  // namespace Veldrin::Incendent
