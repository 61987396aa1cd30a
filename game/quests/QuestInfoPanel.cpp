/*
 * Fills and animates the detail view of one selected quest, and passes its claim and paid skips on
 * to the quest engine. Show stores the quest, writes its fixed parts through UpdateInfo and its
 * moving parts through UpdatePercentage, then keeps a one-second ticker that refreshes progress
 * and the action list until the panel is disabled. The methods share CurrentIncendent, and Init
 * has to supply the engine, window and timers before progress, countdown and skips can work.
 * Claiming hides the panel and the window before the reward is asked for, while skipping keeps
 * them open and rebuilds the list.
 */
#include "game/quests/QuestInfoPanel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/fx/Ease.h"
#include "engine/fx/Observables.h"
#include "engine/fx/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/core/ClickSound.h"
#include "game/core/Localization.h"
#include "game/core/MApplication.h"
#include "game/core/MyLoad.h"
#include "game/core/ParseObjects.h"
#include "game/quests/ActionSorter.h"
#include "game/quests/ChestGlow.h"
#include "game/quests/ConditionBox.h"
#include "game/quests/Incendent.h"
#include "game/quests/IncendentChecker.h"
#include "game/quests/IncendentConfigCollection.h"
#include "game/quests/MenuQuestContainer.h"
#include "game/quests/PanelQuest.h"
#include "game/quests/QuestConditionsScroll.h"
#include "game/quests/QuestUi.h"
#include "game/quests/TimerAlarm.h"
#include "game/quests/TimerChecker.h"
#include "platform/text/Numbers.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Incendent::QuestInfoPanel, eng::Component, "QuestInfoPanel")

