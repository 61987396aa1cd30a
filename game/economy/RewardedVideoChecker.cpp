/*
 * Drops a reward chest on timers, opens a window when it is tapped and pays out once a rewarded
 * video has been shown. Awake hooks up the triggers and fetches the award data, StartChestTimer
 * schedules DropChest, and ChestClick leads through the canvas switch to Show. From there the
 * player either closes the window or goes on through ShowVideo to VideoHasShown. Show pauses the
 * game, so a path out of the window must end that pause, through endPause or by handing over to
 * the reward panel. Callbacks that touch the component hold a Ref and test it first.
 */
#include "game/economy/RewardedVideoChecker.h"

#include <cstdint>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/fx/Observables.h"
#include "engine/fx/Tweens.h"
#include "engine/math/Random.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/CanvasSwitcher.h"
#include "game/core/ClickSound.h"
#include "game/core/MApplication.h"
#include "game/core/PanelOption.h"
#include "game/core/ParseObjects.h"
#include "game/core/WorldEvents.h"
#include "game/economy/RewardChestAward.h"
#include "game/economy/RewardPanel.h"
#include "game/player/MyPlayer.h"
#include "game/quests/ActionEntityWhereFromGoldGacha.h"
#include "game/services/AdsStatus.h"
#include "game/services/MyAnalytics.h"
#include "game/services/MyAppodeal.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Interface::RewardedChest::RewardedVideoChecker, eng::Component,
                                "RewardedVideoChecker")

namespace Veldrin::Interface::RewardedChest {

namespace {

// The comma expression registers the hook during static initialization and yields true. Instance
// is static and would otherwise keep its old pointer across an engine reset.
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { RewardedVideoChecker::Instance = nullptr; }), true);

void setActive(const eng::Ref<eng::GameObject>& object, bool on) {
    if (object) {
        object->SetActive(on);
    }
}

// The pause is the in-game menu's while it is open.
void endPause() {
    if (!PanelOption::IsOpen()) {
        MApplication::pause(false);
    }
}

}  // namespace

void RewardedVideoChecker::reflect(eng::Reflector& r) {
    r.field("RewardChest", &RewardedVideoChecker::RewardChest)
        .field("ChestTrigger", &RewardedVideoChecker::ChestTrigger)
        .field("ParachuteTrigger", &RewardedVideoChecker::ParachuteTrigger)
        .field("ParachutePanel", &RewardedVideoChecker::ParachutePanel)
        .field("Black", &RewardedVideoChecker::Black)
        .field("Parachute", &RewardedVideoChecker::Parachute)
        .field("Chest", &RewardedVideoChecker::Chest)
        .method("StartChestTimer", &RewardedVideoChecker::StartChestTimer)
        .method("ChestClick", &RewardedVideoChecker::ChestClick)
        .method("ShowVideo", &RewardedVideoChecker::ShowVideo)
        .method("OnCloseClick", &RewardedVideoChecker::OnCloseClick);
}

void RewardedVideoChecker::Awake() {
    Instance = this;
    for (const eng::Ref<eng::Button>& trigger : {ChestTrigger, ParachuteTrigger}) {
        if (trigger) {
            trigger->onClick.AddListener(this, &RewardedVideoChecker::ChestClick);
        }
    }
    if (RewardChest) {
        RewardChest->gameObject()->SetActive(false);
    }
    _award = ParseObjects::instance().RewardChest();
    // Only this scene's own unload ends the drops: a region change unloads other scenes and keeps the
    // island's UI, which no new load announces.
    eng::Ref<RewardedVideoChecker> self(this);
    // The id is kept so that OnDestroy can remove the handler. Comparing scene addresses lets the
    // unload of another scene pass without touching the timers.
    sceneUnloadedId_ = eng::Engine::instance().scenes().sceneUnloaded.add([self](eng::Scene& scene) {
        if (self && self->gameObject()->scene() == &scene) {
            self->stopTimers();
        }
    });
}

void RewardedVideoChecker::OnDestroy() {
    stopTimers();
    // An id of 0 means nothing was registered. The engine is checked as well because instance() is
    // only wanted here while an engine still exists.
    if (sceneUnloadedId_ != 0 && eng::Engine::exists()) {
        eng::Engine::instance().scenes().sceneUnloaded.remove(sceneUnloadedId_);
    }
    sceneUnloadedId_ = 0;
    // A newer component may already have put itself into Instance in its Awake; its pointer must
    // survive the end of this one.
    if (Instance == this) {
        Instance = nullptr;
    }
}

