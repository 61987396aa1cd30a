/*
 * Moves settings between the controls, their stored values in MyGameManager and the systems that
 * use them. UpdateAll goes from store to controls and live systems, while the slider and toggle
 * handlers go from a control to the store and on to the live system. Both quality buttons meet in
 * updateQuality, which reloads the extra scenes when the level has changed. Steps owned by other
 * systems run through the hooks in SettingsFlowSeams, which may be empty and are tested before the
 * call. SaveAndExit is the one asynchronous path: it ends in afterSaveAndExit once the save calls
 * back.
 */
#include "game/core/PanelSettings.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/animals/DinoBase.h"
#include "game/core/AverageFPS.h"
#include "game/core/Localization.h"
#include "game/core/MyGameManager.h"
#include "game/core/MyMusic.h"
#include "game/core/MyOpenURL.h"
#include "game/core/MySound.h"
#include "game/core/PanelOption.h"
#include "game/core/RenderSeam.h"
#include "game/core/WorldEvents.h"
#include "game/persistence/SaveController.h"
#include "game/player/MyPlayer.h"
#include "game/player/PanelInteraction.h"
#include "game/services/MyAnalytics.h"
#include "game/services/NewsLocalization.h"

ENGINE_REGISTER_COMPONENT(PanelSettings, eng::Component)

namespace {

// The comma expression gives the constant its value while registering the hook as a side effect.
// The hook replaces the whole struct, so functions plugged in before a reset do not outlive it.
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { SettingsFlowSeams::instance() = SettingsFlowSeams{}; }), true);

void missing(const char* what) {
    eng::Log::warning(std::string("PanelSettings: ") + what + " is not available yet; nothing done");
}

// Leaves out the change notification, because a refresh from the store must not come back as user
// input and be written to the store again after rounding.
void setSliderQuietly(eng::Slider* slider, float value) {
    if (slider && slider->value() != value) {
        slider->SetValueWithoutNotify(value);
    }
}

// An unassigned slider counts as 0, so its handler stores the low end of the range: volume 0, or
// the minimum sensitivity or distance.
float sliderValue(const eng::Ref<eng::Slider>& slider) {
    return slider ? slider->value() : 0.0f;
}

}  // namespace

SettingsFlowSeams& SettingsFlowSeams::instance() {
    static SettingsFlowSeams seams;
    return seams;
}

void PanelSettings::reflect(eng::Reflector& r) {
    r.field("sliderSound", &PanelSettings::sliderSound)
        .field("sliderMusic", &PanelSettings::sliderMusic)
        .field("sliderSensitivity", &PanelSettings::sliderSensitivity)
        .field("sliderAutoDistance", &PanelSettings::sliderAutoDistance)
        .field("checkmarkEnergySaving", &PanelSettings::checkmarkEnergySaving)
        .field("checkmarkShadows", &PanelSettings::checkmarkShadows)
        .field("toggleAutoTarget", &PanelSettings::toggleAutoTarget)
        .field("toggleHardcore", &PanelSettings::toggleHardcore)
        .field("imglang", &PanelSettings::imglang)
        .field("langLocaliz", &PanelSettings::langLocaliz)
        .method("Init", &PanelSettings::Init)
        .method("UpdateAll", &PanelSettings::UpdateAll)
        .method("SliderMusic", &PanelSettings::SliderMusic)
        .method("SliderSound", &PanelSettings::SliderSound)
        .method("SliderSensitivity", &PanelSettings::SliderSensitivity)
        .method("SliderAutoDistance", &PanelSettings::SliderAutoDistance)
        .method("ToggleAutoTarget", &PanelSettings::ToggleAutoTarget)
        .method("ToggleEnergySaving", &PanelSettings::ToggleEnergySaving)
        .method("ToggleShadow", &PanelSettings::ToggleShadow)
        .method("SwitchLang", &PanelSettings::SwitchLang)
        .method("SetDifficult", &PanelSettings::SetDifficult)
        .method("FollowVK", &PanelSettings::FollowVK)
        .method("FollowFB", &PanelSettings::FollowFB)
        .method("FollowYoutube", &PanelSettings::FollowYoutube)
        .method("MoveToBed", &PanelSettings::MoveToBed)
        .method("SaveAndExit", &PanelSettings::SaveAndExit)
        .method("ToggleCloud", &PanelSettings::ToggleCloud);
}

void PanelSettings::Init() {
    UpdateAll();
}

void PanelSettings::OnEnable() {
    UpdateAll();
}

void PanelSettings::OnDisable() {
    eng::Resources::UnloadUnusedAssets();
}

