#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace eng {
class Dropdown;
class GameObject;
class InputField;
class Slider;
class Text;
class Toggle;
}  // namespace eng

// The tester's cheat window over the running island game, part of every build and gated by
// BuildSettings::isDebug alone. Every change goes to the live objects at once.
class PanelAdmin : public eng::Component {
    ENGINE_COMPONENT(PanelAdmin)
public:
    static void reflect(eng::Reflector& r);

    // Preference key of the saved teleport points.
    static constexpr const char* ARRAY_NAME = "AdminPlayerPosition";
    // Past this many stacks that do not fit, an added count is cut: each dropped stack is a loot bag.
    static constexpr int kMaxDroppedStacks = 100;
    static constexpr int kMaxBagSize = 500;
    static constexpr int kStressSide = 1024;

    // While set, HP, food, oxygen and pet health change only where something writes them directly.
    static inline bool InfinityStat = false;
    // Shown and set by its toggle; no rule reads it.
    static inline bool InfinitySkill = false;

    eng::Ref<eng::GameObject> Back;
    // Items
    eng::Ref<eng::Dropdown> itemDropDown;
    eng::Ref<eng::InputField> itemInputField;
    // Skills
    eng::Ref<eng::Toggle> ToggleInfinitySkill;
    eng::Ref<eng::Toggle> ToggleSkillFireboll;
    eng::Ref<eng::Toggle> ToggleSkillHeal;
    eng::Ref<eng::Toggle> ToggleSkillSpeed;
    // Stats
    eng::Ref<eng::Toggle> ToggleInfinityStat;
    eng::Ref<eng::Slider> sliderHP;
    eng::Ref<eng::Slider> sliderFood;
    eng::Ref<eng::Slider> sliderEnergy;
    // Set gold
    eng::Ref<eng::InputField> goldInputField;
    eng::Ref<eng::InputField> eggInputField;
    // Bag size
    eng::Ref<eng::InputField> bagSizeInputField;
    // Time
    eng::Ref<eng::InputField> timeInputField;
    // Weather
    eng::Ref<eng::Toggle> ToggleUseCustomWeather;
    eng::Ref<eng::Toggle> ToggleRainNow;
    eng::Ref<eng::Dropdown> weatherDropDown;
    eng::Ref<eng::Dropdown> cloudDropDown;
    // Console, MemoryLoad, FPS
    eng::Ref<eng::Toggle> ToggleUseConsole;
    eng::Ref<eng::Toggle> ToggleMemoryLoad;
    eng::Ref<eng::Toggle> ToggleUseFPS;
    // Pets
    eng::Ref<eng::Dropdown> petDropDown;
    bool FillItemDropDownIsinit = false;
    bool FillPetDropDownIsinit = false;
    // Teleport
    eng::Ref<eng::Text> textPosition;
    eng::Ref<eng::Dropdown> positionDropDown;
    std::vector<eng::Vector3> points;

    // One memory-stress texture: 8-bit RGBA with its mip levels, kept in memory.
    struct StressTexture {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> pixels;  // every level, the largest first
    };
    std::vector<StressTexture> textureToLoad;

    void Awake() override;

    void Show();
    void Hide();

    void UpdateAll();
    void UpdateToggleSkill();
    void UpdateSliderStat();
    void UpdateGold();
    void UpdateBag();
    void UpdateTime();
    void UpdateToggleUseCustomWeather();
    void UpdateToggleRainNow();
    void UpdateToggleConsole();
    void UpdateToggleFPS();
    void UpdateToggleInfinitySkill();
    void UpdateToggleInfinityStat();

    void FillItemDropDown();
    void FillPetDropDown();
    void FillPositionDropDown();

    void ItemDropDownOnValueChanged();
    void BtnAddItem();
    void BtnDropAll();
    void BtnRemoveAll();
    void ToggleSkillFirebollOnValueChanged();
    void ToggleSkillHealOnValueChanged();
    void ToggleSkillSpeedOnValueChanged();
    void ResetSkillCD();
    void ToggleInfinitySkillOnValueChanged();
    void ToggleInfinityStatOnValueChanged();
    void SliderHPOnValueChanged();
    void SliderFoodOnValueChanged();
    void SliderEnergyOnValueChanged();
    void BtnSetGold();
    void BtnSetEgg();
    void BtnBagSize();
    void BtnSetTime();
    void ToggleUseCustomWeatherOnValueChanged();
    void ToggleRainNowOnValueChanged();
    void WeatherDropDownOnValueChanged();
    void CloudDropDownOnValueChanged();
    void ToggleConsoleOnValueChanged();
    void ToggleFPSOnValueChanged();
    void BtnAddPet();
    void BtnAddPosition();
    void BtnDeletePosition();
    void BtnTeleportPosition();
    void GenerateTestEvent();
    void GenerateTestPush();
    void ToggleMemoryLoadOnValueChanged();

    // The saved teleport points; a missing or malformed entry reads as none.
    static std::vector<eng::Vector3> ReadSavedPoints();
    // "(x.x, y.y, z.z)": each coordinate with one decimal.
    static std::string PointCaption(eng::Vector3 point);
    // A whole number, or none for text that is not one (or does not fit 64 bits).
    static std::optional<std::int64_t> ParseWhole(std::string_view text);
    // A decimal number with "." or "," as its point, or none.
    static std::optional<double> ParseDecimal(std::string text);
    // The count BtnAddItem adds: what the bag has room for plus at most kMaxDroppedStacks stacks.
    static int ClampAddCount(std::int64_t count, int roomInBag, int maxStack);
    // The bag size BtnBagSize sets: between the cells in use and kMaxBagSize.
    static int ClampBagSize(std::int64_t size, int cellsInUse);
    // The hour BtnSetTime sets, wrapped into [0, 24); none for a value that is not finite.
    static std::optional<float> WrapHour(double hour);
    // A wallet amount for a typed whole number; none past what the wallet holds exactly (2^24), where a
    // price would no longer change it.
    static std::optional<float> WalletAmount(std::int64_t amount);

private:
    void setSkill(int skill, const eng::Ref<eng::Toggle>& toggle);
    std::vector<eng::Vector3> positionList() const;
    static void savePoints(const std::vector<eng::Vector3>& saved);
    eng::Routine memoryLoad();
};
