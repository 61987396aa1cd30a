/*
 * Keeps the widgets of one list cell in step with a quest. Bind writes the model into reactive
 * properties, and the subscriptions made in Awake and Start redraw the part that belongs to each.
 * The indicator state also drives time: ProcessIndicators shows an icon or starts a one-second
 * countdown, and tick moves the cell to its next state once the time has passed. Selection answers
 * a touch by handing the quest to the window's panel or to a popup. The window, the engine and the
 * timers are reached through Scroll, and any step on that way may be null.
 */
#include "game/quests/QuestBox.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/fx/Observables.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/Localization.h"
#include "game/core/MyLoad.h"
#include "game/core/ParseObjects.h"
#include "game/quests/AddTimePanel.h"
#include "game/quests/Incendent.h"
#include "game/quests/IncendentChecker.h"
#include "game/quests/MenuQuestContainer.h"
#include "game/quests/PanelQuest.h"
#include "game/quests/RepeatPanel.h"
#include "game/quests/TimerAlarm.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Incendent::QuestBox, eng::Component, "QuestBox")

namespace Veldrin::Incendent {

namespace {

// The state icons, by indicator state, as the HUD's corner shows them; a cell's countdown and None show
// none.
const char* indicatorSprite(QuestIndicatorState state) {
    // Time is answered here and never reaches IndicatorSprite. The null result makes
    // ProcessIndicators hide the icon, and the alarm is shown for that state.
    return state == QuestIndicatorState::Time ? nullptr : MenuQuestContainer::IndicatorSprite(state);
}

// Accepts null, so a caller can pass the get() of an unset reference as it is.
void setActive(eng::Component* part, bool active) {
    if (part) {
        part->gameObject()->SetActive(active);
    }
}

}  // namespace

void QuestBox::reflect(eng::Reflector& r) {
    r.field("QuestImage", &QuestBox::QuestImage)
        .field("QuestImageBack", &QuestBox::QuestImageBack)
        .field("Indicator", &QuestBox::Indicator)
        .field("ProgressBar", &QuestBox::ProgressBar)
        .field("QuestNameText", &QuestBox::QuestNameText)
        .field("QuestPlank", &QuestBox::QuestPlank)
        .field("TimerText", &QuestBox::TimerText)
        .field("ProgressContainer", &QuestBox::ProgressContainer)
        .field("ClaimButton", &QuestBox::ClaimButton)
        .field("ProgressPercent", &QuestBox::ProgressPercent)
        .field("Alarm", &QuestBox::Alarm)
        .field("RewardImages", &QuestBox::RewardImages)
        .field("SelectedSprite", &QuestBox::SelectedSprite)
        .field("NotSelectedSprite", &QuestBox::NotSelectedSprite)
        .field("SelectedBack", &QuestBox::SelectedBack)
        .field("NotSelectedBack", &QuestBox::NotSelectedBack)
        .method("Selection", &QuestBox::Selection);
}

void QuestBox::Awake() {
    for (int i = 0; i < kRewardSlots; ++i) {
        // The lambda copies i, so each subscription keeps its own slot number after the loop has
        // ended.
        RewardImagePaths[static_cast<std::size_t>(i)]
            .Subscribe([this, i](const std::string& path) { showReward(i, path); })
            .AddTo(this)
            .AddTo(_disposables);
    }
    Progress.Subscribe([this](const float& p) { showProgress(p); }).AddTo(this).AddTo(_disposables);
    Name.Subscribe([this](const std::string& n) { showName(n); }).AddTo(this).AddTo(_disposables);
    Selected.Subscribe([this](const bool& s) { showSelected(s); }).AddTo(this).AddTo(_disposables);
    if (eng::Button* claim = ClaimButton.get()) {
        claim->onClick.AddListener(this, &QuestBox::Selection);
    }
    ImagePath.Subscribe([this](const std::string& path) { showImage(path); }).AddTo(this).AddTo(_disposables);
}

void QuestBox::Start() {
    // Bind may have put the cell in the list already, and a second entry would make Selection
    // visit it twice.
    if (Scroll && std::find(Scroll->QuestBoxesList.begin(), Scroll->QuestBoxesList.end(), this) ==
                      Scroll->QuestBoxesList.end()) {
        Scroll->QuestBoxesList.push_back(this);
    }
    // Subscribes only when no live subscription is held, so that one state change runs
    // ProcessIndicators once.
    if (_indicatorSubscription.IsDisposed()) {
        _indicatorSubscription =
            IndicatorState.Subscribe([this](const QuestIndicatorState& s) { ProcessIndicators(s); })
                .AddTo(this);
    }
}

void QuestBox::OnEnable() {
    // Drops a check still pending from an earlier enable. The new one calls ProcessIndicators
    // directly and leaves the value of IndicatorState alone; if CheckIndicator still answers Time,
    // this is what restarts the countdown that OnDisable stopped.
    _enableCheck.Dispose();
    _enableCheck = eng::Observables::Timer(3e-7f, eng::TimeKind::Real)
                       .Subscribe([this](std::int64_t) {
                           if (Incendent) {
                               ProcessIndicators(QuestPresenter::CheckIndicator(*Incendent, timers()));
                           }
                       })
                       .AddTo(this);
}

void QuestBox::OnDisable() {
    // A hidden cell does not count. The pending check goes too, or it could process the state of a
    // cell that is no longer shown.
    stopTicker();
    _enableCheck.Dispose();
}

void QuestBox::OnDestroy() {
    // QuestBoxesList holds raw pointers: if this one stayed, the next Selection in the list would
    // write through a dangling pointer.
    if (Scroll) {
        std::erase(Scroll->QuestBoxesList, this);
    }
    stopTicker();
    _indicatorSubscription.Dispose();
    _disposables.Dispose();
}

void QuestBox::Bind(const QuestMainScroll::QuestModel& model, QuestMainScroll* scroll) {
    // A countdown belongs to the quest it counted for.
    stopTicker();
    // A null scroll leaves the cell in the list it has. On a move the old list forgets the cell
    // before the new one takes it, so a touch in the old list no longer clears this cell's frame.
    if (scroll && scroll != Scroll) {
        if (Scroll) {
            std::erase(Scroll->QuestBoxesList, this);
        }
        Scroll = scroll;
        if (std::find(Scroll->QuestBoxesList.begin(), Scroll->QuestBoxesList.end(), this) ==
            Scroll->QuestBoxesList.end()) {
            Scroll->QuestBoxesList.push_back(this);
        }
    }
    // The quest first: what the progress shows (claim or bar) depends on its state.
    Incendent = model.Incendent;
    // This is only logged: the rest of the model is still applied, and showProgress then treats
    // the cell as having nothing to claim.
    if (!model.Incendent) {
        eng::Log::warning("QuestBox: a cell bound to no quest");
    }
    ImagePath.setValue(model.ImagePath);
    Name.setValue(model.Caption);
    Index = model.Index;
    // Forced, because equal numbers can need different widgets: at 1.0 a completed quest with a
    // waiting reward shows the claim button, while a started one shows a full bar.
    Progress.SetValueAndForceNotify(model.Progress);
    // The frame goes with the quest, not with the cell: a recycled cell may have shown the selection.
    const PanelQuest* panel = window();
    Selected.setValue(panel && panel->isSelected(model.Incendent));
    // Forced, because the countdown was stopped at the top: a cell that goes from one Time quest
    // to another must start a new one although the state is equal.
    IndicatorState.SetValueAndForceNotify(model.IndicatorState);
    // Writes to the slots past the model's last image too. With three images, slots 0 to 2 get
    // paths and 3 to 7 get an empty one, which hides what a recycled cell showed there; images
    // past the eighth are not shown.
    for (std::size_t i = 0; i < RewardImagePaths.size(); ++i) {
        RewardImagePaths[i].setValue(i < model.RewardImages.size() ? model.RewardImages[i] : std::string());
    }
}

void QuestBox::showImage(const std::string& path) {
    eng::Image* image = QuestImage.get();
    if (!image) {
        return;
    }
    // An empty path means no icon and gives no warning, while a path that finds no sprite is
    // logged. Both set a null sprite, so the icon of the quest before does not stay in the cell.
    std::shared_ptr<eng::Sprite> sprite = path.empty() ? nullptr : MyLoad::sprite("icon/" + path, false);
    if (!sprite && !path.empty()) {
        eng::Log::warning("QuestBox: no icon \"icon/" + path + "\" for the quest \"" +
                          (Incendent ? Incendent->Name : std::string()) + "\"");
    }
    image->setSprite(sprite);
}

void QuestBox::showName(const std::string& name) {
    if (name.empty()) {
        return;
    }
    if (eng::Text* text = QuestNameText.get()) {
        text->setText(Localization::GetText(name));
    }
}

void QuestBox::showProgress(float progress) {
    // Claim only what pays: a completed quest whose reward waits, as the detail panel offers it. A
    // claimed one is done with nothing to take; a started one at full progress waits for the engine.
    const bool done = Incendent && QuestPresenter::IsClaimable(*Incendent);
    // This has to come before the clamp: comparisons with NaN are false, so std::clamp would hand
    // it on to the fill amount and to the integer conversion.
    if (std::isnan(progress)) {
        progress = 0;
    }
    // A completed quest with nothing to claim shows a full bar whatever was measured: 0.4 becomes
    // 100%.
    if (Incendent && !done && QuestPresenter::IsCompleted(*Incendent)) {
        progress = 1;
    }
    // Keeps the bar and the text in range: 1.3 shows 100%, -0.2 shows 0%.
    progress = std::clamp(progress, 0.0f, 1.0f);
    if (eng::GameObject* bar = ProgressContainer.get()) {
        // The bar and the claim button take turns: when one is shown the other is hidden, and with
        // the bar hidden the fill and the percentage need no update.
        bar->SetActive(!done);
    }
    setActive(ClaimButton.get(), done);
    if (done) {
        return;
    }
    if (eng::Image* fill = ProgressBar.get()) {
        fill->setFillAmount(progress);
    }
    if (eng::Text* percent = ProgressPercent.get()) {
        // Halves go to the even neighbour: 12.5 shows 12.
        const auto shown = static_cast<long>(std::nearbyint(progress * 100.0f));
        percent->setText(std::to_string(shown) + "%");
    }
}

void QuestBox::showSelected(bool selected) {
    if (eng::Image* plank = QuestPlank.get()) {
        plank->setSprite(selected ? SelectedSprite : NotSelectedSprite);
    }
    if (eng::Image* back = QuestImageBack.get()) {
        back->setSprite(selected ? SelectedBack : NotSelectedBack);
    }
}

void QuestBox::showReward(int slot, const std::string& path) {
    // Awake subscribes all eight slots however many images the cell has, so a slot past the end of
    // RewardImages finds no icon and is skipped.
    eng::Image* icon = slot < static_cast<int>(RewardImages.size())
                           ? RewardImages[static_cast<std::size_t>(slot)].get()
                           : nullptr;
    if (!icon) {
        return;
    }
    eng::Transform* parent = icon->transform()->parent();
    eng::Image* frame = parent ? parent->gameObject()->GetComponent<eng::Image>() : nullptr;
    if (path.empty()) {
        icon->gameObject()->SetActive(false);
        if (frame) {
            // Only the alpha goes to zero. The frame's object stays active, so setting the colour
            // to white is enough to bring it back for the next reward.
            frame->color = eng::Color(1, 1, 1, 0);
        }
        return;
    }
    if (frame) {
        frame->color = eng::Color::white();
    }
    icon->gameObject()->SetActive(true);
    std::shared_ptr<eng::Sprite> sprite = MyLoad::sprite("icon/" + path, false);
    if (!sprite) {
        eng::Log::warning("QuestBox: no reward icon \"icon/" + path + "\" for the quest \"" +
                          (Incendent ? Incendent->Name : std::string()) + "\"");
    }
    // Set even when null, so that a missing icon does not leave the previous reward's picture
    // under the new quest.
    icon->setSprite(sprite);
}

void QuestBox::ProcessIndicators(QuestIndicatorState state) {
    // One countdown at most: a new state ends the one before.
    stopTicker();
    // Null ends the countdown and changes nothing else: the icon, the alarm and the text stay as
    // they were.
    if (state == QuestIndicatorState::Null) {
        return;
    }
    const char* sprite = indicatorSprite(state);
    if (eng::Image* indicator = Indicator.get()) {
        indicator->gameObject()->SetActive(sprite != nullptr);
        if (sprite) {
            indicator->setSprite(MyLoad::sprite(sprite, false));
        }
    }
    setActive(Alarm.get(), state == QuestIndicatorState::Time);
    // Processing the Complete state already marks the quest as looked at, without a touch. Quest
    // can be empty, so it is tested first.
    if (state == QuestIndicatorState::Complete && Incendent && Incendent->Quest) {
        Incendent->Quest->Looked = true;
    }
    if (state != QuestIndicatorState::Time) {
        return;
    }
    // The first tick comes a second later; until then the text would show the time of the quest
    // before.
    if (eng::Text* text = TimerText.get(); text && Incendent && engine()) {
        text->setText(engine()->ParseTimer(*Incendent));
    }
    if (!gameObject()->activeInHierarchy()) {
        return;  // the cell counts again once it is shown
    }
    _ticker = eng::Observables::Interval(1.0f, eng::TimeKind::Real)
                  .Subscribe([this](std::int64_t) { tick(); })
                  .AddTo(this);
}

void QuestBox::tick() {
    ::Veldrin::Incendent::IncendentChecker* checker = engine();
    if (!Incendent || !checker) {
        return;
    }
    float left = 0;
    // One call gives both the text to show and, through its second argument, the number that picks
    // the alarm colour and ends the countdown.
    const std::string shown = checker->ParseTimer(*Incendent, left);
    if (eng::Text* text = TimerText.get()) {
        text->setText(shown);
    }
    if (TimerAlarm* alarm = Alarm.get()) {
        const std::shared_ptr<IncendentConfigCollection> definitions = ParseObjects::instance().incendent();
        const float critical = definitions ? definitions->CriticalTime : 0;
        const float attention = definitions ? definitions->AttentionTime : 0;
        // The limits are exclusive. With a critical time of 60 and an attention time of 300, 59
        // left gives the first state, 60 gives Alarm and 300 gives Normal. Without definitions
        // both limits are 0, so the state stays Normal until the time left is negative.
        alarm->State.setValue(left < critical    ? TimerAlarm::AlarmState::FFFUUUUUUUU
                              : left < attention ? TimerAlarm::AlarmState::Alarm
                                                 : TimerAlarm::AlarmState::Normal);
    }
    if (left <= 0) {
        // At the very limit the timer still runs: the countdown goes on until it has passed.
        const QuestIndicatorState next = QuestPresenter::CheckIndicator(*Incendent, timers());
        if (next != QuestIndicatorState::Time) {
            // The notification runs ProcessIndicators, which disposes of the ticker whose callback
            // is running now, so it stays the last step here.
            IndicatorState.SetValueAndForceNotify(next);
        }
    }
}

// Also turns counting() false, as that reads the same handle. Callers use it whether or not a
// countdown is running.
void QuestBox::stopTicker() {
    _ticker.Dispose();
}

// Takes off the frame of each cell in the list, this one included. An ordinary touch then puts its
// own back, while Repeat and Question open a popup and leave the frames off. The claim button
// comes here as well, through the listener added in Awake.
void QuestBox::Selection() {
    if (Scroll) {
        for (QuestBox* cell : Scroll->QuestBoxesList) {
            cell->Selected.setValue(false);
        }
    }
    if (!Incendent) {
        return;
    }
    // Set before CheckIndicator is asked, so that the new state is worked out from a quest already
    // looked at.
    if (Incendent->Quest) {
        Incendent->Quest->Looked = true;
    }
    // The stored state may be out of date by the time of the touch, so it is worked out again, and
    // the choice of popup below rests on the fresh value.
    IndicatorState.SetValueAndForceNotify(QuestPresenter::CheckIndicator(*Incendent, timers()));
    PanelQuest* panel = window();
    const QuestIndicatorState state = IndicatorState.value();
    if (state == QuestIndicatorState::Repeat) {
        if (::Veldrin::Incendent::RepeatPanel* popup = panel ? panel->RepeatPanel.get() : nullptr) {
            popup->Show(Incendent);
        } else {
            eng::Log::warning("QuestBox: no repeat popup for \"" + Incendent->Name + "\"");
        }
    } else if (state == QuestIndicatorState::Question) {
        if (::Veldrin::Incendent::AddTimePanel* popup = panel ? panel->AddTimePanel.get() : nullptr) {
            popup->Show(Incendent);
        } else {
            eng::Log::warning("QuestBox: no extra-time popup for \"" + Incendent->Name + "\"");
        }
    } else {
        Selected.setValue(true);
        if (panel) {
            panel->SelectQuest(Incendent);
        }
    }
    // Runs after each of the branches, even when a popup was missing, because the quest may have
    // been marked as looked at in any of them.
    if (MenuQuestContainer* hud = panel ? panel->QuestContainer.get() : nullptr) {
        hud->UpdateQuestScroll();
    }
}

// The cell's one way to the window; engine() and timers() go through it and return null when it
// does.
PanelQuest* QuestBox::window() const {
    return Scroll ? Scroll->QuestPanel.get() : nullptr;
}

::Veldrin::Incendent::IncendentChecker* QuestBox::engine() const {
    const PanelQuest* panel = window();
    return panel ? panel->IncendentChecker : nullptr;
}

Veldrin::Timer::TimerChecker* QuestBox::timers() const {
    const PanelQuest* panel = window();
    return panel ? panel->TimerCheck : nullptr;
}

}  // namespace Veldrin::Incendent
