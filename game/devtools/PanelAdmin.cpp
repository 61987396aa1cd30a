/*
 * Drives a panel of debug controls that show the game's state and write edits back into the
 * player, wallet, sky, weather and saved teleport points. Show fills the lists, then UpdateAll
 * copies state into the controls through setters that raise no change event, so a refresh does not
 * come back as an edit. The reflected handlers go the other way, reading a control and changing
 * the game. List rows are tied to data by index alone, so a filler and the handler reading its
 * list must walk the same sequence. Typed numbers pass the static parse and range rules first.
 */
#include "game/devtools/PanelAdmin.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathFields.h"
#include "engine/core/Prefs.h"
#include "engine/render/SkyDome.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PlayerPetCollection.h"
#include "game/core/Balance.h"
#include "game/core/BuildSettings.h"
#include "game/core/ItemCollection.h"
#include "game/core/ItemTemplate.h"
#include "game/core/Localization.h"
#include "game/core/MyDebug.h"
#include "game/core/ParseObjects.h"
#include "game/core/SceneTemplate.h"
#include "game/core/WorldEvents.h"
#include "game/player/MyPlayer.h"
#include "game/player/UserControlPerson.h"
#include "game/services/MyAnalytics.h"
#include "game/world/SceneIsland.h"
#include "game/world/WeatherController.h"
#include "game/world/WeatherUpdateer.h"

ENGINE_REGISTER_COMPONENT(PanelAdmin, eng::Component)

