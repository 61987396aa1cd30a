/*
 * Drives one button of the HUD quest strip. Bind copies a strip entry into reactive values, and
 * the subscriptions made in Awake and Start turn those into the icon and the state display.
 * ProcessIndicators shows either a state picture or a countdown; the countdown's tick works the
 * state out again when the time is up and sends it back through IndicatorState. A tap refreshes
 * the state first and then chooses between a popup and the quest window. The HUD container is
 * reached through Scroll, so countdown texts, popups and the window all need Bind to have run.
 */
#include "game/quests/MainScreenQuestBox.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/fx/Observables.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/CanvasSwitcher.h"
#include "game/core/MyLoad.h"
#include "game/core/ParseObjects.h"
#include "game/quests/AddTimePanel.h"
#include "game/quests/Incendent.h"
#include "game/quests/IncendentChecker.h"
#include "game/quests/IncendentConfigCollection.h"
#include "game/quests/MenuQuestContainer.h"
#include "game/quests/PanelQuest.h"
#include "game/quests/QuestPresenter.h"
#include "game/quests/RepeatPanel.h"
#include "game/quests/TimerAlarm.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Incendent::MainScreenQuestBox, eng::Component, "MainScreenQuestBox")

namespace Veldrin::Incendent {

namespace {

void setActive(eng::Component* component, bool active) {
    if (component) {
        component->gameObject()->SetActive(active);
    }
}

}  // namespace

void MainScreenQuestBox::reflect(eng::Reflector& r) {
    r.field("QuestImage", &MainScreenQuestBox::QuestImage)
        .field("Indicator", &MainScreenQuestBox::Indicator)
        .field("TimerBack", &MainScreenQuestBox::TimerBack)
        .field("TimerText", &MainScreenQuestBox::TimerText)
        .field("Alarm", &MainScreenQuestBox::Alarm)
        .method("Tap", &MainScreenQuestBox::Tap);
}

// Goes from the button to its strip and on to the strip's QuestPanel; null until Bind has set
// Scroll, so callers check it.
MenuQuestContainer* MainScreenQuestBox::container() const {
    MainScreenQuestScroll* scroll = Scroll.get();
    return scroll ? scroll->QuestPanel.get() : nullptr;
}

void MainScreenQuestBox::Awake() {
    ImagePath
        .Subscribe([this](const std::string& path) {
            // An unbound button with an empty path is left alone. Once a quest is bound, an empty
            // path goes through as well, so a recycled button does not keep the former quest's
            // icon.
            if (!path.empty() || Incendent) {
                showSprite(QuestImage.get(), "icon/" + path);
            }
        })
        .AddTo(this)
        .AddTo(_disposables);
}

void MainScreenQuestBox::showSprite(eng::Image* image, const std::string& path) {
    if (!image) {
        return;
    }
    std::shared_ptr<eng::Sprite> sprite = MyLoad::sprite(path, true);
    if (!sprite && Incendent) {
        eng::Log::warning("quest " + Incendent->Name + ": its HUD button has no picture " + path);
    }
    // Handed on even when null, for the same reason: a missing picture must not leave the previous
    // quest's picture in place.
    image->setSprite(std::move(sprite));
}

void MainScreenQuestBox::Start() {
    // The button lists itself only if Scroll is already set, so Bind has to come before Start for
    // Tap and FindQuestBoxTransforn to find it.
    if (MainScreenQuestScroll* scroll = Scroll.get()) {
        scroll->QuestBoxesList.emplace_back(this);
    }
    IndicatorState.Subscribe([this](const QuestIndicatorState& state) { ProcessIndicators(state); })
        .AddTo(this)
        .AddTo(_disposables);
}

void MainScreenQuestBox::OnEnable() {
    if (!Incendent) {
        return;
    }
    // Back on screen: the state may have moved on while the button was away.
    eng::Observables::TimerFrame(3)
        .Subscribe([this](std::int64_t) {
            if (Incendent) {
                MenuQuestContainer* hud = container();
                // Drawn directly, without going through IndicatorState: OnDisable ended the
                // countdown, so a quest still in the Time state needs it started again although
                // its state has not changed.
                ProcessIndicators(
                    QuestPresenter::CheckIndicator(*Incendent, hud ? hud->TimerCheck : nullptr));
            }
        })
        .AddTo(this)
        .AddTo(_disposables);
}

void MainScreenQuestBox::OnDisable() {
    _countdown.Dispose();
}

void MainScreenQuestBox::OnDestroy() {
    _countdown.Dispose();
    _disposables.Dispose();
    if (MainScreenQuestScroll* scroll = Scroll.get(); scroll && Incendent) {
        // Sweeps out references to buttons that are already gone along with this one.
        std::erase_if(scroll->QuestBoxesList,
                      [this](const eng::Ref<MainScreenQuestBox>& box) { return !box || box.get() == this; });
    }
}

void MainScreenQuestBox::OnApplicationQuit() {
    _countdown.Dispose();
    _disposables.Dispose();
}

void MainScreenQuestBox::Bind(const MainScreenQuestScroll::QuestModel& model, MainScreenQuestScroll* scroll) {
    // Scroll and Incendent are set before the reactive values, because the subscribers read the
    // quest and reach the HUD container through the strip.
    Scroll = scroll;
    Index = model.Index;
    Incendent = model.Incendent;
    Selected.setValue(model.Selected);
    ImagePath.setValue(model.ImagePath);
    Name.setValue(model.Name);
    // Another quest in the same state needs its own countdown and texts.
    IndicatorState.SetValueAndForceNotify(model.IndicatorState);
}

void MainScreenQuestBox::ProcessIndicators(QuestIndicatorState state) {
    // Null stands for no state yet: the display and a running countdown stay as they are.
    if (state == QuestIndicatorState::Null) {
        return;
    }
    // One countdown at most: whatever the state now, the old one ends.
    _countdown.Dispose();
    if (state == QuestIndicatorState::Time) {
        setActive(Indicator.get(), false);
        if (TimerBack) {
            TimerBack->SetActive(true);
        }
        MenuQuestContainer* hud = container();
        // Written at once, so a rebound button does not show the former quest's time until the
        // first tick.
        if (TimerText && Incendent && hud && hud->IncendentChecker) {
            TimerText->setText(hud->IncendentChecker->ParseTimer(*Incendent));
        }
        // A hidden button gets no countdown; OnEnable works the state out again and starts one
        // when the button returns.
        if (isActiveAndEnabled()) {
            _countdown = eng::Observables::Interval(1, eng::TimeKind::Real)
                             .Subscribe([this](std::int64_t) { tick(); })
                             .AddTo(this);
        }
        return;
    }
    if (TimerBack) {
        TimerBack->SetActive(false);
    }
    const char* sprite = MenuQuestContainer::IndicatorSprite(state);
    if (sprite) {
        if (Indicator) {
            Indicator->setSprite(MyLoad::sprite(sprite, true));
        }
    }
    // States without a picture, such as None, hide the indicator.
    setActive(Indicator.get(), sprite != nullptr);
}

void MainScreenQuestBox::tick() {
    MenuQuestContainer* hud = container();
    if (!Incendent || !hud || !hud->IncendentChecker) {
        return;
    }
    float secondsLeft = 0;
    const std::string text = hud->IncendentChecker->ParseTimer(*Incendent, secondsLeft);
    if (TimerText) {
        TimerText->setText(text);
    }
    if (TimerAlarm* alarm = Alarm.get()) {
        std::shared_ptr<IncendentConfigCollection> definitions = ParseObjects::instance().incendent();
        // Without definitions both limits are 0, so a quest with time left shows Normal.
        const float critical = definitions ? definitions->CriticalTime : 0;
        const float attention = definitions ? definitions->AttentionTime : 0;
        // Both comparisons are strict. With limits of 10 and 60 seconds, 5 left gives FFFUUUUUUUU,
        // 10 or 30 gives Alarm, and 60 or more gives Normal.
        alarm->State.setValue(secondsLeft < critical    ? TimerAlarm::AlarmState::FFFUUUUUUUU
                              : secondsLeft < attention ? TimerAlarm::AlarmState::Alarm
                                                        : TimerAlarm::AlarmState::Normal);
    }
    // Time is up, so the state is worked out again. The forced notification reaches
    // ProcessIndicators even if the state is still Time; it ends this countdown and starts another
    // only if needed.
    if (secondsLeft <= 0) {
        IndicatorState.SetValueAndForceNotify(QuestPresenter::CheckIndicator(*Incendent, hud->TimerCheck));
    }
}

void MainScreenQuestBox::OnPointerClick(eng::PointerEventData&) {
    Tap();
}

void MainScreenQuestBox::Tap() {
    if (!Incendent) {
        return;
    }
    // Clears the selection on each listed button, this one included. It is set again only on the
    // way to the window, so a tap that ends in a popup leaves them all unselected.
    if (MainScreenQuestScroll* scroll = Scroll.get()) {
        for (const eng::Ref<MainScreenQuestBox>& box : scroll->QuestBoxesList) {
            if (box) {
                box->Selected.setValue(false);
            }
        }
    }
    // Marked before the state is worked out, so the check below already sees the quest as looked
    // at.
    if (Incendent->Quest) {
        Incendent->Quest->Looked = true;
    }
    MenuQuestContainer* hud = container();
    IndicatorState.SetValueAndForceNotify(
        QuestPresenter::CheckIndicator(*Incendent, hud ? hud->TimerCheck : nullptr));
    if (!hud) {
        return;
    }
    const QuestIndicatorState state = IndicatorState.value();
    if (state == QuestIndicatorState::Repeat) {
        if (RepeatPanel* popup = hud->RepeatPanel.get()) {
            popup->Show(Incendent);
        }
        // Returns even when the popup is absent; the quest window is not opened in its place.
        return;
    }
    if (state == QuestIndicatorState::Question) {
        if (AddTimePanel* popup = hud->AddTimePanel.get()) {
            popup->Show(Incendent);
        }
        return;
    }
    Selected.setValue(true);
    PanelQuest* window = hud->PanelQuest.get();
    if (!window) {
        eng::Log::warning(gameObject()->path() + ": the HUD quest container has no quest window to open");
        return;
    }
    // The callback may run after this button was destroyed or rebound, so it holds a checked
    // reference to the button and its own share of the quest that was tapped.
    CanvasSwitcher::SwitchOnCanvas(window->transform()->root()->gameObject(),
                                   [box = eng::Ref<MainScreenQuestBox>(this), quest = Incendent] {
                                       if (box) {
                                           box->ShowIncendent(quest);
                                       }
                                   });
}

void MainScreenQuestBox::ShowIncendent(std::shared_ptr<::Veldrin::Incendent::Incendent> incendent) {
    MenuQuestContainer* hud = container();
    if (!hud) {
        return;
    }
    hud->PanelQuestShow();
    PanelQuest* window = hud->PanelQuest.get();
    if (!window) {
        return;
    }
    // By the quest itself: the window sorts its list again when it opens.
    eng::Observables::TimerFrame(3)
        .Subscribe(
            [window = eng::Ref<PanelQuest>(window), quest = incendent ? incendent : Incendent](std::int64_t) {
                // The wait is tied to the window and not to the button, so the selection still
                // happens if the button goes away meanwhile. A null argument falls back to the
                // button's own quest.
                if (window) {
                    window->SelectQuest(quest);
                }
            })
        .AddTo(window);
}

}  // namespace Veldrin::Incendent
