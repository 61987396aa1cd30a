/*
 * Runs the quest window: it opens and closes with a scale tween while holding the game's pause,
 * lists the presented quests, keeps one selected beside the detail panel and draws the tabs.
 * Selection flows through QuestIndex, whose handler sets the arrow buttons, scrolls the list,
 * fills the detail panel and marks the cell. Refreshes go through UpdateQuestScroll, which
 * rebuilds the quests, moves the index along with the selected one and hands new rows to the list
 * after a short delay. Init makes the index subscriptions, so selection and tabs have no effect
 * before it.
 */
#include "game/quests/PanelQuest.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/fx/Observables.h"
#include "engine/fx/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/CanvasSwitcher.h"
#include "game/core/ClickSound.h"
#include "game/core/MApplication.h"
#include "game/core/PanelOption.h"
#include "game/economy/RewardPanel.h"
#include "game/quests/AddTimePanel.h"
#include "game/quests/Incendent.h"
#include "game/quests/IncendentChecker.h"
#include "game/quests/MenuQuestContainer.h"
#include "game/quests/QuestBox.h"
#include "game/quests/QuestInfoPanel.h"
#include "game/quests/QuestMainScroll.h"
#include "game/quests/RepeatPanel.h"
#include "game/quests/TimerChecker.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Incendent::PanelQuest, Veldrin::Incendent::QuestPresenter,
                                "PanelQuest")

