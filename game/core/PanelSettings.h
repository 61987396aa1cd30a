#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Image;
class Slider;
class Sprite;
class Toggle;
}  // namespace eng

// The steps of the settings page that belong to systems not in the game yet: the region's extra-scene
// loading, the save manager, the ads, the scene loader and the per-language tables of news and the
// creature encyclopedia. Each stays empty until its system plugs in; the page says so in the log.
struct SettingsFlowSeams {
    // Loads and unloads the region's extra scenes to match the quality level.
    std::function<void()> reloadExtraScenes;
    // Puts the player at the bed.
    std::function<void()> moveToBed;
    // Saves everything, then calls back.
    std::function<void(std::function<void()> afterSave)> saveData;
    // An interstitial at a placement.
    std::function<void(const std::string& placement)> showInterstitial;
    // Leaves to a scene through the loading scene.
    std::function<void(const std::string& nextScene)> loadThroughLoader;
    // Forgets the cached texts that follow the language.
    std::function<void()> dropLanguageTables;

    static SettingsFlowSeams& instance();
};

// The Settings page of the in-game menu: shows and changes the device settings, switches the language,
// toggles the hard difficulty, moves the player to the bed and saves and leaves to the main menu.
class PanelSettings : public eng::Component {
    ENGINE_COMPONENT(PanelSettings)
public:
    static void reflect(eng::Reflector& r);

    // Sliders from 0 to 1.
    eng::Ref<eng::Slider> sliderSound;
    eng::Ref<eng::Slider> sliderMusic;
    eng::Ref<eng::Slider> sliderSensitivity;
    eng::Ref<eng::Slider> sliderAutoDistance;
    // The check marks of the two quality buttons.
    eng::Ref<eng::GameObject> checkmarkEnergySaving;
    eng::Ref<eng::GameObject> checkmarkShadows;
    eng::Ref<eng::Toggle> toggleAutoTarget;
    eng::Ref<eng::Toggle> toggleHardcore;
    // The current language's picture; the offered languages in cycling order, each named after its
    // language ("RU", "EN", ...).
    eng::Ref<eng::Image> imglang;
    std::vector<std::shared_ptr<eng::Sprite>> langLocaliz;

    // Called by the menu's scene root when it is created.
    void Init();
    // Brings every control in line with the stored settings.
    void UpdateAll();

    void SliderMusic();
    void SliderSound();
    void SliderSensitivity();
    void SliderAutoDistance();
    void ToggleAutoTarget();
    void ToggleEnergySaving();
    void ToggleShadow();
    void SwitchLang();
    void SetDifficult();
    void FollowVK();
    void FollowFB();
    void FollowYoutube();
    void MoveToBed();
    void SaveAndExit();
    // Forgets the current slot's cloud file, or asks the file picker for one when it has none.
    void ToggleCloud();

    void OnEnable() override;
    void OnDisable() override;

private:
    void updateQuality();
    void updateLanguageImage();
    void afterSaveAndExit();

    // Set from the press of save and exit until the save has called back; a second press meanwhile
    // would save and leave twice.
    bool leaving_ = false;
};