namespace {

// Both flags are static and would otherwise keep their values past an engine reset. The comma
// operator drops the result of the hook call and yields true, so initializing this constant is
// what registers the hook.
[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook([] {
                                                   PanelAdmin::InfinityStat = false;
                                                   PanelAdmin::InfinitySkill = false;
                                               }),
                                               true);

WeatherUpdateer* weatherBridge() {
    return SceneIsland::instance ? SceneIsland::instance->weatherUpdater.get() : nullptr;
}

bool sceneUsesWeather() {
    return SceneIsland::instance && SceneIsland::instance->CurrentScene &&
           SceneIsland::instance->CurrentScene->useWeather;
}

eng::GameObject* consoleObject() {
    return SceneIsland::instance ? SceneIsland::instance->consoleObj.get() : nullptr;
}

eng::GameObject* fpsObject() {
    return SceneIsland::instance ? SceneIsland::instance->fpsObj.get() : nullptr;
}

// Gives up to six significant digits without trailing zeros: 12.5 stays 12.5, and 8 is shown as 8,
// not 8.000000.
std::string decimalText(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

// Rounds to the nearest whole number, halves away from zero, so 99.5 shows as 100. The result has
// no decimal point, so ParseWhole can read it back.
std::string wholeText(float value) {
    return std::to_string(std::llround(static_cast<double>(value)));
}

// A missing field reads as empty text, which both parsers refuse, so a button whose field is not
// wired changes nothing.
std::string fieldText(const eng::Ref<eng::InputField>& field) {
    return field ? field->text() : std::string();
}

void showText(const eng::Ref<eng::InputField>& field, std::string text) {
    if (field) {
        field->SetTextWithoutNotify(std::move(text));
    }
}

void setToggle(const eng::Ref<eng::Toggle>& toggle, bool on) {
    if (toggle) {
        toggle->SetIsOnWithoutNotify(on);
    }
}

bool toggleOn(const eng::Ref<eng::Toggle>& toggle) {
    return toggle && toggle->isOn();
}

// The weather and cloud lists come from content with text keys.
void localizeOptions(const eng::Ref<eng::Dropdown>& list) {
    if (!list) {
        return;
    }
    // A leading # marks a key, which is overwritten by its translation. A second pass over the
    // same list changes nothing unless a translation itself starts with #.
    for (eng::OptionData& option : list->options) {
        if (option.text.starts_with('#')) {
            option.text = Localization::GetText(option.text);
        }
    }
    list->RefreshShownValue();
}

}  // namespace

void PanelAdmin::reflect(eng::Reflector& r) {
    r.field("Back", &PanelAdmin::Back)
        .field("itemDropDown", &PanelAdmin::itemDropDown)
        .field("itemInputField", &PanelAdmin::itemInputField)
        .field("ToggleInfinitySkill", &PanelAdmin::ToggleInfinitySkill)
        .field("ToggleSkillFireboll", &PanelAdmin::ToggleSkillFireboll)
        .field("ToggleSkillHeal", &PanelAdmin::ToggleSkillHeal)
        .field("ToggleSkillSpeed", &PanelAdmin::ToggleSkillSpeed)
        .field("ToggleInfinityStat", &PanelAdmin::ToggleInfinityStat)
        .field("sliderHP", &PanelAdmin::sliderHP)
        .field("sliderFood", &PanelAdmin::sliderFood)
        .field("sliderEnergy", &PanelAdmin::sliderEnergy)
        .field("goldInputField", &PanelAdmin::goldInputField)
        .field("eggInputField", &PanelAdmin::eggInputField)
        .field("bagSizeInputField", &PanelAdmin::bagSizeInputField)
        .field("timeInputField", &PanelAdmin::timeInputField)
        .field("ToggleUseCustomWeather", &PanelAdmin::ToggleUseCustomWeather)
        .field("ToggleRainNow", &PanelAdmin::ToggleRainNow)
        .field("weatherDropDown", &PanelAdmin::weatherDropDown)
        .field("cloudDropDown", &PanelAdmin::cloudDropDown)
        .field("ToggleUseConsole", &PanelAdmin::ToggleUseConsole)
        .field("ToggleMemoryLoad", &PanelAdmin::ToggleMemoryLoad)
        .field("ToggleUseFPS", &PanelAdmin::ToggleUseFPS)
        .field("petDropDown", &PanelAdmin::petDropDown)
        .field("textPosition", &PanelAdmin::textPosition)
        .field("positionDropDown", &PanelAdmin::positionDropDown)
        .field("points", &PanelAdmin::points)
        .method("Show", &PanelAdmin::Show)
        .method("Hide", &PanelAdmin::Hide)
        .method("ItemDropDownOnValueChanged", &PanelAdmin::ItemDropDownOnValueChanged)
        .method("BtnAddItem", &PanelAdmin::BtnAddItem)
        .method("BtnDropAll", &PanelAdmin::BtnDropAll)
        .method("BtnRemoveAll", &PanelAdmin::BtnRemoveAll)
        .method("ToggleSkillFirebollOnValueChanged", &PanelAdmin::ToggleSkillFirebollOnValueChanged)
        .method("ToggleSkillHealOnValueChanged", &PanelAdmin::ToggleSkillHealOnValueChanged)
        .method("ToggleSkillSpeedOnValueChanged", &PanelAdmin::ToggleSkillSpeedOnValueChanged)
        .method("ResetSkillCD", &PanelAdmin::ResetSkillCD)
        .method("ToggleInfinitySkillOnValueChanged", &PanelAdmin::ToggleInfinitySkillOnValueChanged)
        .method("ToggleInfinityStatOnValueChanged", &PanelAdmin::ToggleInfinityStatOnValueChanged)
        .method("SliderHPOnValueChanged", &PanelAdmin::SliderHPOnValueChanged)
        .method("SliderFoodOnValueChanged", &PanelAdmin::SliderFoodOnValueChanged)
        .method("SliderEnergyOnValueChanged", &PanelAdmin::SliderEnergyOnValueChanged)
        .method("BtnSetGold", &PanelAdmin::BtnSetGold)
        .method("BtnSetEgg", &PanelAdmin::BtnSetEgg)
        .method("BtnBagSize", &PanelAdmin::BtnBagSize)
        .method("BtnSetTime", &PanelAdmin::BtnSetTime)
        .method("ToggleUseCustomWeatherOnValueChanged", &PanelAdmin::ToggleUseCustomWeatherOnValueChanged)
        .method("ToggleRainNowOnValueChanged", &PanelAdmin::ToggleRainNowOnValueChanged)
        .method("WeatherDropDownOnValueChanged", &PanelAdmin::WeatherDropDownOnValueChanged)
        .method("CloudDropDownOnValueChanged", &PanelAdmin::CloudDropDownOnValueChanged)
        .method("ToggleConsoleOnValueChanged", &PanelAdmin::ToggleConsoleOnValueChanged)
        .method("ToggleFPSOnValueChanged", &PanelAdmin::ToggleFPSOnValueChanged)
        .method("BtnAddPet", &PanelAdmin::BtnAddPet)
        .method("BtnAddPosition", &PanelAdmin::BtnAddPosition)
        .method("BtnDeletePosition", &PanelAdmin::BtnDeletePosition)
        .method("BtnTeleportPosition", &PanelAdmin::BtnTeleportPosition)
        .method("GenerateTestEvent", &PanelAdmin::GenerateTestEvent)
        .method("GenerateTestPush", &PanelAdmin::GenerateTestPush)
        .method("ToggleMemoryLoadOnValueChanged", &PanelAdmin::ToggleMemoryLoadOnValueChanged);
}

void PanelAdmin::Awake() {
    // A player's build never keeps the panel.
    if (!BuildSettings::isDebug()) {
        eng::Destroy(gameObject());
    }
}

// --- showing and the refresh ---

void PanelAdmin::Show() {
    if (!BuildSettings::isDebug()) {
        return;
    }
    // The item flag also covers the weather and cloud lists, so all three are prepared together.
    // FillItemDropDown sets it only when it has a list to fill; with none wired, this block runs
    // again on each Show and finds the other two lists already translated.
    if (!FillItemDropDownIsinit) {
        FillItemDropDown();
        localizeOptions(weatherDropDown);
        localizeOptions(cloudDropDown);
    }
    if (!FillPetDropDownIsinit) {
        FillPetDropDown();
    }
    // Refilled on each Show, unlike the item and pet lists, because the avatar's position and the
    // saved points change between openings.
    FillPositionDropDown();
    if (Back) {
        Back->SetActive(true);
    }
    gameObject()->SetActive(true);
    UpdateAll();
}

void PanelAdmin::Hide() {
    if (Back) {
        Back->SetActive(false);
    }
    gameObject()->SetActive(false);
}

// The weather and cloud lists are not part of this refresh, so they keep the row last chosen in
// the panel.
void PanelAdmin::UpdateAll() {
    UpdateToggleSkill();
    UpdateSliderStat();
    UpdateGold();
    UpdateBag();
    UpdateTime();
    UpdateToggleUseCustomWeather();
    UpdateToggleRainNow();
    UpdateToggleConsole();
    UpdateToggleFPS();
    UpdateToggleInfinitySkill();
    UpdateToggleInfinityStat();
}

void PanelAdmin::UpdateToggleSkill() {
    const PlayerSkills& skills = MyPlayer::instance().skills;
    setToggle(ToggleSkillFireboll, skills.GetSkillActive(SkillsEnum::Fireboll));
    setToggle(ToggleSkillHeal, skills.GetSkillActive(SkillsEnum::Heal));
    setToggle(ToggleSkillSpeed, skills.GetSkillActive(SkillsEnum::Speed));
}

void PanelAdmin::UpdateSliderStat() {
    MyPlayer& player = MyPlayer::instance();
    // A maximum of 0 gives 0 instead of a division by zero; otherwise 50 of 200 gives 0.25, the
    // share that the slider handlers multiply back.
    auto fraction = [](float value, float max) { return max > 0 ? value / max : 0.0f; };
    if (sliderHP) {
        sliderHP->SetValueWithoutNotify(
            fraction(player.stats.GetStatValue(StatEnum::HP), player.stats.GetStatValue(StatEnum::MAX_HP)));
    }
    if (sliderFood) {
        sliderFood->SetValueWithoutNotify(fraction(player.stats.GetStatValue(StatEnum::FOOD),
                                                   player.stats.GetStatValue(StatEnum::MAX_FOOD)));
    }
    // Pet id 0 is treated as no pet. The slider then keeps its last position, and its handler
    // ignores it by the same test.
    if (sliderEnergy && player.pet.id != 0) {
        sliderEnergy->SetValueWithoutNotify(fraction(player.pet.HP, player.pet.MAX_HP()));
    }
}

void PanelAdmin::UpdateGold() {
    showText(goldInputField, wholeText(Balance::golds()));
    showText(eggInputField, wholeText(Balance::crystalEgg()));
}

void PanelAdmin::UpdateBag() {
    showText(bagSizeInputField, std::to_string(MyPlayer::instance().bag.size));
}

void PanelAdmin::UpdateTime() {
    if (eng::SkyDome* sky = eng::SkyDome::main()) {
        showText(timeInputField, decimalText(sky->hour));
    }
}

void PanelAdmin::UpdateToggleUseCustomWeather() {
    // Without a bridge, or on a scene that does not use weather, the toggle keeps its previous
    // state instead of being shown as off.
    if (WeatherUpdateer* bridge = weatherBridge(); bridge && sceneUsesWeather()) {
        setToggle(ToggleUseCustomWeather, bridge->use);
    }
}

void PanelAdmin::UpdateToggleRainNow() {
    if (WeatherUpdateer* bridge = weatherBridge(); bridge && sceneUsesWeather()) {
        setToggle(ToggleRainNow, bridge->isRainNow);
    }
}

void PanelAdmin::UpdateToggleConsole() {
    eng::GameObject* console = consoleObject();
    setToggle(ToggleUseConsole, console && console->activeSelf());
}

void PanelAdmin::UpdateToggleFPS() {
    eng::GameObject* fps = fpsObject();
    setToggle(ToggleUseFPS, fps && fps->activeSelf());
}

void PanelAdmin::UpdateToggleInfinitySkill() {
    setToggle(ToggleInfinitySkill, InfinitySkill);
}

void PanelAdmin::UpdateToggleInfinityStat() {
    setToggle(ToggleInfinityStat, InfinityStat);
}

// --- the lists ---

void PanelAdmin::FillItemDropDown() {
    if (!itemDropDown) {
        return;
    }
    itemDropDown->ClearOptions();
    std::vector<eng::OptionData> options;
    if (std::shared_ptr<ItemCollection> items = ParseObjects::instance().items()) {
        // Null entries are skipped here and in itemAt alike, so a row number means the same item
        // in both. With entries A, null, B the rows are A and B, and row 1 is B.
        for (const std::shared_ptr<ItemTemplate>& item : items->Items) {
            if (item) {
                options.push_back({item->GetNameLocalization(), item->GetIcon()});
            }
        }
    }
    itemDropDown->AddOptions(options);
    itemDropDown->SetValueWithoutNotify(0);
    itemDropDown->RefreshShownValue();
    // From here on Show leaves this list alone, so the item collection must be loaded by the first
    // Show for its rows to appear.
    FillItemDropDownIsinit = true;
}

namespace {

// The species the pet list offers, in definition order.
std::vector<std::shared_ptr<NPCTemplate>> tameSpecies() {
    std::vector<std::shared_ptr<NPCTemplate>> species;
    if (std::shared_ptr<NPCCollection> npcs = ParseObjects::instance().npcs()) {
        for (const std::shared_ptr<NPCTemplate>& npc : npcs->NPCs) {
            // A species is offered when its tame data names an item. BtnAddPet calls this function
            // again to turn a row into a species, so a change of filter or order here reaches both
            // sides together.
            if (npc && !npc->tame.item.empty()) {
                species.push_back(npc);
            }
        }
    }
    return species;
}

// Rebuilds the filtered sequence of FillItemDropDown and picks by position. A negative row, a row
// past the end or a missing collection gives null.
std::shared_ptr<ItemTemplate> itemAt(int index) {
    std::shared_ptr<ItemCollection> items = ParseObjects::instance().items();
    if (!items) {
        return nullptr;
    }
    std::vector<std::shared_ptr<ItemTemplate>> shown;
    for (const std::shared_ptr<ItemTemplate>& item : items->Items) {
        if (item) {
            shown.push_back(item);
        }
    }
    return index >= 0 && index < static_cast<int>(shown.size()) ? shown[index] : nullptr;
}

}  // namespace

void PanelAdmin::FillPetDropDown() {
    if (!petDropDown) {
        return;
    }
    petDropDown->ClearOptions();
    std::vector<eng::OptionData> options;
    for (const std::shared_ptr<NPCTemplate>& npc : tameSpecies()) {
        options.push_back({npc->GetNameLocalization(), npc->GetIcon()});
    }
    petDropDown->AddOptions(options);
    petDropDown->SetValueWithoutNotify(0);
    petDropDown->RefreshShownValue();
    FillPetDropDownIsinit = true;
}

// The points set on the component come first and the saved ones after them. BtnDeletePosition
// relies on that order to tell the two kinds apart by index.
std::vector<eng::Vector3> PanelAdmin::positionList() const {
    std::vector<eng::Vector3> list = points;
    const std::vector<eng::Vector3> saved = ReadSavedPoints();
    list.insert(list.end(), saved.begin(), saved.end());
    return list;
}

void PanelAdmin::FillPositionDropDown() {
    if (textPosition) {
        UserControlPerson* avatar = UserControlPerson::instance();
        textPosition->setText(avatar ? PointCaption(avatar->position()) : std::string());
    }
    if (!positionDropDown) {
        return;
    }
    positionDropDown->ClearOptions();
    std::vector<std::string> captions;
    for (const eng::Vector3& point : positionList()) {
        captions.push_back(PointCaption(point));
    }
    positionDropDown->AddOptions(captions);
    positionDropDown->SetValueWithoutNotify(0);
    positionDropDown->RefreshShownValue();
}

// --- items ---

void PanelAdmin::ItemDropDownOnValueChanged() {
    if (!itemDropDown) {
        return;
    }
    if (std::shared_ptr<ItemTemplate> item = itemAt(itemDropDown->value())) {
        showText(itemInputField, std::to_string(item->max_stack));
    }
}

void PanelAdmin::BtnAddItem() {
    std::shared_ptr<ItemTemplate> item = itemDropDown ? itemAt(itemDropDown->value()) : nullptr;
    std::optional<std::int64_t> count = ParseWhole(fieldText(itemInputField));
    if (!item || !count || *count < 1) {
        return;
    }
    MyPlayer& player = MyPlayer::instance();
    // A max_stack of 0 or less counts as one item per cell, so free cells still give room.
    const int maxStack = std::max(item->max_stack, 1);
    // Room is the free cells times the stack size, plus what is left in partly filled stacks of
    // this item. With 10 cells, 8 of them taken, stacks of 20 and one stack holding 15, that is 2
    // * 20 + 5 = 45. The clamps at 0 keep an overfull bag or stack from lowering the sum.
    int room = std::max(player.bag.size - static_cast<int>(player.items.Items.size()), 0) * maxStack;
    for (const ItemStack& stack : player.items.GetItemsWithName(item->itemName)) {
        room += std::max(maxStack - stack->itemCount, 0);
    }
    const int added = ClampAddCount(*count, room, maxStack);
    // What fits goes into the bag; the rest, one record, to the ground beside the player.
    std::vector<std::shared_ptr<SavePlayerItems>> records;
    // With room for 45 and an accepted count of 60, the parts are 45 and 15. A part of 0 makes no
    // record.
    const int fits = std::min(added, room);
    for (int part : {fits, added - fits}) {
        if (part > 0) {
            std::vector<std::shared_ptr<SavePlayerItems>> made =
                PlayerItemsColection::ItemFoSave(item->itemName, part);
            records.insert(records.end(), made.begin(), made.end());
        }
    }
    player.AddItem(records, "Admin");
    // Looked up after the add, because an item new to the bag has no stack before it. It is
    // equipped only into an empty slot, so gear already worn is not replaced.
    ItemStack first = player.items.GetItemWithName(item->itemName);
    if (first && first->itemInfo && first->itemInfo->is_for_equip() &&
        !player.items.GetItemInSlotEqiped(first->itemInfo->slot)) {
        player.EquipItem(first, true);
    }
}

void PanelAdmin::BtnDropAll() {
    MyPlayer::instance().DropAll();
}

void PanelAdmin::BtnRemoveAll() {
    MyPlayer::instance().DeleteItems();
}

// --- skills and stats ---

void PanelAdmin::setSkill(int skill, const eng::Ref<eng::Toggle>& toggle) {
    const auto which = static_cast<SkillsEnum>(skill);
    MyPlayer::instance().skills.SetSkillActive(which, toggleOn(toggle));
    // Raised for switching off as well as on, and after the state is stored, so a listener that
    // asks for the skill reads the new state.
    WorldEvents::NewSkill(which);
}

void PanelAdmin::ToggleSkillFirebollOnValueChanged() {
    setSkill(static_cast<int>(SkillsEnum::Fireboll), ToggleSkillFireboll);
}

void PanelAdmin::ToggleSkillHealOnValueChanged() {
    setSkill(static_cast<int>(SkillsEnum::Heal), ToggleSkillHeal);
}

void PanelAdmin::ToggleSkillSpeedOnValueChanged() {
    setSkill(static_cast<int>(SkillsEnum::Speed), ToggleSkillSpeed);
}

void PanelAdmin::ResetSkillCD() {
    PlayerSkills& skills = MyPlayer::instance().skills;
    for (SkillsEnum skill : {SkillsEnum::Fireboll, SkillsEnum::Heal, SkillsEnum::Speed}) {
        // The time is set to the full cooldown length, not to zero: a skill with a cooldown of 8
        // gets a time of 8.
        skills.SetSkillTime(skill, skills.GetSkillCoolDown(skill));
    }
}

void PanelAdmin::ToggleInfinitySkillOnValueChanged() {
    InfinitySkill = toggleOn(ToggleInfinitySkill);
}

// This flag also steers the HP slider: while it is on, dragging to 0 stores the value directly
// instead of taking the death path.
void PanelAdmin::ToggleInfinityStatOnValueChanged() {
    InfinityStat = toggleOn(ToggleInfinityStat);
}

void PanelAdmin::SliderHPOnValueChanged() {
    if (!sliderHP) {
        return;
    }
    MyPlayer& player = MyPlayer::instance();
    const float old = player.stats.GetStatValue(StatEnum::HP);
    // The slider holds a share of the maximum, the inverse of UpdateSliderStat: 0.25 with a
    // maximum of 200 gives 50.
    const float hp = sliderHP->value() * player.stats.GetStatValue(StatEnum::MAX_HP);
    // The death is the change from alive to 0: written first, 0 would never die.
    if (hp <= 0 && old > 0 && !InfinityStat) {
        player.AddHP("admin", -old);
        return;
    }
    player.stats.SetStatValue(StatEnum::HP, hp);
    // The write above bypasses AddHP, so this call with 0 lets AddHP work on the new value without
    // shifting it.
    player.AddHP("admin", 0);
}

void PanelAdmin::SliderFoodOnValueChanged() {
    if (!sliderFood) {
        return;
    }
    MyPlayer& player = MyPlayer::instance();
    player.stats.SetStatValue(StatEnum::FOOD,
                              sliderFood->value() * player.stats.GetStatValue(StatEnum::MAX_FOOD));
    player.AddFood(0);
}

void PanelAdmin::SliderEnergyOnValueChanged() {
    // The energy slider edits the HP of the pet, not a stat of the player, so without a pet there
    // is nothing to write.
    PlayerPet& pet = MyPlayer::instance().pet;
    if (!sliderEnergy || pet.id == 0) {
        return;
    }
    pet.HP = sliderEnergy->value() * pet.MAX_HP();
    pet.AddHP(0);
}

// --- wallet, bag and hour ---

namespace {

// A float holds every whole number up to here.
constexpr std::int64_t kWalletLimit = std::int64_t{1} << 24;

// The amount typed into a wallet field, or none (with a line) for one the wallet cannot hold exactly.
std::optional<float> typedAmount(const eng::Ref<eng::InputField>& field) {
    // Two failures end in none: text that is not a whole number is dropped silently, while a
    // number outside the limit is logged.
    const std::optional<std::int64_t> whole = PanelAdmin::ParseWhole(fieldText(field));
    if (!whole) {
        return std::nullopt;
    }
    std::optional<float> amount = PanelAdmin::WalletAmount(*whole);
    if (!amount) {
        eng::Log::warning("PanelAdmin: " + std::to_string(*whole) + " is past what the wallet holds (" +
                          std::to_string(kWalletLimit) + "); nothing is set");
    }
    return amount;
}

}  // namespace

void PanelAdmin::BtnSetGold() {
    if (std::optional<float> gold = typedAmount(goldInputField)) {
        Balance::golds(*gold);
    }
}

void PanelAdmin::BtnSetEgg() {
    if (std::optional<float> eggs = typedAmount(eggInputField)) {
        Balance::crystalEgg(*eggs);
    }
}

// Both ends of the range are allowed: 16777216 passes, while 16777217 is refused because a float
// would round it to 16777216.
std::optional<float> PanelAdmin::WalletAmount(std::int64_t amount) {
    if (amount > kWalletLimit || amount < -kWalletLimit) {
        return std::nullopt;
    }
    return static_cast<float>(amount);
}

void PanelAdmin::BtnBagSize() {
    if (std::optional<std::int64_t> size = ParseWhole(fieldText(bagSizeInputField))) {
        MyPlayer& player = MyPlayer::instance();
        player.bag.size = ClampBagSize(*size, static_cast<int>(player.items.Items.size()));
    }
}

void PanelAdmin::BtnSetTime() {
    std::optional<double> hour = ParseDecimal(fieldText(timeInputField));
    // The hour has to parse and be finite, and a sky must exist, before anything is set. Typed as
    // 25,5 it becomes 25.5 and then 1.5.
    std::optional<float> wrapped = hour ? WrapHour(*hour) : std::nullopt;
    eng::SkyDome* sky = eng::SkyDome::main();
    if (wrapped && sky) {
        sky->SetHour(*wrapped);
    }
}

// --- weather and overlays ---

void PanelAdmin::ToggleUseCustomWeatherOnValueChanged() {
    WeatherUpdateer* bridge = weatherBridge();
    if (!bridge) {
        return;
    }
    bridge->use = toggleOn(ToggleUseCustomWeather);
    if (bridge->use) {
        // Turning the override on sends the current state of the other three controls to the
        // bridge, so it starts from what the panel shows. Turning it off clears use alone; the
        // other values stay in the bridge.
        ToggleRainNowOnValueChanged();
        WeatherDropDownOnValueChanged();
        CloudDropDownOnValueChanged();
    }
}

void PanelAdmin::ToggleRainNowOnValueChanged() {
    if (WeatherUpdateer* bridge = weatherBridge()) {
        bridge->isRainNow = toggleOn(ToggleRainNow);
    }
}

void PanelAdmin::WeatherDropDownOnValueChanged() {
    WeatherUpdateer* bridge = weatherBridge();
    if (!bridge || !weatherDropDown) {
        return;
    }
    // Rows are matched to WeatherController::weathers by position, so the options must stand in
    // the order of that table. A row outside the table changes nothing.
    const int row = weatherDropDown->value();
    if (row >= 0 && row < static_cast<int>(WeatherController::weathers.size())) {
        bridge->Weather = WeatherController::weathers[static_cast<std::size_t>(row)].Weather;
    }
}

void PanelAdmin::CloudDropDownOnValueChanged() {
    WeatherUpdateer* bridge = weatherBridge();
    if (!bridge || !cloudDropDown) {
        return;
    }
    // Row 0 stands for setting 1, so rows run one below the enum values. The range test comes
    // before the cast, which keeps numbers outside None to Overcast from being stored.
    const int setting = cloudDropDown->value() + 1;
    if (setting >= static_cast<int>(CloudCover::None) && setting <= static_cast<int>(CloudCover::Overcast)) {
        bridge->Clouds = static_cast<CloudCover>(setting);
    }
}

void PanelAdmin::ToggleConsoleOnValueChanged() {
    if (eng::GameObject* console = consoleObject()) {
        console->SetActive(toggleOn(ToggleUseConsole));
    }
}

void PanelAdmin::ToggleFPSOnValueChanged() {
    if (eng::GameObject* fps = fpsObject()) {
        fps->SetActive(toggleOn(ToggleUseFPS));
    }
}

// --- pets ---

void PanelAdmin::BtnAddPet() {
    const std::vector<std::shared_ptr<NPCTemplate>> species = tameSpecies();
    // The -1 for a missing list fails the range test below, so one check covers both an unwired
    // list and a bad row.
    const int at = petDropDown ? petDropDown->value() : -1;
    if (at < 0 || at >= static_cast<int>(species.size())) {
        return;
    }
    const std::shared_ptr<NPCTemplate>& npc = species[static_cast<std::size_t>(at)];
    PlayerPetCollection& pets = MyPlayer::instance().petCollection;
    // A pet that is owned but dead is revived first, so the buy and the call that follow do not
    // start from a dead one.
    if (pets.isTame(npc->name) && pets.isDie(npc->name)) {
        pets.Resurrect(npc);
    }
    pets.BuyPet(npc, NPCColorEnum::NORMAL);
    pets.CallPet(npc->name, NPCColorEnum::NORMAL);
}

// --- teleport points ---

std::vector<eng::Vector3> PanelAdmin::ReadSavedPoints() {
    // Read from the preferences at each use, with no copy kept in the panel, so the list and its
    // handlers work from the same stored points.
    return eng::Engine::instance().prefs().getVector3Array(ARRAY_NAME);
}

void PanelAdmin::savePoints(const std::vector<eng::Vector3>& saved) {
    eng::Prefs& prefs = eng::Engine::instance().prefs();
    prefs.setVector3Array(ARRAY_NAME, saved);
    prefs.save();
}

std::string PanelAdmin::PointCaption(eng::Vector3 point) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%.1f, %.1f, %.1f)", static_cast<double>(point.x),
                  static_cast<double>(point.y), static_cast<double>(point.z));
    return buffer;
}