// Cancels both the first-drop timer and the repeating interval, since both are added to
// _disposable. The composite is filled again by the next StartChestTimer. A chest already falling
// is a tween outside it and falls on.
void RewardedVideoChecker::stopTimers() {
    _disposable.Clear();
}

void RewardedVideoChecker::StartChestTimer() {
    if (!_award) {
        return;  // the document's fault was logged when it was read
    }
    // A second call starts the schedule over, with a new first minute, instead of running two
    // schedules side by side.
    stopTimers();
    eng::Ref<RewardedVideoChecker> self(this);
    // The interval is created only inside the first timer's callback, so its 120 seconds count
    // from the first drop: repeats are due 120, 240 and 360 real seconds after it. A tick that
    // finds a menu open is skipped, not postponed; the next chance comes a full period later.
    eng::Observables::Timer(kFirstDrop, eng::TimeKind::Game)
        .Subscribe([self](std::int64_t) {
            if (!self) {
                return;
            }
            self->DropChest();
            eng::Observables::Interval(kRepeat, eng::TimeKind::Real)
                .Subscribe([self](std::int64_t) {
                    // Nor over the in-game menu, which does not count as one for the player.
                    if (self && !MyPlayer::instance().inMenu() && !PanelOption::IsOpen()) {
                        self->DropChest();
                    }
                })
                .AddTo(self->_disposable);
        })
        .AddTo(_disposable);
}

// With a width of 1920 the draw covers [400, 1520), so x is 400 to 1519. At 800 both margins meet
// and the result is 400, the middle; the check also keeps an empty or reversed range from reaching
// draw. The plain function pointer takes only lambdas without captures.
int RewardedVideoChecker::DropX(int width, int (*draw)(int from, int to)) {
    const int margin = static_cast<int>(kMargin);
    if (width - margin <= margin) {
        return width / 2;
    }
    return draw(margin, width - margin);
}

void RewardedVideoChecker::DropChest() {
    if (!RewardChest) {
        return;
    }
    eng::RectTransform& chest = *RewardChest;
    const eng::Device& device = eng::Engine::instance().device();
    // A source of its own: the drops follow real time, and a seeded run's other draws (the quests a
    // weighted list starts) must not depend on how many chests fell.
    const float x = static_cast<float>(DropX(device.screenWidth(), [](int from, int to) {
        return eng::Random::stream(kDropStream).nextInt(from, to);
    }));
    // An earlier fall may still be running, for ChestClick hides the chest without stopping its
    // tween. Left alive, it would move the chest along with the new one.
    eng::Tweens::Kill(&chest);
    chest.setPosition({x, static_cast<float>(device.screenHeight())});
    chest.gameObject()->SetActive(true);
    eng::Ref<eng::RectTransform> held(&chest);
    // The lambdas capture the object behind the reference, not the local name, so they work after
    // this method returns for as long as that object lives. On a screen 1080 high the chest covers
    // 1480 pixels, from 1080 down to -400, in 30 seconds.
    eng::Tweens::To<eng::Vector2>(
        &chest, [&chest] { return chest.position(); },
        [&chest](const eng::Vector2& p) { chest.setPosition(p); }, {x, kBelowScreen}, kFallTime)
        .SetUpdate(eng::TimeKind::Real)
        .OnComplete([held] {
            if (held) {
                held->gameObject()->SetActive(false);
            }
        });
    if (Parachute) {
        eng::Transform& canopy = *Parachute->transform();
        // The loop count of -1 never ends, so the swelling begun by the previous drop has to be
        // killed before another starts. Setting x back to 1 makes the new one begin there and not
        // where the old one was cut off.
        eng::Tweens::Kill(&canopy);
        canopy.setLocalScale({1, canopy.localScale().y, canopy.localScale().z});
        eng::Tweens::Scale(canopy, {1.2f, 1.1f, 1}, 0.5f)
            .SetEase(eng::Ease::InOutSine)
            .SetLoops(-1, eng::LoopType::Yoyo)
            .SetUpdate(eng::TimeKind::Real);
    }
    if (Chest) {
        eng::Transform& box = *Chest->transform();
        eng::Tweens::Kill(&box);
        // Starting at 6 degrees and turning to -6 makes the yoyo swing evenly about upright: one
        // second each way, two for a full sway.
        box.setLocalEulerAngles({0, 0, 6});
        eng::Tweens::LocalRotate(box, {0, 0, -6}, 1)
            .SetEase(eng::Ease::Linear)
            .SetLoops(-1, eng::LoopType::Yoyo)
            .SetUpdate(eng::TimeKind::Real);
    }
}

