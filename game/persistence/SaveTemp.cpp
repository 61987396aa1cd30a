/*
 * Maps the world-state record to XML and moves it between memory and disk through LoadSaveHelper.
 * Loading hands out a shared record, and changes reach the disk only when it is passed to
 * SaveCurrentTemp. Both calls ask for the path anew, so the prefix in force at that moment decides
 * the file.
 */
#include "game/persistence/SaveTemp.h"

#include "game/core/QualityManager.h"
#include "game/persistence/LoadSaveHelper.h"

namespace Veldrin::Save {

// The quoted names are the file format and differ from the members in places, such as "fog_range"
// for rainFogRange. A member can be renamed freely, but a changed string no longer matches records
// already written.
void SaveTemp::xml(plat::XmlMap<SaveTemp>& m) {
    m.attribute("nasatoceratops_egg_collection_count", &SaveTemp::NasatoceratopsEggCollectionCount);
    m.attribute("clouds", &SaveTemp::Clouds);
    m.attribute("weather", &SaveTemp::Weather);
    m.attribute("timer", &SaveTemp::timer);
    m.attribute("is_rain", &SaveTemp::isRainNow);
    m.attribute("change_weather", &SaveTemp::changeWeather);
    m.attribute("count_weather", &SaveTemp::countWeather);
    m.attribute("gift_end_time", &SaveTemp::giftEndTime);
    m.attribute("rain_range_intensity", &SaveTemp::rainRangeIntensity);
    m.attribute("rain_intensity", &SaveTemp::rainintensity);
    m.attribute("fog_range", &SaveTemp::rainFogRange);
    m.attribute("cycle", &SaveTemp::Cycle);
    m.attribute("fast_food", &SaveTemp::fast_food);
    m.element("die_position", &SaveTemp::diePosition);
    m.element("shelter_position", &SaveTemp::shelterPosition);
    m.element("die_region", &SaveTemp::dieRegion);
    m.element("bed_position", &SaveTemp::bedPosition);
    m.element("bed_region", &SaveTemp::bedRegion);
    m.element("bed_register_position", &SaveTemp::bedRegisterPosition);
    m.element("player_region", &SaveTemp::playerRegion);
    m.element("player_pet", &SaveTemp::PlayerPet);
}

std::string SaveTemp::Path() {
    return "data" + QualityManager::prefixScene() + "/temp";
}

void SaveTemp::NewTestCollections(const std::filesystem::path& path) {
    LoadSaveHelper::Save(path, SaveTemp{}, xmlType);
}

std::shared_ptr<SaveTemp> SaveTemp::LoadFromPersistentData() {
    return LoadSaveHelper::LoadOrDefault<SaveTemp>(Path(), Encipher::Yes, &NewTestCollections);
}

void SaveTemp::SaveCurrentTemp(const SaveTemp& temp) {
    LoadSaveHelper::SaveWithBackup(Path(), temp, xmlType, Encipher::Yes);
}

void SaveTemp::DeletePetsData() {
    // Both folders are spelled out instead of using Path(), so the two files go whatever the
    // current prefix is.
    LoadSaveHelper::DeleteFile(LoadSaveHelper::currentFile("data/temp"));
    LoadSaveHelper::DeleteFile(LoadSaveHelper::currentFile("data-Low/temp"));
}

}  // namespace Veldrin::Save