void PanelAdmin::BtnAddPosition() {
    UserControlPerson* avatar = UserControlPerson::instance();
    if (avatar) {
        std::vector<eng::Vector3> saved = ReadSavedPoints();
        saved.push_back(avatar->position());
        savePoints(saved);
    }
    FillPositionDropDown();
}

void PanelAdmin::BtnDeletePosition() {
    const int selected = positionDropDown ? positionDropDown->value() : -1;
    const int editorPoints = static_cast<int>(points.size());
    std::vector<eng::Vector3> saved = ReadSavedPoints();
    // With 3 fixed points and row 4 chosen, the saved index is 4 - 3 = 1. Rows 0 to 2 fail the
    // first test, so fixed points cannot be deleted from the panel; the -1 of a missing list fails
    // it too.
    if (selected >= editorPoints && selected - editorPoints < static_cast<int>(saved.size())) {
        saved.erase(saved.begin() + (selected - editorPoints));
        savePoints(saved);
    }
    FillPositionDropDown();
}

void PanelAdmin::BtnTeleportPosition() {
    const std::vector<eng::Vector3> list = positionList();
    const int selected = positionDropDown ? positionDropDown->value() : -1;
    UserControlPerson* avatar = UserControlPerson::instance();
    if (selected < 0 || selected >= static_cast<int>(list.size()) || !avatar) {
        return;
    }
    // The avatar's own rotation is passed back, so it keeps its facing. The event is raised after
    // the move, not before it.
    avatar->SetPosition(list[static_cast<std::size_t>(selected)], avatar->rotation());
    WorldEvents::PlayerTP();
}

