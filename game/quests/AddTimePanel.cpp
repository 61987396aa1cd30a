/*
 * Runs the popup that offers more time for a quest or lets it fail. Show stores the quest,
 * displays the price from its timer settings and activates the object; AddTime and Fail then act
 * on that stored quest through the checker and close the popup. The checker arrives through
 * injection, so Init has to run before the buttons can do more than close it.
 */
#include "game/quests/AddTimePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/quests/Incendent.h"
#include "game/quests/IncendentChecker.h"
#include "game/quests/QuestPopupPrice.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Incendent::AddTimePanel, eng::Component, "AddTimePanel")

namespace Veldrin::Incendent {

namespace {

[[maybe_unused]] const bool injectable = eng::Injection::Register<AddTimePanel>();

}  // namespace

void AddTimePanel::reflect(eng::Reflector& r) {
    r.field("RepeatCostText", &AddTimePanel::RepeatCostText)
        .field("CurrencyImage", &AddTimePanel::CurrencyImage)
        .field("CurrencySprites", &AddTimePanel::CurrencySprites)
        .method("AddTime", &AddTimePanel::AddTime)
        .method("Fail", &AddTimePanel::Fail)
        .method("Hide", &AddTimePanel::Hide);
}

void AddTimePanel::Init(IncendentChecker* engine) {
    _incendentChecker = engine;
}

void AddTimePanel::inject(eng::DiContainer& container) {
    container.Call(*this, &AddTimePanel::Init);
}

void AddTimePanel::Show(std::shared_ptr<Incendent> quest) {
    _incendent = std::move(quest);
    // Points into the quest's own properties, which _incendent keeps alive; null if the quest, its
    // properties or its timer is absent.
    const IncendentTimerProperties* limit =
        _incendent && _incendent->Properties && _incendent->Properties->Timer
            ? &*_incendent->Properties->Timer
            : nullptr;
    if (_incendent && !limit) {
        eng::Log::warning("quest " + _incendent->Name + " has no time limit; its popup shows no price");
    }
    // Without a limit the cost is nullopt, and REAL just fills the currency argument.
    QuestPopup::ShowPrice(RepeatCostText.get(), CurrencyImage.get(), CurrencySprites,
                          limit ? limit->Cost : std::nullopt, limit ? limit->Currency : Currency::REAL);
    gameObject()->SetActive(true);
}

// With no checker or no quest this does nothing but close the popup.
void AddTimePanel::AddTime() {
    if (_incendentChecker && _incendent) {
        _incendentChecker->AddTime(_incendent);
    }
    Hide();
}

void AddTimePanel::Fail() {
    if (_incendentChecker && _incendent) {
        _incendentChecker->FailIncendent(*_incendent);
    }
    Hide();
}

// The stored quest is kept until the next Show replaces it.
void AddTimePanel::Hide() {
    gameObject()->SetActive(false);
    QuestPopup::RefreshListsNextFrame(_incendentChecker, this, _disposables);
}

// Drops what RefreshListsNextFrame left in _disposables, so no refresh held there outlives the
// panel.
void AddTimePanel::OnApplicationQuit() {
    _disposables.Dispose();
}

void AddTimePanel::OnDestroy() {
    _disposables.Dispose();
}

}  // namespace Veldrin::Incendent