namespace Veldrin::Incendent {

namespace {

// The value itself is not used; its initialiser registers the window for injection during static
// initialisation.
[[maybe_unused]] const bool injectable = eng::Injection::Register<PanelQuest>();

constexpr int kRewardNames = 7;

// The reward lines' names as the cells show them: items, then money, then pets, across all the
// quest's rewards, seven in all (empty past the last).
std::vector<std::string> rewardNames(const Incendent& quest) {
    std::vector<std::string> names;
    if (quest.Aftermaths) {
        for (const Aftermath& a : *quest.Aftermaths) {
            for (const auto& line : a.Items) {
                names.push_back(line.name);
            }
        }
        for (const Aftermath& a : *quest.Aftermaths) {
            for (const auto& line : a.Money) {
                names.push_back(line.name);
            }
        }
        for (const Aftermath& a : *quest.Aftermaths) {
            for (const auto& line : a.Pet) {
                names.push_back(line.name);
            }
        }
    }
    // Pads and cuts in one step: three names gain four empty ones, while nine lose the last two,
    // which are pets if the quest gives at least two.
    names.resize(kRewardNames);
    return names;
}

// The reward reveal or the in-game menu keeps the game paused after this window has gone.
bool anotherPanelHoldsPause() {
    if (RewardPanel::Instance && RewardPanel::Instance->isShowing()) {
        return true;
    }
    return PanelOption::IsOpen();
}

// The window's canvas: the outermost canvas above it, else the window itself.
eng::GameObject* canvasOf(eng::GameObject* window) {
    eng::GameObject* found = window;
    // The walk goes on after a hit, so each canvas higher up replaces the one found before and the
    // outermost is left at the end.
    for (eng::Transform* t = window->transform(); t; t = t->parent()) {
        if (t->gameObject()->GetComponent<eng::Canvas>()) {
            found = t->gameObject();
        }
    }
    return found;
}

void setScale(eng::RectTransform* root, float scale) {
    if (root) {
        root->transform()->setLocalScale({scale, scale, scale});
    }
}

}  // namespace

void PanelQuest::reflect(eng::Reflector& r) {
    r.field("Background", &PanelQuest::Background)
        .field("MainScroll", &PanelQuest::MainScroll)
        .field("MainWindowTransform", &PanelQuest::MainWindowTransform)
        .field("QuestContainer", &PanelQuest::QuestContainer)
        .field("InfoPanel", &PanelQuest::InfoPanel)
        .field("RepeatPanel", &PanelQuest::RepeatPanel)
        .field("AddTimePanel", &PanelQuest::AddTimePanel)
        .field("BtnNext", &PanelQuest::BtnNext)
        .field("BtnPrev", &PanelQuest::BtnPrev)
        .field("ButtonToggleInActiveSprite", &PanelQuest::ButtonToggleInActiveSprite)
        .field("ButtonToggleActiveSprite", &PanelQuest::ButtonToggleActiveSprite)
        .field("ButtonIconInActiveSprites", &PanelQuest::ButtonIconInActiveSprites)
        .field("ButtonIconActiveSprites", &PanelQuest::ButtonIconActiveSprites)
        .field("ButtonFolderToggles", &PanelQuest::ButtonFolderToggles)
        .field("ButtonFolderIcons", &PanelQuest::ButtonFolderIcons)
        .field("AboveScroller", &PanelQuest::AboveScroller)
        .field("BelowScroller", &PanelQuest::BelowScroller)
        .method("Show", &PanelQuest::Show)
        .method("Hide", &PanelQuest::Hide)
        .method("ButtonToggle", &PanelQuest::ButtonToggle)
        .method("PrevButton", &PanelQuest::PrevButton)
        .method("NextButton", &PanelQuest::NextButton)
        .method("DeselectQuest", &PanelQuest::DeselectQuest)
        .method("UpdateQuestScroll", &PanelQuest::UpdateQuestScroll);
}

void PanelQuest::Init(::Veldrin::Incendent::IncendentChecker* engine, Veldrin::Timer::TimerChecker* timers,
                      MenuQuestContainer* container, QuestInfoPanel* infoPanel) {
    QuestPresenter::Init(engine, timers);
    // A null container or info panel keeps the reference already set, for example by the content.
    if (container) {
        QuestContainer = container;
    }
    if (infoPanel) {
        InfoPanel = infoPanel;
    }
    // Init can run again with other arguments; the flag keeps each index at one handler, so a
    // change is not handled twice.
    if (!initialised_) {
        initialised_ = true;
        QuestIndex.Subscribe([this](const int& index) { onQuestIndex(index); })
            .AddTo(this)
            .AddTo(subscriptions_);
        ToggleIndex.Subscribe([this](const int& index) { onToggleIndex(index); })
            .AddTo(this)
            .AddTo(subscriptions_);
    }
    // The handler ignores -1, so this clears the index without touching the detail panel or the
    // arrows. The tab is set with a forced notification so that the tabs are drawn even when the
    // index is already 0.
    QuestIndex.setValue(-1);
    ToggleIndex.SetValueAndForceNotify(0);
}

void PanelQuest::inject(eng::DiContainer& container) {
    // The popups come with the HUD's quest corner; the window works without them.
    if (::Veldrin::Incendent::RepeatPanel* repeat =
            container.TryResolve<::Veldrin::Incendent::RepeatPanel>()) {
        RepeatPanel = repeat;
    }
    if (::Veldrin::Incendent::AddTimePanel* more =
            container.TryResolve<::Veldrin::Incendent::AddTimePanel>()) {
        AddTimePanel = more;
    }
    // The engine and the timers are required here, while the HUD container and the detail panel
    // may come back null, which Init accepts.
    Init(&container.Resolve<::Veldrin::Incendent::IncendentChecker>(),
         &container.Resolve<Veldrin::Timer::TimerChecker>(), container.TryResolve<MenuQuestContainer>(),
         container.TryResolve<QuestInfoPanel>());
}

void PanelQuest::Start() {
    PresentedQuest.clear();
    UpdateQuestScroll();
    subscribeToSlot();
}

void PanelQuest::OnDestroy() {
    subscriptions_.Dispose();
    progressTicker_.Dispose();
    scaleTween_.Kill();
    if (open_) {
        // A window destroyed while open leaves no pause behind.
        open_ = false;
        MApplication::fullMenu(false);
        if (!anotherPanelHoldsPause()) {
            MApplication::pause(false);
        }
    }
}

void PanelQuest::subscribeToSlot() {
    std::optional<IncendentChecker::SlotLists> lists = IncendentChecker::CurrentSlotLists();
    // Without slot lists no subscription is made, and the window is then refreshed only by direct
    // calls.
    if (!lists) {
        return;
    }
    // A quest that moves from one list to another can raise both a remove and an add; the second
    // refresh replaces the first one's pending rebind, so the list is rebound once.
    for (IncendentSlotList* list : {&lists->started, &lists->completed, &lists->failed}) {
        list->ObserveAdd()
            .Subscribe([this](const auto&) { UpdateQuestScroll(); })
            .AddTo(this)
            .AddTo(subscriptions_);
        list->ObserveRemove()
            .Subscribe([this](const auto&) { UpdateQuestScroll(); })
            .AddTo(this)
            .AddTo(subscriptions_);
    }
}

void PanelQuest::Show() {
    open_ = true;
    // Drops a shrink still running from Hide; its completion would otherwise call onHidden and
    // close the window just reopened.
    scaleTween_.Kill();
    if (eng::RectTransform* root = MainWindowTransform.get()) {
        setScale(root, 0.25f);
        // Real time keeps the growth independent of the game's clock, which the pause set below
        // may hold.
        scaleTween_ = eng::Tweens::Scale(*root->transform(), eng::Vector3::one(), kShowSeconds)
                          .SetEase(eng::Ease::OutExpo)
                          .SetUpdate(eng::TimeKind::Real);
    }
    if (eng::GameObject* back = Background.get()) {
        back->SetActive(true);
    }
    MApplication::pause(true);
    MApplication::fullMenu(true);
    UpdateQuestScroll();
    // The rows follow the quests while the window is open, as the detail panel does.
    if (progressTicker_.IsDisposed()) {
        progressTicker_ = eng::Observables::Interval(1.0f, eng::TimeKind::Real)
                              .Subscribe([this](std::int64_t) { UpdateProgress(); })
                              .AddTo(this);
    }
    if (ClickSound* click = ClickSound::instance()) {
        click->PlayClick1();
    }
}

// open_ stays true during the shrink and is cleared by onHidden, so the pause lasts until the
// window has gone. A second Hide in that time restarts the shrink from the current scale.
void PanelQuest::Hide() {
    if (!open_) {
        // The engine hides the window before it opens the shop, open or not: a closed window stays off
        // and leaves the pause and the HUD to whoever set them.
        canvasOf(gameObject())->SetActive(false);
        return;
    }
    scaleTween_.Kill();
    progressTicker_.Dispose();
    UpdateQuestScroll();
    if (ClickSound* click = ClickSound::instance()) {
        click->PlayClick1();
    }
    eng::RectTransform* root = MainWindowTransform.get();
    // With nothing to shrink, or with the window already inactive, the closing steps run at once
    // rather than waiting for a tween's completion.
    if (!root || !gameObject()->activeInHierarchy()) {
        onHidden();
        return;
    }
    scaleTween_ = eng::Tweens::Scale(*root->transform(), eng::Vector3::zero(), kHideSeconds)
                      .SetEase(eng::Ease::OutExpo)
                      .SetUpdate(eng::TimeKind::Real)
                      .OnComplete([this] { onHidden(); });
}

// The common end of both ways of closing, with or without the shrink. open_ is cleared first, so
// OnDestroy does not release the pause a second time.
void PanelQuest::onHidden() {
    open_ = false;
    progressTicker_.Dispose();
    if (eng::GameObject* back = Background.get()) {
        back->SetActive(false);
    }
    MApplication::fullMenu(false);
    if (!anotherPanelHoldsPause()) {
        MApplication::pause(false);
    }
    // The shrink ends at scale zero; full size is restored so that the window is visible if its
    // canvas is switched on without Show.
    setScale(MainWindowTransform.get(), 1);
    CanvasSwitcher::SwitchOffCanvas(canvasOf(gameObject()));
}

void PanelQuest::ButtonToggle(int i) {
    ToggleIndex.setValue(i);
}

void PanelQuest::PrevButton() {
    moveSelection(-1);
}

void PanelQuest::NextButton() {
    moveSelection(1);
}

void PanelQuest::moveSelection(int step) {
    // Past either end the selection stays: a place beyond the list would be kept and selected later.
    const int to = QuestIndex.value() + step;
    // With four quests, a step forward from 3 gives 4 and is dropped. With nothing selected the
    // index is -1, so a step forward selects the first quest and a step back gives -2 and does
    // nothing.
    if (to >= 0 && to < static_cast<int>(PresentedQuest.size())) {
        QuestIndex.setValue(to);
    }
}

void PanelQuest::DeselectQuest() {
    if (QuestMainScroll* list = MainScroll.get()) {
        for (QuestBox* cell : list->QuestBoxesList) {
            cell->Selected.setValue(false);
        }
    }
    shownQuest_ = nullptr;
    // A mark still waiting from the last selection would otherwise frame its cell again after the
    // deselection.
    mark_.Dispose();
    // The handler returns early for -1, so the arrows keep the state they had.
    QuestIndex.setValue(-1);
}

// The claim goes to the engine first, so that the HUD and this window both refresh from the state
// after it.
void PanelQuest::ClaimReward(const std::shared_ptr<Incendent>& quest) {
    if (IncendentChecker) {
        IncendentChecker->ClaimReward(quest);
    }
    if (MenuQuestContainer* hud = QuestContainer.get()) {
        hud->UpdateQuestScroll();
    }
    UpdateQuestScroll();
}

void PanelQuest::UpdateQuestScroll() {
    QuestMainScroll* list = MainScroll.get();
    // An inactive list is not refreshed at all, and PresentedQuest keeps its earlier content;
    // SelectQuest therefore rebuilds it when a quest is not found.
    if (!list || !list->isActiveAndEnabled()) {
        return;
    }
    MApplication::fullMenu(true);
    // The order matters: followSelection looks the selected quest up in PresentedQuest, which has
    // to hold the new order by then.
    CheckPresentedQuests();
    followSelection();
    std::vector<QuestMainScroll::QuestModel> models;
    models.reserve(PresentedQuest.size());
    for (std::size_t i = 0; i < PresentedQuest.size(); ++i) {
        const std::shared_ptr<Incendent>& quest = PresentedQuest[i];
        QuestMainScroll::QuestModel& model = models.emplace_back();
        model.Index = static_cast<int>(i);
        model.Name = quest->Name;
        model.Caption = quest->Name;
        if (quest->Quest && quest->Quest->Properties) {
            model.ImagePath = quest->Quest->Properties->Icon.value_or("");
        }
        if (model.ImagePath.empty()) {
            eng::Log::warning("PanelQuest: the quest \"" + quest->Name + "\" has no icon");
        }
        // Without an engine the row shows no progress.
        model.Progress = IncendentChecker ? IncendentChecker->ComputeCompletionPercentage(*quest) : 0.0f;
        model.Incendent = quest;
        model.IndicatorState = CheckIndicator(*quest, TimerCheck);
        model.RewardImages = rewardNames(*quest);
    }
    // Only the newest rows reach the list: a refresh within the 0.02 seconds of the previous one
    // cancels that one's delivery and starts the delay again.
    rebind_.Dispose();
    rebind_ = eng::Observables::Timer(kRebindDelay, eng::TimeKind::Real)
                  .Subscribe([this, models = std::move(models)](std::int64_t) mutable {
                      // The list is looked up again when the timer fires, since the reference may
                      // have become empty during the delay.
                      if (QuestMainScroll* shown = MainScroll.get()) {
                          shown->UpdateQuests(std::move(models));
                      }
                  })
                  .AddTo(this);
}

// The same record wins over another of the same name placed earlier; the name is tried only when
// the record itself is absent. Returns -1 when neither matches. The quest must not be null, as its
// name is read.
int PanelQuest::positionOf(const std::shared_ptr<Incendent>& quest) const {
    const auto at = std::find(PresentedQuest.begin(), PresentedQuest.end(), quest);
    if (at != PresentedQuest.end()) {
        return static_cast<int>(at - PresentedQuest.begin());
    }
    // A record read again since (the same quest by name).
    const auto named =
        std::find_if(PresentedQuest.begin(), PresentedQuest.end(),
                     [&](const std::shared_ptr<Incendent>& q) { return q->Name == quest->Name; });
    return named != PresentedQuest.end() ? static_cast<int>(named - PresentedQuest.begin()) : -1;
}

std::shared_ptr<Incendent> PanelQuest::selectedQuest() const {
    if (const QuestInfoPanel* info = InfoPanel.get()) {
        // A detail panel closed without its Hide (the HUD opens the window so) shows no selection.
        return info->gameObject()->activeSelf() && info->CurrentIncendent == shownQuest_ ? shownQuest_
                                                                                         : nullptr;
    }
    // With no detail panel to ask, the quest last shown counts as selected.
    return shownQuest_;
}

bool PanelQuest::isSelected(const std::shared_ptr<Incendent>& quest) const {
    const std::shared_ptr<Incendent> selected = selectedQuest();
    // A record read again since is the same quest by its name.
    return quest && selected && (quest == selected || quest->Name == selected->Name);
}

void PanelQuest::followSelection() {
    const std::shared_ptr<Incendent> selected = selectedQuest();
    if (!selected) {
        return;
    }
    // The result is -1 when the selected quest is no longer presented; QuestIndex then becomes -1
    // too, while shownQuest_ keeps the quest.
    const int at = positionOf(selected);
    if (at == QuestIndex.value()) {
        return;
    }
    // The flag makes onQuestIndex stop after the arrows. If the selected quest moves from place 2
    // to 0, the previous button is disabled, but the list does not scroll and the detail panel is
    // not filled again. It works because the handler runs inside setValue.
    following_ = true;
    QuestIndex.setValue(at);
    following_ = false;
}

void PanelQuest::UpdateProgress() {
    QuestMainScroll* list = MainScroll.get();
    if (!list || !IncendentChecker) {
        return;
    }
    // The shown cells only: a cell bound later reads its entry, brought up to date here once shown.
    for (QuestBox* cell : list->QuestBoxesList) {
        // Between a refresh and its rebind, or after recycling, a cell's index may point to
        // another quest's entry. Such a cell is skipped, so one quest's progress is not written to
        // another's row. The range is tested before the entry is read.
        const int at = cell->Index;
        if (!cell->Incendent || !cell->gameObject()->activeInHierarchy() || at < 0 ||
            at >= static_cast<int>(list->data.size()) ||
            list->data[static_cast<std::size_t>(at)].Incendent != cell->Incendent) {
            continue;
        }
        const float progress = IncendentChecker->ComputeCompletionPercentage(*cell->Incendent);
        // The entry is updated along with the cell, so that a cell bound to it later starts from
        // this value.
        list->data[static_cast<std::size_t>(at)].Progress = progress;
        // The forced notification runs the cell's progress handlers on each pass, even when the
        // number is unchanged.
        cell->Progress.SetValueAndForceNotify(progress);
    }
}

void PanelQuest::SelectQuest(const std::shared_ptr<Incendent>& quest) {
    if (!quest) {
        return;
    }
    int at = positionOf(quest);
    // A quest missing from PresentedQuest may have been added since the last rebuild, so the
    // quests are gathered once more before giving up.
    if (at < 0) {
        CheckPresentedQuests();
        at = positionOf(quest);
    }
    if (at < 0) {
        eng::Log::warning("PanelQuest: the quest \"" + quest->Name + "\" is not shown");
        return;
    }
    // The place alone is not enough: if place 1 was showing one quest and a refresh put another
    // there, selecting the new one leaves the index at 1 while shownQuest_ still differs. The
    // notification is forced because an unchanged index would not otherwise reach the handler.
    if (at != QuestIndex.value() || shownQuest_ != PresentedQuest[static_cast<std::size_t>(at)]) {
        QuestIndex.SetValueAndForceNotify(at);
    }
}

void PanelQuest::onQuestIndex(int index) {
    const int count = static_cast<int>(PresentedQuest.size());
    // Covers the -1 of no selection as well as an index that a shorter list has left behind.
    if (count == 0 || index < 0 || index >= count) {
        return;
    }
    if (eng::Button* next = BtnNext.get()) {
        // Of five quests, index 4 disables the next button and index 0 the previous one; a single
        // quest disables both.
        next->setInteractable(index != count - 1);
    }
    if (eng::Button* prev = BtnPrev.get()) {
        prev->setInteractable(index != 0);
    }
    if (following_) {
        return;
    }
    if (QuestMainScroll* list = MainScroll.get()) {
        list->ScrollTo(index);
    }
    // A copy rather than a reference: the delayed mark below keeps the quest alive and still
    // compares against it if PresentedQuest is rebuilt in the meantime.
    const std::shared_ptr<Incendent> quest = PresentedQuest[static_cast<std::size_t>(index)];
    // Set before the panel is filled, because selectedQuest accepts the selection only when the
    // panel's quest equals this one.
    shownQuest_ = quest;
    if (QuestInfoPanel* info = InfoPanel.get()) {
        info->Show(quest);
    }
    // Stepping quickly through the quests cancels each earlier mark, so only the last selected
    // cell is framed.
    mark_.Dispose();
    mark_ = eng::Observables::Timer(kMarkDelay, eng::TimeKind::Real)
                .Subscribe([this, quest](std::int64_t) {
                    QuestMainScroll* list = MainScroll.get();
                    if (!list) {
                        return;
                    }
                    // The cell is found by its quest, not by the index, because the list reuses
                    // its cells and may have been reordered during the delay. If no cell holds the
                    // quest, nothing is marked.
                    for (QuestBox* cell : list->QuestBoxesList) {
                        if (cell->Incendent == quest) {
                            cell->Selection();
                            return;
                        }
                    }
                })
                .AddTo(this);
}

void PanelQuest::onToggleIndex(int index) {
    const std::size_t tabs = ButtonFolderToggles.size();
    for (std::size_t i = 0; i < tabs; ++i) {
        // For index 1 of three tabs, the second gets the active sprite and the layer above the
        // list, and the others get the inactive sprite and the layer below.
        const bool active = static_cast<int>(i) == index;
        if (eng::Image* back = ButtonFolderToggles[i].get()) {
            back->setSprite(active ? ButtonToggleActiveSprite : ButtonToggleInActiveSprite);
            if (eng::Transform* layer = (active ? AboveScroller : BelowScroller).get()) {
                back->transform()->SetParent(layer, true);
            }
            // Scale is set back after the change of parent, so that a tab keeps its own size
            // whichever layer it sits in.
            back->transform()->setLocalScale(eng::Vector3::one());
        }
        const auto& icons = active ? ButtonIconActiveSprites : ButtonIconInActiveSprites;
        // Backgrounds, icons and sprites are separate lists filled by the content, so each is
        // checked for length; a tab lacking an icon or a sprite still gets its background.
        if (eng::Image* icon = i < ButtonFolderIcons.size() ? ButtonFolderIcons[i].get() : nullptr;
            icon && i < icons.size()) {
            icon->setSprite(icons[i]);
        }
    }
    // Any tab change cancels the pending return, so pressing tab 2 right after tab 1 gives it its
    // own three frames. The return to 0 starts no new timer, which ends the sequence.
    tabReturn_.Dispose();
    if (index == 1 || index == 2) {
        // Only the first tab has quests of its own so far: the others spring back.
        tabReturn_ = eng::Observables::TimerFrame(kTabReturnFrames)
                         .Subscribe([this](std::int64_t) { ToggleIndex.setValue(0); })
                         .AddTo(this);
    }
}

}  // namespace Veldrin::Incendent
