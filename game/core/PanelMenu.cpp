/*
 * Drives the main menu from the choice of world type to the scene load. The choice is kept in
 * QualityManager::isLow, which decides the default slot and which saved game is looked up, so a
 * Choose method has to run before a game is started or continued. New games pass through
 * NewGameInSlot, which fills SceneLoadManager's static fields; new and continued games both leave
 * through StartGame, which fills SceneLoader and loads the transition scene. pendingSlot_ carries
 * an explicit slot across the confirmation dialog until Show clears it.
 */
#include "game/core/PanelMenu.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/Utf8.h"
#include "engine/fx/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/Events.h"
#include "game/core/MyOpenURL.h"
#include "game/core/ParseObjects.h"
#include "game/core/QualityManager.h"
#include "game/core/SceneCollection.h"
#include "game/core/SceneLoadManager.h"
#include "game/core/SceneLoader.h"
#include "game/core/SceneOther.h"
#include "game/core/WorldEvents.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/SaveTemp.h"
#include "game/player/MyPlayer.h"
#include "game/services/GDPRCanvas.h"
#include "game/services/MyAnalytics.h"
#include "game/services/MyIAP.h"
#include "game/services/PanelRateUs.h"
#include "game/services/OtherAppManager.h"
#include "game/services/Settings.h"

ENGINE_REGISTER_COMPONENT(PanelMenu, eng::Component)

namespace {

// An unset reference is skipped, so a scene may leave the object out.
void setActive(const eng::Ref<eng::GameObject>& object, bool value) {
    if (object) {
        object->SetActive(value);
    }
}

// A continue button can be pressed only when its world type has a game; its label fades otherwise.
void showContinue(eng::Button* button, eng::Text* label, bool hasGame) {
    if (button) {
        button->setInteractable(hasGame);
    }
    if (label) {
        label->color = eng::Color(1, 1, 1, hasGame ? 1.0f : 0.5f);
    }
}

// A damaged or foreign record may name a region that does not load: the loading screen would never go.
bool regionLoads(const std::string& region) {
    // The region must pass two tests: the scene definitions know it, and its XML resolves under
    // the name with QualityManager's suffix appended. The reason for a failed lookup is dropped,
    // since StartGame logs its own warning.
    const auto definitions = ParseObjects::instance().scene();
    if (!definitions || !definitions->GetScene(region)) {
        return false;
    }
    std::string why;
    return eng::Resources::resolve("scenes/" + region + QualityManager::prefixScene(), {".xml"}, why)
        .has_value();
}

void pulse(eng::Transform* arrow, eng::Image* image, float delay) {
    constexpr float kSeconds = 1.5f;
    constexpr float kScale = 1.2f;
    // Arrow and image are tweened separately, so either may be null. Each yoyo leg lasts 1.5 s, so
    // growing and shrinking back takes 3 s, and the loop count of -1 repeats it without end.
    if (arrow) {
        eng::Tweens::Scale(*arrow, eng::Vector3(kScale, kScale, kScale), kSeconds)
            .SetDelay(delay)
            .SetLoops(-1, eng::LoopType::Yoyo);
    }
    if (image) {
        eng::UiTweens::Fade(*image, 1, kSeconds).SetDelay(delay).SetLoops(-1, eng::LoopType::Yoyo);
    }
}

}  // namespace

void PanelMenu::reflect(eng::Reflector& r) {
    // NewGame is overloaded, so its address needs the cast; the overload without arguments is the
    // one reflected.
    r.field("btnNormalContinue", &PanelMenu::btnNormalContinue)
        .field("textNormalContinue", &PanelMenu::textNormalContinue)
        .field("btnPixelContinue", &PanelMenu::btnPixelContinue)
        .field("textPixelContinue", &PanelMenu::textPixelContinue)
        .field("btnOtherApp", &PanelMenu::btnOtherApp)
        .field("panelAccept", &PanelMenu::panelAccept)
        .field("TutorialWindow", &PanelMenu::TutorialWindow)
        .field("LeftArrow", &PanelMenu::LeftArrow)
        .field("LeftArrowImage", &PanelMenu::LeftArrowImage)
        .field("RightArrow", &PanelMenu::RightArrow)
        .field("RightArrowImage", &PanelMenu::RightArrowImage)
        .field("PixelLogo", &PanelMenu::PixelLogo)
        .field("NormalLogo", &PanelMenu::NormalLogo)
        .field("SelectType", &PanelMenu::SelectType)
        .field("NormalType", &PanelMenu::NormalType)
        .field("PixelType", &PanelMenu::PixelType)
        .field("PRIVACY_POLICY", &PanelMenu::PRIVACY_POLICY)
        .method("Show", &PanelMenu::Show)
        .method("Hide", &PanelMenu::Hide)
        .method("ChooseNormalType", &PanelMenu::ChooseNormalType)
        .method("ChoosePixelType", &PanelMenu::ChoosePixelType)
        .method("ResetType", &PanelMenu::ResetType)
        .method("StartGame", &PanelMenu::StartGame)
        .method("NewGame", static_cast<void (PanelMenu::*)()>(&PanelMenu::NewGame))
        .method("CreateNewGame", &PanelMenu::CreateNewGame)
        .method("YesTutorial", &PanelMenu::YesTutorial)
        .method("NoTutorial", &PanelMenu::NoTutorial)
        .method("TutorialShow", &PanelMenu::TutorialShow)
        .method("TutorialHide", &PanelMenu::TutorialHide)
        .method("PanelAcceptShow", &PanelMenu::PanelAcceptShow)
        .method("PanelAcceptHide", &PanelMenu::PanelAcceptHide)
        .method("BthRateAppClick", &PanelMenu::BthRateAppClick)
        .method("OpenReviewBtn", &PanelMenu::OpenReviewBtn)
        .method("PRIVACYPOLICYOpen", &PanelMenu::PRIVACYPOLICYOpen);
}

