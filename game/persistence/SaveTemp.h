#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "game/persistence/SavePlayerPet.h"
#include "game/persistence/SerializableVector3.h"
#include "game/world/CloudCover.h"
#include "game/world/WeatherKind.h"
#include "platform/text/DateTime.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Save {

// The state of the world around the player: death, bed and shelter points, regions, weather, day
// cycle, gift timer, quick-food item and the active pet.
class SaveTemp {
public:
    int NasatoceratopsEggCollectionCount = 0;
    CloudCover Clouds = CloudCover::Custom;
    WeatherKind Weather = WeatherKind::Custom;
    float timer = 30;  // seconds to the weather's next roll
    bool isRainNow = false;
    bool changeWeather = false;
    int countWeather = 0;
    plat::DateTime giftEndTime;
    float rainRangeIntensity = 0;
    float rainintensity = 0;
    float rainFogRange = 0;
    plat::DateTime Cycle;
    std::optional<std::string> fast_food;

    SerializableVector3 diePosition;
    SerializableVector3 shelterPosition;
    std::string dieRegion;
    SerializableVector3 bedPosition;
    std::optional<std::string> bedRegion;
    // The bed piece that set the bed point; absent in records from before it was kept.
    std::optional<SerializableVector3> bedRegisterPosition;
    std::optional<std::string> playerRegion;
    std::shared_ptr<SavePlayerPet> PlayerPet;

    static constexpr const char* xmlType = "temp";
    static void xml(plat::XmlMap<SaveTemp>& m);

    // data{P}/temp
    static std::string Path();
    static void NewTestCollections(const std::filesystem::path& path);
    static std::shared_ptr<SaveTemp> LoadFromPersistentData();
    static void SaveCurrentTemp(const SaveTemp& temp);
    // data/temp.xml and data-Low/temp.xml.
    static void DeletePetsData();
};

}  // namespace Veldrin::Save