// --- analytics, notifications, memory ---

void PanelAdmin::GenerateTestEvent() {
    MyAnalytics::TestEvent();
}

void PanelAdmin::GenerateTestPush() {
    // There is no local-notification service to hand them to.
    [[maybe_unused]] const std::string daily = Localization::GetText("#DinoPushTextDailyReward");
    [[maybe_unused]] const std::string morning = Localization::GetText("#DinoPushTextMorning");
}

void PanelAdmin::ToggleMemoryLoadOnValueChanged() {
    // Switching on starts the coroutine; switching off needs no call, because the loop in
    // memoryLoad tests the toggle on each pass.
    if (toggleOn(ToggleMemoryLoad)) {
        StartCoroutine(memoryLoad());
    }
}

eng::Routine PanelAdmin::memoryLoad() {
    std::size_t bytes = 0;
    // Adds up a full chain of halved levels at four bytes a pixel: a side of 4 would take 64 + 16
    // + 4 = 84 bytes. The cast on the first factor makes the whole product size_t, so it is not
    // computed in int.
    for (int side = kStressSide; side >= 1; side /= 2) {
        bytes += static_cast<std::size_t>(side) * side * 4;
    }
    while (toggleOn(ToggleMemoryLoad)) {
        StressTexture texture{kStressSide, kStressSide, {}};
        // Written, so that the pages are really taken.
        texture.pixels.assign(bytes, 0xFF);
        // Each frame's block is moved into the member and kept there, so the memory held grows
        // until the toggle goes off. Ending the loop releases none of it.
        textureToLoad.push_back(std::move(texture));
        co_await eng::WaitForEndOfFrame{};
    }
}