void PanelMenu::Init() {
    // Registered here and not on enable, so that the event can reach the window while its object
    // is still inactive and make it show itself.
    Events::instance().AddListener(this, &PanelMenu::OnUILoaded);
}

void PanelMenu::OnDestroy() {
    Events::instance().RemoveListener(this, &PanelMenu::OnUILoaded);
}

void PanelMenu::OnUILoaded(EventUILoaded&) {
    Show();
}

void PanelMenu::Start() {
    MyAnalytics::LaunchApp();
    MyAnalytics::FirstLaunchBegin();
    // The arrows are started here and not in Show because their tweens never end: starting them at
    // each showing would add another set.
    StartArrows();
}

void PanelMenu::StartArrows() {
    pulse(LeftArrow.get(), LeftArrowImage.get(), 0);
    // The right arrow starts 0.8 s after the left one, so the two do not pulse in step.
    pulse(RightArrow.get(), RightArrowImage.get(), 0.8f);
}

void PanelMenu::Show() {
    gameObject()->SetActive(true);
    TutorialHide();
    PanelAcceptHide();
    // NewGame() does not clear the slot it used, so a slot chosen on an earlier visit is forgotten
    // here; otherwise the next new game would take it again.
    pendingSlot_ = -1;
    // Both world types are asked about by an explicit flag, since isLow still holds whatever was
    // chosen last.
    showContinue(btnNormalContinue.get(), textNormalContinue.get(), SaveController::WorldTypeHasGame(false));
    showContinue(btnPixelContinue.get(), textPixelContinue.get(), SaveController::WorldTypeHasGame(true));
    if (btnOtherApp) {
        const OtherAppManager* apps = OtherAppManager::instance();
        btnOtherApp->setInteractable(apps && apps->enable);
    }
    MyPlayer::instance().inMenu(true);
    MyIAP::instance().InitIfNotReady();
    ResetType();
}

void PanelMenu::Hide() {
    gameObject()->SetActive(false);
}

// Goes back to offering both world types but leaves isLow at the last choice. The privacy entry
// belongs to this view alone: it shows when InEU() holds, and both Choose methods hide it.
void PanelMenu::ResetType() {
    setActive(PRIVACY_POLICY, TRV::GDPR::Settings::InEU());
    setActive(NormalLogo, true);
    setActive(PixelLogo, true);
    setActive(SelectType, true);
    setActive(NormalType, false);
    setActive(PixelType, false);
}

// Expects ResetType to have run since the last ChoosePixelType: that method hides NormalLogo, and
// nothing here switches it on again.
void PanelMenu::ChooseNormalType() {
    QualityManager::isLow = false;
    setActive(PixelLogo, false);
    setActive(SelectType, false);
    setActive(NormalType, true);
    setActive(PixelType, false);
    setActive(PRIVACY_POLICY, false);
}

// The mirror of ChooseNormalType: it relies on ResetType for PixelLogo, which it leaves as it is.
void PanelMenu::ChoosePixelType() {
    QualityManager::isLow = true;
    setActive(NormalLogo, false);
    setActive(SelectType, false);
    setActive(NormalType, false);
    setActive(PixelType, true);
    setActive(PRIVACY_POLICY, false);
}

void PanelMenu::StartGame(bool IsNew) {
    // Damaged preferences forget the slot of a game the save folder still holds: a game is started in
    // its world type's own slot, so that is where it continues (its quests and timers are kept there).
    if (!IsNew && SaveController::CurrentSlot() == -1 && WorldTypeHasGame()) {
        eng::Log::warning(
            "main menu: the preferences name no slot for the saved game; continuing it in slot " +
            std::to_string(OwnNewGameSlot()));
        // For example, with isLow set and no slot named, the game continues in slot 1.
        SaveController::SetCurrentSlot(OwnNewGameSlot());
    }
    Hide();
    ParseObjects::Reset();
    // Read after the reset, so from the chosen world type's own files.
    std::string region = kFirstRegion;
    // A new game skips the lookup and begins on kFirstRegion. A continued game whose record has no
    // region, or an empty one, ends up there too.
    if (!IsNew) {
        const auto temp = ParseObjects::instance().Temp();
        if (temp && temp->playerRegion && !temp->playerRegion->empty()) {
            region = *temp->playerRegion;
        }
    }
    // kFirstRegion is the fallback itself, so it is not checked. Any other name that fails, say a
    // saved "Island_X" without a scene, is logged and replaced by "Island_1". The name comes from
    // a save record, hence printableText before it goes into the log.
    if (region != kFirstRegion && !regionLoads(region)) {
        eng::Log::warning("main menu: the saved region \"" + eng::printableText(region) +
                          "\" is no region of this game; continuing on \"" + kFirstRegion + "\"");
        region = kFirstRegion;
    }
    // LoadScene is given only the transition scene's name, so the region travels in SceneLoader's
    // static fields, which must be set before the call.
    SceneLoader::NextScene = region + QualityManager::prefixScene();
    SceneLoader::LoadedInMenu = true;
    eng::Engine::instance().scenes().LoadScene(kTransitionScene, eng::LoadSceneMode::Single);
}