// Does more than redraw: both volumes and the sensitivity are also sent to the systems that use
// them, so stored settings take effect here. The camera distance is merely shown.
void PanelSettings::UpdateAll() {
    updateQuality();

    const float music = MyGameManager::musicVolume();
    setSliderQuietly(sliderMusic.get(), music);
    MyMusic::volume(music);

    const float sound = MyGameManager::soundVolume();
    setSliderQuietly(sliderSound.get(), sound);
    MySound::volume(sound);

    if (toggleHardcore) {
        toggleHardcore->SetIsOnWithoutNotify(MyPlayer::instance().difficult->difficult == Difficult::HARD);
    }
    if (toggleAutoTarget && toggleAutoTarget->isOn() != MyGameManager::autoTarget()) {
        toggleAutoTarget->SetIsOnWithoutNotify(MyGameManager::autoTarget());
    }

    // Inverse of SliderAutoDistance: the minimum distance gives 0, 50 above it gives 0.25 and 200
    // above it gives 1.
    setSliderQuietly(
        sliderAutoDistance.get(),
        static_cast<float>(MyGameManager::cameraDistance() - MyGameManager::MinCameraDistance) / 200.0f);

    // The same mapping over a span of 190, so 95 above the minimum puts the slider at 0.5. The
    // span must match the one in SliderSensitivity.
    const int sensitivity = MyGameManager::cameraSesitivity();
    setSliderQuietly(sliderSensitivity.get(),
                     static_cast<float>(sensitivity - MyGameManager::MinCameraSesitivity) / 190.0f);
    WorldEvents::SetCameraSesitivity(sensitivity);

    updateLanguageImage();
}

// Level 0 ticks energy saving, level 2 ticks shadows and level 1 ticks neither.
void PanelSettings::updateQuality() {
    const int level = MyGameManager::qualityLevel();
    if (checkmarkEnergySaving) {
        checkmarkEnergySaving->SetActive(level == 0);
    }
    if (checkmarkShadows) {
        checkmarkShadows->SetActive(level == 2);
    }
    // The seam remembers the level last applied, so opening the page with an unchanged level does
    // not reload scenes.
    RenderSeam& seam = RenderSeam::instance();
    if (seam.qualityLevel == level) {
        return;
    }
    // Recorded before the reload, so the hook already finds the new level in the seam.
    seam.qualityLevel = level;
    if (SettingsFlowSeams::instance().reloadExtraScenes) {
        SettingsFlowSeams::instance().reloadExtraScenes();
    } else {
        missing("the extra-scene loading");
    }
}

// Sprites are matched by name to the current language. With no match the picture stays as it was.
void PanelSettings::updateLanguageImage() {
    if (!imglang) {
        return;
    }
    const std::string current = Localization::LanguageName(Localization::instance().Lang);
    for (const std::shared_ptr<eng::Sprite>& sprite : langLocaliz) {
        if (sprite && sprite->name() == current) {
            imglang->setSprite(sprite);
            return;
        }
    }
}

// The volume is read back from the store, so the music plays at whatever value the setting now
// holds.
void PanelSettings::SliderMusic() {
    MyGameManager::musicVolume(sliderValue(sliderMusic));
    MyMusic::volume(MyGameManager::musicVolume());
}

void PanelSettings::SliderSound() {
    MyGameManager::soundVolume(sliderValue(sliderSound));
    MySound::volume(MyGameManager::soundVolume());
}

// The cast drops the fraction: 0.5 gives 95 above the minimum, 0.999 gives 189, and the full 190
// needs the slider at 1.
void PanelSettings::SliderSensitivity() {
    const int value =
        MyGameManager::MinCameraSesitivity + static_cast<int>(sliderValue(sliderSensitivity) * 190.0f);
    MyGameManager::cameraSesitivity(value);
    WorldEvents::SetCameraSesitivity(value);
}

void PanelSettings::SliderAutoDistance() {
    const int distance =
        MyGameManager::MinCameraDistance + static_cast<int>(sliderValue(sliderAutoDistance) * 200.0f);
    if (AverageFPS* view = AverageFPS::find()) {
        view->SetCameraDistance(distance);
    } else {
        // Outside a region there is no camera to move; the choice still holds for the next one.
        MyGameManager::cameraDistance(distance);
    }
}

void PanelSettings::ToggleAutoTarget() {
    if (toggleAutoTarget) {
        MyGameManager::autoTarget(toggleAutoTarget->isOn());
    }
}

// Switching on from level 2 also drops the shadows, and switching off goes to 1, not back to 2: 0
// becomes 1, while 1 and 2 become 0.
void PanelSettings::ToggleEnergySaving() {
    MyGameManager::qualityLevel(MyGameManager::qualityLevel() == 0 ? 1 : 0);
    updateQuality();
}

