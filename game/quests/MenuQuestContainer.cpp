/*
 * Folds the HUD quest strip in and out, sums up the states of the presented quests in one menu
 * indicator, and opens the quest window. From Start on, a check each second refreshes the quest
 * list and stores the summary in IndicatorState, whose subscriber draws the picture.
 * UpdateQuestScroll does the same and also hands fresh entries to the strip, provided the strip is
 * active. The incident checker, the timers and the window arrive by injection; the strip's buttons
 * use this container to reach them and the two popups.
 */
#include "game/quests/MenuQuestContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/fx/Observables.h"
#include "engine/fx/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/CanvasSwitcher.h"
#include "game/core/ClickSound.h"
#include "game/core/MyLoad.h"
#include "game/quests/AddTimePanel.h"
#include "game/quests/Incendent.h"
#include "game/quests/IncendentChecker.h"
#include "game/quests/MainScreenQuestScroll.h"
#include "game/quests/PanelQuest.h"
#include "game/quests/QuestInfoPanel.h"
#include "game/quests/RepeatPanel.h"
#include "game/quests/TimerChecker.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Incendent::MenuQuestContainer, Veldrin::Incendent::QuestPresenter,
                                "MenuQuestContainer")

namespace Veldrin::Incendent {

namespace {

// Registration happens as a side effect of initialising this constant. Nothing reads it, but
// removing it would drop the registration.
[[maybe_unused]] const bool injectable = eng::Injection::Register<MenuQuestContainer>();

// The indicator swings between plus and minus this many degrees. Seven swings of 0.09 seconds take
// 0.63 seconds, so a jolt is long over when the next one comes 15 seconds later.
constexpr float kJoltAngle = 20;
constexpr float kJoltSwing = 0.09f;
constexpr int kJoltSwings = 7;
constexpr float kJoltEvery = 15;

void setShown(eng::Component* component, bool shown) {
    if (component) {
        component->gameObject()->SetActive(shown);
    }
}

}  // namespace

// Null means there is nothing to show, and callers hide their indicator. Time has a picture for
// the menu's summary; a strip button shows its countdown instead.
const char* MenuQuestContainer::IndicatorSprite(QuestIndicatorState state) {
    switch (state) {
        case QuestIndicatorState::Time:
            return "icon/quest/indicators/indicator-time";
        case QuestIndicatorState::Alert:
            return "icon/quest/indicators/indicator-attention";
        case QuestIndicatorState::Question:
            return "icon/quest/indicators/indicator-question";
        case QuestIndicatorState::Repeat:
            return "icon/quest/indicators/indicator-repeat";
        case QuestIndicatorState::Complete:
            return "icon/quest/indicators/indicator-done";
        default:
            return nullptr;
    }
}

void MenuQuestContainer::reflect(eng::Reflector& r) {
    r.field("OpenScrollButton", &MenuQuestContainer::OpenScrollButton)
        .field("CloseScrollButton", &MenuQuestContainer::CloseScrollButton)
        .field("OpenMenuButton", &MenuQuestContainer::OpenMenuButton)
        .field("RepeatPanel", &MenuQuestContainer::RepeatPanel)
        .field("AddTimePanel", &MenuQuestContainer::AddTimePanel)
        .field("PanelQuest", &MenuQuestContainer::PanelQuest)
        .field("Indicator", &MenuQuestContainer::Indicator)
        .field("MainScroll", &MenuQuestContainer::MainScroll)
        .field("OpenScrollTransform", &MenuQuestContainer::OpenScrollTransform)
        .field("OpenMenuTransform", &MenuQuestContainer::OpenMenuTransform)
        .method("UpdateQuestScroll", &MenuQuestContainer::UpdateQuestScroll)
        .method("OpenScroller", &MenuQuestContainer::OpenScroller)
        .method("CloseScroller", &MenuQuestContainer::CloseScroller)
        .method("PanelQuestShow", &MenuQuestContainer::PanelQuestShow)
        .method("OpenMenu", &MenuQuestContainer::OpenMenu)
        .method("CompleteJolting", &MenuQuestContainer::CompleteJolting)
        .method("StartMenuShakeAnimation", &MenuQuestContainer::StartMenuShakeAnimation);
}

void MenuQuestContainer::Init(::Veldrin::Incendent::IncendentChecker* engine,
                              ::Veldrin::Incendent::PanelQuest* window,
                              Veldrin::Timer::TimerChecker* timers) {
    // The base keeps the engine and the timers; only the window belongs to this class.
    QuestPresenter::Init(engine, timers);
    PanelQuest = window;
}

void MenuQuestContainer::inject(eng::DiContainer& container) {
    using OwnInit =
        void (MenuQuestContainer::*)(::Veldrin::Incendent::IncendentChecker*,
                                     ::Veldrin::Incendent::PanelQuest*, Veldrin::Timer::TimerChecker*);
    // The cast fixes the three-argument Init as the one the container calls, and so the types it
    // has to supply.
    container.Call(*this, static_cast<OwnInit>(&MenuQuestContainer::Init));
    // Popups wired in the scene take precedence; the container is asked only for those still
    // unset. They may remain empty, which is why a button's Tap checks them before showing one.
    if (!RepeatPanel) {
        RepeatPanel = container.TryResolve<::Veldrin::Incendent::RepeatPanel>();
    }
    if (!AddTimePanel) {
        AddTimePanel = container.TryResolve<::Veldrin::Incendent::AddTimePanel>();
    }
}

void MenuQuestContainer::Awake() {
    // Folding changes the height through this reference. Without a RectTransform setHeight does
    // nothing, and folding only switches objects on and off.
    _rect = GetComponent<eng::RectTransform>();
}

void MenuQuestContainer::Start() {
    if (eng::Button* open = OpenScrollButton.get()) {
        open->onClick.AddListener(this, &MenuQuestContainer::OpenScroller);
    }
    if (eng::Button* close = CloseScrollButton.get()) {
        close->onClick.AddListener(this, &MenuQuestContainer::CloseScroller);
    }
    if (eng::Button* menu = OpenMenuButton.get()) {
        menu->onClick.AddListener(this, &MenuQuestContainer::OpenMenu);
    }
    // Folded in shortly after the HUD loads, whatever the scene stored.
    eng::Observables::TimerFrame(3)
        .Subscribe([this](std::int64_t) { CloseScroller(); })
        .AddTo(this)
        .AddTo(_disposables);
    IndicatorState.Subscribe([this](const QuestIndicatorState& state) { showIndicator(state); })
        .AddTo(this)
        .AddTo(_disposables);
    eng::Observables::Interval(kJoltEvery, eng::TimeKind::Real)
        .Subscribe([this](std::int64_t) {
            // Repeats the jolt as a reminder for as long as a completed quest is the summary; the
            // first jolt comes from showIndicator when the state changes.
            if (IndicatorState.value() == QuestIndicatorState::Complete) {
                CompleteJolting();
            }
        })
        .AddTo(this)
        .AddTo(_disposables);
    eng::Observables::Interval(1, eng::TimeKind::Real)
        .Subscribe([this](std::int64_t) {
            // The list is checked before the summary is taken from it, so both belong to the same
            // second.
            CheckPresentedQuests();
            // Set without forcing a notification, unlike in the strip's buttons: an unchanged
            // Complete must not start the jolt afresh each second.
            IndicatorState.setValue(CheckIndicatorState(PresentedQuest));
        })
        .AddTo(this)
        .AddTo(_disposables);
    // The button's own transform replaces a wired OpenScrollTransform; without a button the wired
    // one stays.
    if (OpenScrollButton) {
        OpenScrollTransform = OpenScrollButton->transform();
    }
}

void MenuQuestContainer::OnApplicationQuit() {
    _disposables.Dispose();
}

void MenuQuestContainer::OnDestroy() {
    _disposables.Dispose();
}

bool MenuQuestContainer::CheckIndicatorByState(const std::vector<QuestIndicatorState>& states,
                                               QuestIndicatorState state) {
    return std::find(states.begin(), states.end(), state) != states.end();
}

// Picks the first state in a fixed order of urgency, whatever the order or number of quests.
// Complete, Time and Repeat together give Time; Repeat and Complete give Complete; an empty list,
// or one with only None and Null, gives None.
QuestIndicatorState MenuQuestContainer::SummaryOf(const std::vector<QuestIndicatorState>& states) {
    for (QuestIndicatorState urgent :
         {QuestIndicatorState::Time, QuestIndicatorState::Alert, QuestIndicatorState::Question,
          QuestIndicatorState::Complete, QuestIndicatorState::Repeat}) {
        if (CheckIndicatorByState(states, urgent)) {
            return urgent;
        }
    }
    return QuestIndicatorState::None;
}

QuestIndicatorState MenuQuestContainer::CheckIndicatorState(
    const std::vector<std::shared_ptr<Incendent>>& quests) {
    std::vector<QuestIndicatorState> states;
    states.reserve(quests.size());
    for (const std::shared_ptr<Incendent>& quest : quests) {
        // Null entries are skipped, so they do not affect the summary.
        if (quest) {
            states.push_back(CheckIndicator(*quest, TimerCheck));
        }
    }
    return SummaryOf(states);
}

void MenuQuestContainer::showIndicator(QuestIndicatorState state) {
    // Null leaves the indicator as it stands, whereas None has no picture and hides it below.
    if (state == QuestIndicatorState::Null) {
        return;
    }
    eng::Image* indicator = Indicator.get();
    if (!indicator) {
        return;
    }
    const char* sprite = IndicatorSprite(state);
    if (!sprite) {
        indicator->gameObject()->SetActive(false);
        return;
    }
    indicator->setSprite(MyLoad::sprite(sprite, false));
    if (state == QuestIndicatorState::Complete) {
        CompleteJolting();
    }
    indicator->gameObject()->SetActive(true);
}

void MenuQuestContainer::UpdateQuestScroll() {
    CheckPresentedQuests();
    // The menu indicator is brought up to date even when the strip is folded in; only the part
    // below needs the strip active.
    IndicatorState.setValue(CheckIndicatorState(PresentedQuest));
    MainScreenQuestScroll* strip = MainScroll.get();
    if (!strip || !strip->isActiveAndEnabled()) {
        return;
    }
    // An empty list is handed on too: the strip must not keep the buttons of quests gone since.
    std::vector<MainScreenQuestScroll::QuestModel> models;
    models.reserve(PresentedQuest.size());
    for (std::size_t i = 0; i < PresentedQuest.size(); ++i) {
        const std::shared_ptr<Incendent>& quest = PresentedQuest[i];
        if (!quest) {
            continue;
        }
        MainScreenQuestScroll::QuestModel& model = models.emplace_back();
        // A quest without an icon still gets a button, with an empty ImagePath and a warning in
        // the log.
        if (quest->Quest && quest->Quest->Properties && quest->Quest->Properties->Icon) {
            model.ImagePath = *quest->Quest->Properties->Icon;
        } else {
            eng::Log::warning("quest " + quest->Name + " has no card icon for its HUD button");
        }
        model.Name = quest->Name;
        // This is the place in PresentedQuest, not in the strip. If entry 1 of three is null, the
        // two models get Index 0 and 2 while they stand at strip positions 0 and 1.
        model.Index = static_cast<int>(i);
        model.Incendent = quest;
        model.IndicatorState = CheckIndicator(*quest, TimerCheck);
    }
    strip->UpdateQuests(std::move(models));
}

void MenuQuestContainer::setHeight(float height) {
    if (eng::RectTransform* rect = _rect.get()) {
        // The width is read back and kept; only the height changes.
        rect->setSizeDelta({rect->sizeDelta().x, height});
    }
}

void MenuQuestContainer::click() {
    if (ClickSound* sound = ClickSound::instance()) {
        sound->PlayClick4();
    }
}

void MenuQuestContainer::OpenScroller() {
    setShown(OpenScrollButton.get(), false);
    setShown(CloseScrollButton.get(), true);
    // The strip has to be active before the delayed UpdateQuestScroll runs, as that call gives an
    // inactive strip no entries. Folding in again before then therefore cancels the fill in
    // effect.
    setShown(MainScroll.get(), true);
    setHeight(kOpenHeight);
    eng::Observables::TimerFrame(3)
        .Subscribe([this](std::int64_t) { UpdateQuestScroll(); })
        .AddTo(this)
        .AddTo(_disposables);
    // Looked up four frames after the fill, because buttons join the strip's list only in their
    // Start. The result is null when that quest has no button.
    eng::Observables::TimerFrame(7)
        .Subscribe([this](std::int64_t) {
            if (MainScreenQuestScroll* strip = MainScroll.get()) {
                strip->AppleQuestBoxTransfom = strip->FindQuestBoxTransforn("quest_001");
            }
        })
        .AddTo(this)
        .AddTo(_disposables);
    click();
}

void MenuQuestContainer::CloseScroller() {
    setShown(OpenScrollButton.get(), true);
    setShown(CloseScrollButton.get(), false);
    // Folded in, the strip has no room: its buttons go with it.
    setShown(MainScroll.get(), false);
    setHeight(kClosedHeight);
    click();
}

void MenuQuestContainer::OpenMenu() {
    // Incidents are checked before the window opens, so it shows their current state.
    if (IncendentChecker) {
        IncendentChecker->CheckIncendents();
    }
    if (::Veldrin::Incendent::PanelQuest* window = PanelQuest.get()) {
        CanvasSwitcher::SwitchOnCanvas(window->transform()->root()->gameObject(),
                                       [window = eng::Ref<::Veldrin::Incendent::PanelQuest>(window)] {
                                           if (window) {
                                               window->Show();
                                           }
                                       });
    } else {
        eng::Log::warning(gameObject()->path() + ": no quest window to open");
    }
    // The strip folds in whether or not there was a window to open.
    CloseScroller();
}

void MenuQuestContainer::PanelQuestShow() {
    ::Veldrin::Incendent::PanelQuest* window = PanelQuest.get();
    if (!window) {
        return;
    }
    window->Show();
    // Done after Show, so the info panel ends up off whatever Show did with it.
    if (QuestInfoPanel* info = window->InfoPanel.get()) {
        info->gameObject()->SetActive(false);
    }
}

void MenuQuestContainer::CompleteJolting() {
    eng::Image* indicator = Indicator.get();
    if (!indicator) {
        return;
    }
    eng::Transform& turned = *indicator->transform();
    // Ends a jolt still in progress, so that two tweens never turn the indicator at once; the next
    // line then sets a known starting angle.
    eng::Tweens::Kill(turned);
    turned.setLocalEulerAngles({0, 0, kJoltAngle});
    eng::Tweens::LocalRotate(turned, {0, 0, -kJoltAngle}, kJoltSwing, eng::RotateMode::Angles)
        .SetEase(eng::Ease::Linear)
        .SetLoops(kJoltSwings, eng::LoopType::Yoyo)
        .SetUpdate(eng::TimeKind::Real)
        .OnComplete([target = eng::Ref<eng::Transform>(&turned)] {
            // The swings alternate between the two angles, and an odd number of them ends at minus
            // 20 degrees, so the indicator has to be set upright here. It may have been destroyed
            // during the swings, hence the check.
            if (target) {
                target->setLocalEulerAngles({0, 0, 0});
            }
        });
}

void MenuQuestContainer::StartMenuShakeAnimation() {
    // The button's transform is preferred; a wired OpenMenuTransform serves when there is no
    // button. The shake then loops without end, in real time, so it also runs while game time is
    // paused.
    if (OpenMenuButton) {
        OpenMenuTransform = OpenMenuButton->transform();
    }
    eng::Transform* shaken = OpenMenuTransform.get();
    if (!shaken) {
        return;
    }
    // The engine's elasticity tops out at 1.
    eng::Tweens::PunchRotation(*shaken, {0, 0, 10}, 0.8f, 5, 1)
        .SetDelay(2)
        .SetLoops(-1)
        .SetUpdate(eng::TimeKind::Real);
}

}  // namespace Veldrin::Incendent