int PanelMenu::OwnNewGameSlot() {
    return QualityManager::isLow ? 1 : 0;
}

bool PanelMenu::WorldTypeHasGame() {
    return SaveController::WorldTypeHasGame(QualityManager::isLow);
}

void PanelMenu::NewGame() {
    // An explicit slot outranks the world type's own, and 0 counts as explicit because only
    // negative values mean none. In the pixel world a pending 0 starts the game in slot 0, while
    // -1 starts it in slot 1.
    NewGameInSlot(pendingSlot_ >= 0 ? pendingSlot_ : OwnNewGameSlot(), Difficult::EASY);
}

void PanelMenu::NewGame(int id, bool isNew) {
    // Stored before branching because the game may start only after the dialog is answered,
    // through a NewGame() that takes no slot. Passing isNew as true does not rule out the
    // question: CreateNewGame still asks when the world type has a game.
    pendingSlot_ = id;
    if (isNew) {
        CreateNewGame();
    } else {
        PanelAcceptShow();
    }
}

void PanelMenu::NewGameInSlot(int slot, Difficult difficult) {
    // Valid slots run from 0 to kSlotCount - 1. Anything else is moved to the world type's own
    // slot rather than refused, so the new game still starts.
    if (slot < 0 || slot >= SaveController::kSlotCount) {
        eng::Log::warning("main menu: a new game in slot " + std::to_string(slot) +
                          ", which does not exist, starts in the world type's own slot");
        slot = OwnNewGameSlot();
    }
    // These static fields outlive the menu scene, which is how slot and difficulty reach the
    // region. They must be complete before StartGame begins the scene change.
    SceneLoadManager::IsNewGame = true;
    SceneLoadManager::NewGameSlot = slot;
    SceneLoadManager::NewGameDifficult = difficult;
    // StartGame(true) skips the repair of a missing slot, so the current slot has to be settled
    // here.
    SaveController::SetCurrentSlot(slot);
    ParseObjects::Clear();
    StartGame(true);
}

// Asks whenever the world type has a game: the slot files say nothing of it, since the game is kept
// in the world type's own records whatever the slot.
void PanelMenu::CreateNewGame() {
    if (WorldTypeHasGame()) {
        // Nothing starts yet: pendingSlot_ keeps the chosen slot for the NewGame() that follows
        // the answer.
        PanelAcceptShow();
    } else {
        NewGame();
        TutorialHide();
    }
}

void PanelMenu::YesTutorial() {
    NewGame();
    TutorialHide();
}

// The tutorial runs in every new game; the answer changes nothing.
void PanelMenu::NoTutorial() {
    NewGame();
    TutorialHide();
}

void PanelMenu::TutorialShow() {
    setActive(TutorialWindow, true);
}

void PanelMenu::TutorialHide() {
    setActive(TutorialWindow, false);
}

void PanelMenu::PanelAcceptShow() {
    setActive(panelAccept, true);
}

void PanelMenu::PanelAcceptHide() {
    setActive(panelAccept, false);
}

void PanelMenu::BthRateAppClick() {
    // The dialog belongs to the shared panels, so both their scene instance and the panel in it
    // are tested before use.
    PanelRateUs* panel = SceneOther::instance ? SceneOther::instance->panelRateUs.get() : nullptr;
    if (!panel) {
        eng::Log::warning("PanelMenu: the shared panels have no rate-us dialog");
        return;
    }
    panel->ShowPanel(false);
}

void PanelMenu::OpenReviewBtn() {
    MyOpenURL::OpenUrlReview();
}

void PanelMenu::PRIVACYPOLICYOpen() {
    // The callback is empty because nothing here waits for the outcome. The instance is fetched
    // only after Show and tested before the second call.
    TRV::GDPR::GDPRCanvas::Show(true, [] {});
    if (auto* screen = TRV::GDPR::GDPRCanvas::instance()) {
        screen->PanelPrivacyClickShowGDPR();
    }
}

void PanelMenu::Load(int i, const std::shared_ptr<SaveLoad>&) {
    // Set first, so StartGame(false) finds a slot named and leaves it alone. Which world continues
    // is still decided by isLow, not by `i`.
    SaveController::SetCurrentSlot(i);
    StartGame(false);
}