// 2 becomes 1, while 0 and 1 become 2, so turning shadows on ends energy saving.
void PanelSettings::ToggleShadow() {
    MyGameManager::qualityLevel(MyGameManager::qualityLevel() == 2 ? 1 : 2);
    updateQuality();
}

// Steps to the entry after the picture on show, not after the language held by Localization.
// Without a picture or a match the index stays -1 and the cycle starts at entry 0.
void PanelSettings::SwitchLang() {
    if (langLocaliz.empty()) {
        eng::Log::warning("PanelSettings: no languages are offered; the language stays");
        return;
    }
    int index = -1;
    const std::shared_ptr<eng::Sprite> shown = imglang ? imglang->sprite : nullptr;
    for (std::size_t i = 0; shown && i < langLocaliz.size(); ++i) {
        if (langLocaliz[i] && langLocaliz[i]->name() == shown->name()) {
            index = static_cast<int>(i);
            break;
        }
    }
    // The clears come before SetLanguage, so anything refilled during the switch is not thrown
    // away again.
    DinoBase::Clear();
    NewsLocalization::Clear();
    if (SettingsFlowSeams::instance().dropLanguageTables) {
        SettingsFlowSeams::instance().dropLanguageTables();
    }
    // With three entries, index 2 wraps to 0 and -1 gives 0. The early return on an empty list
    // keeps the divisor above zero.
    const std::size_t next = static_cast<std::size_t>(index + 1) % langLocaliz.size();
    if (langLocaliz[next]) {
        Localization::instance().SetLanguage(langLocaliz[next]->name(), true);
    }
    updateLanguageImage();
}

// Flips the player's own record through a reference and does not look at the toggle, so it must
// run once per change. That is why UpdateAll sets the toggle without notifying.
void PanelSettings::SetDifficult() {
    Difficult& difficult = MyPlayer::instance().difficult->difficult;
    difficult = difficult == Difficult::HARD ? Difficult::EASY : Difficult::HARD;
    MyAnalytics::SetDifficult(difficult);
}

void PanelSettings::FollowVK() {
    MyOpenURL::OpenUrlVKontakte();
}

void PanelSettings::FollowFB() {
    MyOpenURL::OpenUrlFacebook();
}

void PanelSettings::FollowYoutube() {
    MyOpenURL::OpenUrlYoutube();
}

void PanelSettings::MoveToBed() {
    if (SettingsFlowSeams::instance().moveToBed) {
        SettingsFlowSeams::instance().moveToBed();
    } else {
        missing("moving to the bed");
    }
}

void PanelSettings::SaveAndExit() {
    SettingsFlowSeams& seams = SettingsFlowSeams::instance();
    if (leaving_) {
        return;
    }
    if (!seams.saveData) {
        // Leaving without the save manager would drop the player's progress: stay in the game.
        missing("saving");
        return;
    }
    if (seams.showInterstitial) {
        seams.showInterstitial("Save_And_Exit");
    }
    MyAnalytics::SaveAndExit();
    // Set before the save starts, since saveData may call back at once. Set afterwards, it would
    // undo the clearing in afterSaveAndExit and block later presses.
    leaving_ = true;
    // The page may be gone when the save finishes, so the callback holds a Ref and tests it before
    // use.
    eng::Ref<PanelSettings> self(this);
    seams.saveData([self] {
        if (self) {
            self->afterSaveAndExit();
        }
    });
}

// The slot is captured by value, so the picked file goes to the slot that was current at the
// press, even if another becomes current meanwhile.
void PanelSettings::ToggleCloud() {
    const int slot = SaveController::CurrentSlot();
    if (!SaveController::GetCloudFileName(slot).empty()) {
        SaveController::SetCloudFileName(slot, "");
        return;
    }
    SaveController::SelectSlotToSave(
        [slot](const std::string& fileName) { SaveController::SetCloudFileName(slot, fileName); });
}

// Clears the flag first, so the button works again even if no loader is plugged in.
void PanelSettings::afterSaveAndExit() {
    leaving_ = false;
    if (PanelInteraction* panel = PanelInteraction::instance()) {
        panel->StopGiftTimer();
    }
    // Climbs from this object towards the root and closes the nearest PanelOption, before the next
    // scene is requested.
    if (eng::GameObject* owner = gameObject(); owner) {
        for (eng::Transform* t = owner->transform(); t; t = t->parent()) {
            if (PanelOption* menu = t->gameObject()->GetComponent<PanelOption>()) {
                menu->Close();
                break;
            }
        }
    }
    if (MyMusic* music = MyMusic::instance()) {
        music->Purification();
    }
    if (SettingsFlowSeams::instance().loadThroughLoader) {
        SettingsFlowSeams::instance().loadThroughLoader("Menu");
    } else {
        missing("the loading scene");
    }
}
