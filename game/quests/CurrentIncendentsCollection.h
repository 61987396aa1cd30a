#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fx/ReactiveCollection.h"
#include "game/quests/Incendent.h"

namespace Veldrin::Incendent {

// One slot's list of incidents, observable; stored as "ArrayOfIncendent" holding one "Incendent" per
// entry. A null entry ("xsi:nil") reads as an empty list.
class IncendentSlotList : public eng::ReactiveCollection<std::shared_ptr<Incendent>> {
public:
    using eng::ReactiveCollection<std::shared_ptr<Incendent>>::ReactiveCollection;

    static constexpr const char* xmlType = "ArrayOfIncendent";
    void writeXml(pugi::xml_node& node) const;
    bool readXml(const pugi::xml_node& node, std::string& error);
};

// The player's quests of the three save slots: started, completed and failed, each list observable.
class CurrentIncendentsCollection {
public:
    // Absent when the file had none; the registry completes them with three empty lists.
    std::optional<std::vector<IncendentSlotList>> Started;
    std::optional<std::vector<IncendentSlotList>> Completed;
    std::optional<std::vector<IncendentSlotList>> Failed;

    static constexpr const char* xmlType = "current_incendents";
    static constexpr const char* kFile = "currentIncendents";
    static void xml(plat::XmlMap<CurrentIncendentsCollection>& m) {
        m.element("started", &CurrentIncendentsCollection::Started)
            .element("completed", &CurrentIncendentsCollection::Completed)
            .element("failed", &CurrentIncendentsCollection::Failed);
    }

    // {folder}/currentIncendents.xml under the persistent data folder ("data" in the game), else its
    // Old copy; a missing file is first written as the initial state. A copy that does not read is set
    // aside, and the state starts from the initial one, with a line naming the file.
    static std::shared_ptr<CurrentIncendentsCollection> LoadFromPersistentData(std::string_view folder);
    // Replaces {folder}/currentIncendents.xml with the initial state: three null started slots.
    static void NewTestCollections(std::string_view folder);
    static void SaveCurrentIncendents(const CurrentIncendentsCollection& state);
    // Removes data/currentIncendents.xml; nothing in the game calls it.
    static void DeleteCurrentIncendents();

    // Every collection with (at least) three lists and no null entries, so that each slot can be
    // indexed; what a short or damaged file lacks is filled with empty lists.
    void CompleteSlots();
};

}  // namespace Veldrin::Incendent