// The topmost object above the panel, or null without a panel. Switching on and switching off both
// ask here, so they name the same canvas.
eng::GameObject* RewardedVideoChecker::windowCanvas() const {
    return ParachutePanel ? ParachutePanel->transform()->root()->gameObject() : nullptr;
}

// Show is passed as the callback of the canvas switch, so CanvasSwitcher decides when it runs. The
// chest is hidden right here, without waiting for that.
void RewardedVideoChecker::ChestClick() {
    eng::Ref<RewardedVideoChecker> self(this);
    CanvasSwitcher::SwitchOnCanvas(windowCanvas(), [self] {
        if (self) {
            self->Show();
        }
    });
    if (RewardChest) {
        RewardChest->gameObject()->SetActive(false);
    }
}

// Starts the pause that OnCloseClick, a failed video or the end of the payout has to lift.
void RewardedVideoChecker::Show() {
    setActive(Black, true);
    MApplication::pause(true);
    if (ClickSound* sound = ClickSound::instance()) {
        sound->PlayClick2();
    }
    setActive(ParachutePanel, true);
}

void RewardedVideoChecker::ShowVideo() {
    eng::Ref<RewardedVideoChecker> self(this);
    // The pause stays on while the video's outcome is awaited. The failure branch uses nothing of
    // the component, so it can lift the pause even when the component is gone.
    Extention::OnShowAds(MyAppodeal::ShowRewardedVideo(kPlacement), [self](bool shown) {
        if (shown) {
            if (self) {
                self->VideoHasShown();
            }
            return;
        }
        WorldEvents::VideoNotLoad(kPlacement);
        endPause();
    });
    // A close animation may have begun to shrink the window; it must be full size the next time it
    // opens.
    if (ParachutePanel) {
        ParachutePanel->transform()->setLocalScale(eng::Vector3::one());
    }
    CanvasSwitcher::SwitchOffCanvas(windowCanvas());
}

void RewardedVideoChecker::OnCloseClick() {
    if (!ParachutePanel) {
        return;
    }
    eng::Transform& window = *ParachutePanel->transform();
    eng::Ref<RewardedVideoChecker> self(this);
    // The game is paused while the window is open, so the shrinking runs on real time. The rest
    // waits for its end, otherwise the window would vanish before the animation is seen.
    eng::Tweens::Scale(window, eng::Vector3::zero(), 0.35f)
        .SetEase(eng::Ease::OutExpo)
        .SetUpdate(eng::TimeKind::Real)
        .OnComplete([self] {
            if (!self) {
                return;
            }
            endPause();
            // Hidden first and scaled back afterwards, so the full-size window does not flash up
            // again.
            setActive(self->ParachutePanel, false);
            if (self->ParachutePanel) {
                self->ParachutePanel->transform()->setLocalScale(eng::Vector3::one());
            }
            setActive(self->Black, false);
            CanvasSwitcher::SwitchOffCanvas(self->windowCanvas());
        });
}

void RewardedVideoChecker::VideoHasShown() {
    if (!_award) {
        endPause();
        return;
    }
    RewardChestAward::Pick pick = _award->PickRewards();
    if (pick.items.empty() && pick.moneys.empty()) {
        endPause();  // a document of empty groups: no panel will end the pause
        return;
    }
    // The pick holds pointers while the analytics call takes plain lines, hence the copies. They
    // must be made before the moves below empty the pick.
    std::vector<ShopTemplateActionsMoney> reported;
    for (const auto& line : pick.moneys) {
        reported.push_back(*line);
    }
    MyAnalytics::AddCurrency(reported, kPlacement);
    RewardPanel::Show(std::move(pick.items), std::move(pick.moneys), {}, Currency::GOLD,
                      Veldrin::Incendent::ActionEntityWhereFromGoldGacha());
}

}  // namespace Veldrin::Interface::RewardedChest