// --- the field rules ---

std::optional<std::int64_t> PanelAdmin::ParseWhole(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [at, fault] = std::from_chars(text.data(), end, value);
    // The whole text must be used up: 12a stops before its end and is refused, as is a leading
    // space or plus sign. A number too big for 64 bits comes back as an error code, not as a cut
    // value.
    if (fault != std::errc() || at != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> PanelAdmin::ParseDecimal(std::string text) {
    // A comma is accepted as the decimal mark, so 12,5 reads as 12.5. The text is taken by value
    // because it is edited here.
    std::replace(text.begin(), text.end(), ',', '.');
    double value = 0;
    const char* end = text.data() + text.size();
    // from_chars ignores the locale, so the point is the mark on every system. The fixed format
    // takes no exponent: 1e3 stops at the e and fails the end test. The words inf and nan still
    // parse, and WrapHour turns them away.
    auto [at, fault] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (fault != std::errc() || at != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

int PanelAdmin::ClampAddCount(std::int64_t count, int roomInBag, int maxStack) {
    // The ceiling is the room in the bag plus kMaxDroppedStacks full stacks for the ground. It is
    // computed in 64 bits and then cut to the int range, so the final cast cannot overflow. A
    // negative count comes out as 0.
    const std::int64_t limit = static_cast<std::int64_t>(std::max(roomInBag, 0)) +
                               std::int64_t{kMaxDroppedStacks} * std::max(maxStack, 1);
    return static_cast<int>(
        std::clamp<std::int64_t>(count, 0, std::min<std::int64_t>(limit, std::numeric_limits<int>::max())));
}

int PanelAdmin::ClampBagSize(std::int64_t size, int cellsInUse) {
    // The lower bound is the number of cells in use: a bag with 12 in use that is set to 5 gets
    // 12, if the maximum allows it. The bound is itself held to kMaxBagSize, because std::clamp
    // needs its lower bound not to exceed the upper one.
    const int least = std::min(std::max(cellsInUse, 0), kMaxBagSize);
    return static_cast<int>(std::clamp<std::int64_t>(size, least, kMaxBagSize));
}

std::optional<float> PanelAdmin::WrapHour(double hour) {
    if (!std::isfinite(hour)) {
        return std::nullopt;
    }
    // fmod keeps the sign of its input: 25.5 gives 1.5, while -1 stays -1 and needs the 24 added
    // to become 23.
    double wrapped = std::fmod(hour, 24.0);
    if (wrapped < 0) {
        wrapped += 24.0;
    }
    // A tiny negative hour wraps to 24 in float; that is midnight.
    const auto result = static_cast<float>(wrapped);
    return result >= 24.0f ? 0.0f : result;
}