namespace Veldrin::Incendent {

namespace {

using QuestUi::around;
using QuestUi::setShown;

[[maybe_unused]] const bool injectable = eng::Injection::Register<QuestInfoPanel>();

using Engine = ::Veldrin::Incendent::IncendentChecker;
using Model = QuestConditionsScroll::ConditionModel;

// The settling starts at 0.7 s, before the 0.8 s slide is over, and ends at 0.9 s, so the two
// overlap for a tenth of a second.
constexpr float kSlideSeconds = 0.8f;
constexpr float kSettleAt = 0.7f;
constexpr float kSettleSeconds = 0.2f;

void setText(eng::Text* text, const std::string& value) {
    if (text) {
        text->setText(value);
    }
}

// Quests are matched by name rather than by pointer, and empty slots in the list are passed over.
bool holdsName(const IncendentSlotList& list, const std::string& name) {
    return std::any_of(list.begin(), list.end(),
                       [&](const std::shared_ptr<Incendent>& i) { return i && i->Name == name; });
}

// One reward line as a slot shows it.
struct RewardLine {
    std::string name;
    std::string amount;
};

// Every item line, then every money line, then every pet line; a pet counts one.
std::vector<RewardLine> rewardLines(const Incendent& quest) {
    std::vector<RewardLine> lines;
    if (!quest.Aftermaths) {
        return lines;
    }
    // One pass per kind groups the kinds across all aftermaths: two aftermaths with an item and
    // money each give item, item, money, money.
    for (const Aftermath& a : *quest.Aftermaths) {
        for (const auto& item : a.Items) {
            lines.push_back({item.name, std::to_string(item.amount)});
        }
    }
    for (const Aftermath& a : *quest.Aftermaths) {
        for (const auto& money : a.Money) {
            lines.push_back({money.name, std::to_string(money.amount)});
        }
    }
    for (const Aftermath& a : *quest.Aftermaths) {
        for (const auto& pet : a.Pet) {
            lines.push_back({pet.name, "1"});
        }
    }
    return lines;
}

// The engine's skip acts on every kind but the button's, for the two currencies it can charge.
bool skippable(const Action& action) {
    return !action.Check && action.CurrencySkip &&
           (*action.CurrencySkip == Currency::GOLD || *action.CurrencySkip == Currency::SAPPHIRE) &&
           action.type() != ActionType::Null;
}

// What the engine's skip takes: the cost itself, or the cost times the units still missing, so that the
// price on the button is the price paid.
int skipPrice(Action& action, Incendent& quest, Engine* engine) {
    // Without an engine the missing units are unknown, so the plain cost stands in. With 3 units
    // missing at 2.5 each, 7.5 is cut to 7. A negative product gives 0, and so does NaN, because
    // std::max returns its first argument when the comparison fails.
    const float raw = action.Switch == SkipSwitch::constant || !engine
                          ? action.Cost
                          : engine->DiffEntities(action, quest) * action.Cost;
    return static_cast<int>(std::max(0.0f, std::trunc(raw)));
}

// Takes a fraction from 0 to 1: 0.125 becomes 12.5 and reads "12%", while 0.375 becomes 37.5 and
// reads "38%".
std::string percentText(float fraction) {
    // Halves to even, as the default rounding mode does.
    return std::to_string(static_cast<long>(std::nearbyint(fraction * 100))) + "%";
}

// World-space moves along one axis: the other follows whatever moves the element meanwhile (the
// panel slides sideways while its parts settle up and down).
eng::Tween moveX(eng::RectTransform& rect, float to, float seconds) {
    // The getter and setter hold the element by reference, so the tween must end before the
    // element is destroyed.
    return eng::Tweens::To<float>(
        &rect, [&rect] { return rect.position().x; },
        [&rect](const float& x) {
            rect.setPosition({x, rect.position().y});
        },
        to, seconds);
}

eng::Tween moveY(eng::RectTransform& rect, float to, float seconds) {
    return eng::Tweens::To<float>(
        &rect, [&rect] { return rect.position().y; },
        [&rect](const float& y) {
            rect.setPosition({rect.position().x, y});
        },
        to, seconds);
}

void nudgeY(eng::RectTransform* rect, float by) {
    if (rect) {
        const eng::Vector2 at = rect->position();
        rect->setPosition({at.x, at.y + by});
    }
}

// Moves the element under another parent, keeping its place on screen.
void reattach(eng::RectTransform& rect, eng::RectTransform& parent) {
    // A pending layout would make the position read here stale, so it runs first. The position is
    // written again after the change of parent.
    eng::UISystem::instance().layoutIfDirty();
    const eng::Vector2 at = rect.position();
    rect.transform()->SetParent(parent.transform(), true);
    rect.setPosition(at);
}

// The 0 for a missing element is never animated to, as playEntrance adds no move for a null
// element.
float yOf(const eng::RectTransform* rect) {
    return rect ? rect->position().y : 0.0f;
}

}  // namespace

// The engine, window and timer references are not listed here, since they arrive through Init.
void QuestInfoPanel::reflect(eng::Reflector& r) {
    r.field("ConditonScroll", &QuestInfoPanel::ConditonScroll)
        .field("QuestImage", &QuestInfoPanel::QuestImage)
        .field("QuestCaptionText", &QuestInfoPanel::QuestCaptionText)
        .field("QuestDescriptionText", &QuestInfoPanel::QuestDescriptionText)
        .field("ProgressBar", &QuestInfoPanel::ProgressBar)
        .field("RewardImages", &QuestInfoPanel::RewardImages)
        .field("RewardCountText", &QuestInfoPanel::RewardCountText)
        .field("Alarm", &QuestInfoPanel::Alarm)
        .field("ProgressContainer", &QuestInfoPanel::ProgressContainer)
        .field("ClaimButton", &QuestInfoPanel::ClaimButton)
        .field("ProgressPercent", &QuestInfoPanel::ProgressPercent)
        .field("TimerText", &QuestInfoPanel::TimerText)
        .field("TimerBack", &QuestInfoPanel::TimerBack)
        .field("ActiveClaimText", &QuestInfoPanel::ActiveClaimText)
        .field("InActiveClaimText", &QuestInfoPanel::InActiveClaimText)
        .field("RewardContainer", &QuestInfoPanel::RewardContainer)
        .field("GrayBack", &QuestInfoPanel::GrayBack)
        .field("RewardCaptionImage", &QuestInfoPanel::RewardCaptionImage)
        .field("CaptionContainer", &QuestInfoPanel::CaptionContainer)
        .field("Glow", &QuestInfoPanel::Glow)
        .field("InCurve", &QuestInfoPanel::InCurve)
        .method("Hide", &QuestInfoPanel::Hide)
        .method("ClaimClick", &QuestInfoPanel::ClaimClick)
        .method("UpdatePercentage", &QuestInfoPanel::UpdatePercentage)
        .method("UpdateConditionScroll", &QuestInfoPanel::UpdateConditionScroll);
}

void QuestInfoPanel::Init(Engine* engine, PanelQuest* window, Veldrin::Timer::TimerChecker* timers) {
    IncendentChecker = eng::Ref<Engine>(engine);
    _panelQuest = eng::Ref<PanelQuest>(window);
    _timerChecker = eng::Ref<Veldrin::Timer::TimerChecker>(timers);
}

void QuestInfoPanel::inject(eng::DiContainer& container) {
    container.Call(*this, &QuestInfoPanel::Init);
}

// --- Showing and hiding ----------------------------------------------------------------------------

void QuestInfoPanel::Show(std::shared_ptr<Incendent> quest) {
    // A null quest leaves the panel as it was, with the previous quest and its ticker untouched.
    if (!quest) {
        eng::Log::warning("QuestInfoPanel: no quest to show");
        return;
    }
    if (ClickSound* click = ClickSound::instance()) {
        click->PlayClick5();
    }
    CurrentIncendent = std::move(quest);
    // Texts and progress are filled in before the panel is activated, so it does not appear with
    // the previous quest's contents.
    UpdateInfo();
    UpdatePercentage();
    // One ticker however often the panel is shown; every hide releases it.
    if (_ticker.IsDisposed()) {
        _ticker = eng::Observables::Interval(1, eng::TimeKind::Real)
                      .Subscribe([this](std::int64_t) {
                          UpdatePercentage();
                          // The actions' counts move on with the play as the bar does.
                          UpdateConditionScroll();
                      })
                      .AddTo(this)
                      .AddTo(_disposables);
    }
    // Choosing another quest while the panel is open only refreshes it; the entrance plays just
    // when the panel comes out of hiding.
    if (gameObject()->activeSelf()) {
        return;
    }
    gameObject()->SetActive(true);
    playEntrance();
}

void QuestInfoPanel::playEntrance() {
    eng::RectTransform* panel = eng::rectOf(gameObject());
    eng::RectTransform* caption = CaptionContainer.get();
    eng::RectTransform* rewards = RewardContainer.get();
    if (!panel || !caption || !rewards) {
        return;
    }
    // An entrance still under way is brought to its end first, so that the positions measured
    // below are resting places and not points along the way.
    _entrance.Kill(eng::KillMode::Complete);
    // The panel was hidden until now: its parts have their places once the layout has run.
    eng::UISystem::instance().layoutIfDirty();
    const eng::Device& device = eng::Engine::instance().device();
    // Shifting the rewards by d puts them a fifth of the screen height below the caption. With a
    // height of 1920, the caption at 1500 and the rewards at 600, d is 900 - 384 = 516, and the
    // rewards start at 1116.
    const float d =
        caption->position().y - rewards->position().y - static_cast<float>(device.screenHeight() / 5);
    const float homeX = panel->position().x;
    // The panel starts one screen width to the right of its place; homeX was read before this move
    // and is where the slide ends.
    panel->setPosition({homeX + static_cast<float>(device.screenWidth()), panel->position().y});

    eng::RectTransform* gray = GrayBack.get();
    eng::RectTransform* list = ConditonScroll ? eng::rectOf(ConditonScroll->gameObject()) : nullptr;
    // The resting heights have to be read before the nudges below, as they are the targets the
    // parts settle back to.
    const float rewardsY = yOf(rewards);
    const float grayY = yOf(gray);
    const float listY = yOf(list);
    nudgeY(rewards, d);
    nudgeY(gray, d);
    nudgeY(list, d);
    eng::RectTransform* rewardCaption = RewardCaptionImage.get();
    eng::UISystem::instance().layoutIfDirty();
    // The reward caption gets no nudge of its own: it is measured after the rewards moved, on the
    // footing that it moved with them. A reading of 1216 with d = 516 therefore makes its target
    // 700.
    const float captionY = yOf(rewardCaption);
    if (rewardCaption) {
        // While it hangs under the caption container, the settling of the rewards does not carry
        // it along, and its own tween alone sets its height.
        reattach(*rewardCaption, *caption);
    }

    // A curve name that is not recognised falls back to OutCubic, so a wrong value in the data
    // still gives a slide.
    const eng::Ease slide = eng::easeFromName(InCurve).value_or(eng::Ease::OutCubic);
    eng::Sequence entrance = eng::Tweens::NewSequence();
    entrance.Insert(0, moveX(*panel, homeX, kSlideSeconds).SetEase(slide));
    entrance.Insert(kSettleAt, moveY(*rewards, rewardsY, kSettleSeconds).SetEase(eng::Ease::Linear));
    if (gray) {
        entrance.Insert(kSettleAt, moveY(*gray, grayY, kSettleSeconds).SetEase(eng::Ease::Linear));
    }
    if (rewardCaption) {
        entrance.Insert(kSettleAt,
                        moveY(*rewardCaption, captionY - d, kSettleSeconds).SetEase(eng::Ease::Linear));
    }
    if (list) {
        entrance.Insert(kSettleAt, moveY(*list, listY, kSettleSeconds).SetEase(eng::Ease::Linear));
    }
    // The callback runs 0.9 s later, so it holds handles it can test instead of raw pointers. It
    // gives the reward caption back to the rewards, which the next entrance relies on when it
    // measures.
    eng::Ref<eng::RectTransform> captionHandle(rewardCaption);
    eng::Ref<eng::RectTransform> rewardsHandle(rewards);
    entrance.InsertCallback(kSettleAt + kSettleSeconds, [captionHandle, rewardsHandle] {
        if (captionHandle && rewardsHandle) {
            reattach(*captionHandle, *rewardsHandle);
        }
    });
    // Real time keeps the entrance on the same clock as the progress ticker.
    entrance.SetUpdate(eng::TimeKind::Real).SetTarget(gameObject());
    _entrance = entrance;
}

// CurrentIncendent stays set after a hide. Deactivating an active panel also runs OnDisable, so
// the ticker may already be released when the list is cleared here; clearing an empty list changes
// nothing.
void QuestInfoPanel::Hide() {
    gameObject()->SetActive(false);
    if (PanelQuest* window = _panelQuest.get()) {
        window->DeselectQuest();
    }
    _disposables.Clear();
    if (ClickSound* click = ClickSound::instance()) {
        click->PlayClick1();
    }
}

void QuestInfoPanel::OnDisable() {
    // The window may hide the panel without Hide: the ticker goes all the same.
    _disposables.Clear();
    // Stopping halfway would leave the parts displaced, and the next entrance would take those
    // places for their resting ones.
    _entrance.Kill(eng::KillMode::Complete);
}

void QuestInfoPanel::OnDestroy() {
    // Clear leaves the container usable for the next Show, whereas Dispose closes it for good,
    // which is right only when the panel itself goes.
    _disposables.Dispose();
}

// --- What the panel shows --------------------------------------------------------------------------

void QuestInfoPanel::UpdateInfo() {
    // The delayed list refresh below is tied to the component and not to _disposables, so a hide
    // does not cancel it. UpdateConditionScroll then returns early because the list is inactive.
    Incendent* quest = CurrentIncendent.get();
    if (!quest) {
        return;
    }
    // The list's layout settles over the next frames.
    eng::Observables::TimerFrame(5).Subscribe([this](std::int64_t) { UpdateConditionScroll(); }).AddTo(this);

    // Points into the quest's own data and is null when either optional part is absent, so each
    // use below tests it first.
    const QuestProperties* card =
        quest->Quest && quest->Quest->Properties ? &*quest->Quest->Properties : nullptr;
    if (QuestImage) {
        if (card && card->Icon) {
            const std::string path = "icon/" + *card->Icon;
            // A named picture that does not load shows the placeholder for its path, while a quest
            // without an icon gets no sprite at all.
            std::shared_ptr<eng::Sprite> sprite = MyLoad::sprite(path, false);
            if (!sprite) {
                eng::Log::warning("QuestInfoPanel: quest \"" + quest->Name + "\" has no picture " + path);
            }
            QuestImage->setSprite(sprite ? sprite : eng::Sprite::missing(path));
        } else {
            eng::Log::warning("QuestInfoPanel: quest \"" + quest->Name + "\" has no icon");
            QuestImage->setSprite(nullptr);
        }
    }
    // A missing text only adds a warning; the caption still shows whatever GetText returned for
    // the name.
    const std::string caption = Localization::GetText(quest->Name);
    if (!Localization::HasText(quest->Name)) {
        eng::Log::warning("QuestInfoPanel: quest \"" + quest->Name + "\" has no name text");
    }
    setText(QuestCaptionText.get(), caption);
    if (card && card->Description) {
        if (!Localization::HasText(*card->Description)) {
            eng::Log::warning("QuestInfoPanel: quest \"" + quest->Name +
                              "\" has no text for its description " + *card->Description);
        }
        setText(QuestDescriptionText.get(), CheckPlacers(*card->Description));
    } else {
        eng::Log::warning("QuestInfoPanel: quest \"" + quest->Name + "\" has no description");
        setText(QuestDescriptionText.get(), std::string());
    }
    // A pair of this panel and its handler counts once, however often the panel is shown.
    if (ClaimButton) {
        ClaimButton->onClick.AddListener(this, &QuestInfoPanel::ClaimClick);
    }
    showRewards();
}

void QuestInfoPanel::showRewards() {
    // Dereferenced without a test: callers must make sure a quest is set, as UpdateInfo does.
    const Incendent& quest = *CurrentIncendent;
    const std::vector<RewardLine> lines = rewardLines(quest);
    // At most six slots are used, fewer if fewer images are wired up. Reward lines beyond that are
    // not shown.
    const std::size_t slots = std::min<std::size_t>(kRewardSlots, RewardImages.size());
    for (std::size_t i = 0; i < slots; ++i) {
        eng::Image* image = RewardImages[i].get();
        eng::Text* count = i < RewardCountText.size() ? RewardCountText[i].get() : nullptr;
        // The surrounding object counts as a frame only when it is not the image's own object;
        // otherwise tinting the frame would tint the reward picture.
        eng::GameObject* frameObject = around(image);
        eng::Image* frame = frameObject && frameObject != (image ? image->gameObject() : nullptr)
                                ? frameObject->GetComponent<eng::Image>()
                                : nullptr;
        if (i < lines.size()) {
            if (frame) {
                frame->color = eng::Color(1, 1, 1, 1);
            }
            if (image) {
                const std::string path = "icon/" + lines[i].name;
                std::shared_ptr<eng::Sprite> sprite = MyLoad::sprite(path, false);
                if (!sprite) {
                    eng::Log::warning("QuestInfoPanel: quest \"" + quest.Name +
                                      "\" has a reward without picture " + path);
                }
                image->setSprite(sprite ? sprite : eng::Sprite::missing(path));
                setShown(image, true);
            }
            setText(count, lines[i].amount);
        } else {
            // Slots past the last line are emptied explicitly, since they may still hold the
            // previous quest's rewards. With two lines and six slots, the last four are cleared.
            // The frame is hidden through its alpha, so its object stays active.
            setShown(image, false);
            if (frame) {
                frame->color = eng::Color(1, 1, 1, 0);
            }
            setText(count, std::string());
        }
    }
}

std::string QuestInfoPanel::CheckPlacers(const std::string& key) const {
    std::string text = Localization::GetText(key);
    const Incendent* quest = CurrentIncendent.get();
    // Text without placers, or a quest without completion conditions, comes back unsubstituted.
    if (!ConditionBox::HasPlacers(text) || !quest || quest->Completes.empty()) {
        return text;
    }
    std::string whats, froms, withs;
    // The three strings are passed along from action to action, so the names of all actions in the
    // first condition can gather in them before the single replacement.
    for (const std::shared_ptr<Action>& action : quest->Completes.front().Actions) {
        if (action) {
            Engine::CheckSinglePlacer(*action, whats, froms, withs);
        }
    }
    return ConditionBox::ReplacePlacers(std::move(text), whats, froms, withs);
}

bool QuestInfoPanel::claimable() const {
    const Incendent* quest = CurrentIncendent.get();
    return quest && QuestPresenter::IsClaimable(*quest);
}

bool QuestInfoPanel::started() const {
    const Incendent* quest = CurrentIncendent.get();
    // There may be no current slot lists, in which case no quest counts as started and no skip is
    // offered.
    std::optional<Engine::SlotLists> lists = Engine::CurrentSlotLists();
    return quest && lists && holdsName(lists->started, quest->Name);
}

void QuestInfoPanel::UpdatePercentage() {
    Incendent* quest = CurrentIncendent.get();
    if (!quest) {
        return;
    }
    Engine* engine = IncendentChecker.get();
    eng::GameObject* claimArea = around(ClaimButton.get());
    // A claimable quest is settled first and returns early, so neither the engine's percentage nor
    // the time limit can hold back its claim button.
    if (claimable()) {
        setShown(claimArea, true);
        if (ClaimButton) {
            ClaimButton->setInteractable(true);
        }
        setShown(ActiveClaimText.get(), true);
        setShown(InActiveClaimText.get(), false);
        setShown(TimerBack.get(), false);
        if (ProgressBar) {
            ProgressBar->setFillAmount(1);
        }
        setText(ProgressPercent.get(), "100%");
        if (Glow) {
            Glow->CompleteGlow();
        }
        return;
    }
    float p = engine ? engine->ComputeCompletionPercentage(*quest) : 0.0f;
    // NaN has to be caught before the clamp, because its comparisons are all false and std::clamp
    // would hand it through. A value of 1.3 becomes 1.
    p = std::isnan(p) ? 0.0f : std::clamp(p, 0.0f, 1.0f);
    if (const auto lists = Engine::CurrentSlotLists(); lists && holdsName(lists->completed, quest->Name)) {
        p = 1;  // claimed already: done, with nothing more to take
    }
    if (Glow) {
        Glow->Stop();
    }
    setShown(ProgressContainer.get(), true);
    if (ProgressBar) {
        ProgressBar->setFillAmount(p);
    }
    setText(ProgressPercent.get(), percentText(p));

    Veldrin::Timer::TimerChecker* timers = _timerChecker.get();
    const IncendentTimerProperties* limit =
        quest->Properties && quest->Properties->Timer ? &*quest->Properties->Timer : nullptr;
    // Three answers are possible: no value when there is no positive limit or no timer service,
    // false while time remains, and true once it has run out.
    const std::optional<bool> exceeded = limit && limit->Timer > 0 && timers
                                             ? timers->CheckTimer(limit->TimerGuid, limit->Timer)
                                             : std::nullopt;
    // Holds only for a present value of false. An absent limit and an expired one both fall
    // through to the disabled claim button below.
    if (exceeded == false) {
        setShown(claimArea, false);
        setShown(TimerBack.get(), true);
        if (Alarm && engine) {
            float secondsLeft = 0;
            // ParseTimer returns the text and also fills secondsLeft, which the alarm state below
            // depends on.
            setText(TimerText.get(), engine->ParseTimer(*quest, secondsLeft));
            std::shared_ptr<IncendentConfigCollection> definitions = ParseObjects::instance().incendent();
            const float critical = definitions ? definitions->CriticalTime : 0;
            const float attention = definitions ? definitions->AttentionTime : 0;
            // The smaller threshold is tested first. With critical 60 and attention 300, 45
            // seconds gives the first state, 200 gives Alarm and 300 gives Normal. Without
            // definitions both are 0, so any time left is Normal.
            Alarm->State.setValue(secondsLeft < critical    ? TimerAlarm::AlarmState::FFFUUUUUUUU
                                  : secondsLeft < attention ? TimerAlarm::AlarmState::Alarm
                                                            : TimerAlarm::AlarmState::Normal);
        }
        return;
    }
    setShown(TimerBack.get(), false);
    setShown(claimArea, true);
    if (ClaimButton) {
        // The button stays visible but cannot be pressed, with the inactive caption in place of
        // the active one.
        ClaimButton->setInteractable(false);
    }
    setShown(InActiveClaimText.get(), true);
    setShown(ActiveClaimText.get(), false);
}

// --- The action list -------------------------------------------------------------------------------

void QuestInfoPanel::UpdateConditionScroll() {
    QuestConditionsScroll* list = ConditonScroll.get();
    Incendent* quest = CurrentIncendent.get();
    if (!list || !list->isActiveAndEnabled() || !quest) {
        return;
    }
    MApplication::fullMenu(true);
    std::vector<std::shared_ptr<Action>> actions;
    // The actions of all conditions go into one flat list, without the null entries, so the loops
    // below may dereference freely.
    for (const Condition& condition : quest->Completes) {
        for (const std::shared_ptr<Action>& action : condition.Actions) {
            if (action) {
                actions.push_back(action);
            }
        }
    }
    // The stable sort keeps actions that ActionSorter ranks equal in their configured order, so
    // rows do not swap places between the ticker's refreshes.
    std::stable_sort(actions.begin(), actions.end(), ActionSorter{});

    Engine* engine = IncendentChecker.get();
    const bool running = started();
    std::vector<Model> models;
    models.reserve(actions.size());
    for (const std::shared_ptr<Action>& action : actions) {
        Model& m = models.emplace_back();
        // The new model is already counted, so the first one gets index 0. The index follows the
        // sorted order, not the configured one.
        m.Index = static_cast<int>(models.size()) - 1;
        // The action's own icon comes first, then the name of its first target; with neither, the
        // path stays empty.
        if (action->Icon) {
            m.ImagePath = *action->Icon;
        } else if (const WhatList* whats = action->whats();
                   whats && *whats && !(*whats)->empty() && (*whats)->front()) {
            m.ImagePath = (*whats)->front()->Name;
        }
        // A done action shows its check even where a skip price is set. Open actions of a quest
        // that is not running keep the default state None and get no price.
        if (action->Check) {
            m.CheckState = CheckConditionVisualState::Check;
        } else if (running && skippable(*action)) {
            m.CheckState = CheckConditionVisualState::Cost;
            m.Currency = *action->CurrencySkip;
            m.Cost = skipPrice(*action, *quest, engine);
        }
        m.Action = action;
        float count = 0;
        if (engine) {
            // Only the count written to the last argument is used here. Without an engine it stays
            // 0.
            engine->PercentEntities(*action, *quest, count);
        }
        // A done action reads as done, and a count past what is needed stops at it (a skip checks the
        // action without the count, and a stock can hold more than the quest asks).
        if (action->Check) {
            count = action->Amount;
        } else if (action->Amount > 0 && count > action->Amount) {
            count = action->Amount;
        }
        m.ConditionCount = plat::formatFloat(count) + "/" + plat::formatFloat(action->Amount);
        m.MainText = action->Text.value_or(std::string());
    }
    // The whole list is replaced on each refresh, so the cells never mix old models with new ones.
    list->UpdateQuests(std::move(models));
}

void QuestInfoPanel::SkipAction(Action& action) {
    Incendent* quest = CurrentIncendent.get();
    Engine* engine = IncendentChecker.get();
    if (!quest || !engine) {
        return;
    }
    // Only what the list offers: an unchecked action the engine can charge for, of a running quest.
    if (!skippable(action) || !started()) {
        eng::Log::warning("QuestInfoPanel: an action of quest \"" + quest->Name + "\" cannot be skipped");
        return;
    }
    // The engine decides whether the skip goes through; Check on the action afterwards is the sign
    // that it did.
    engine->SkipAction(action, *quest);
    if (action.Check) {
        // The quest's last open action may have gone: it completes now, and the list shows its claim
        // on the next frame rather than at the engine's next round.
        engine->CheckCompletes();
        UpdatePercentage();
    }
    // Runs for a refused skip as well, so prices and counts are brought up to date either way.
    UpdateConditionScroll();
}

void QuestInfoPanel::ClaimClick() {
    // A copy of its own keeps the quest alive until ClaimReward, whatever the hiding in between
    // does to CurrentIncendent. The claimable test is repeated because the button's state can be
    // up to a second old.
    const std::shared_ptr<Incendent> quest = CurrentIncendent;
    if (!quest || !claimable()) {
        return;
    }
    // Panel, window and HUD scroller close first and the reward is claimed last, so the claim
    // starts with the quest window out of the way.
    Hide();
    if (PanelQuest* window = _panelQuest.get()) {
        window->Hide();
        if (MenuQuestContainer* hud = window->QuestContainer.get()) {
            hud->CloseScroller();
        }
    }
    if (Engine* engine = IncendentChecker.get()) {
        engine->ClaimReward(quest);
    }
}

}  // namespace Veldrin::Incendent
