#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/animals/PetRessurectionTimer.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Save {

// The dead pets' resurrection timers, one list per save slot (0 to 2); per world type.
class PetResurrectionTimersCollection {
public:
    // Absent until the pet timer checker gives it its three lists.
    std::optional<std::vector<std::vector<PetRessurectionTimer>>> Timers;

    static constexpr const char* xmlType = "pet_resurrection_timers_collection";

    // "collection" holding one "ArrayOfPet_ressurection_timer" per slot.
    static void xml(plat::XmlMap<PetResurrectionTimersCollection>& m) {
        m.element("collection", &PetResurrectionTimersCollection::Timers);
    }

    // data{P}/petResTimers
    static std::string Path();
    static void NewTestCollections(const std::filesystem::path& path);
    static std::shared_ptr<PetResurrectionTimersCollection> LoadFromPersistentData();
    static void SaveTimers(const PetResurrectionTimersCollection& timers);
    // data/petResTimers.xml
    static void DeleteCurrentTimers();
};

}  // namespace Veldrin::Save
