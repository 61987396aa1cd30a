#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/quests/IncendentList.h"

namespace Veldrin::Incendent {

// The quest definitions of "data/incendent": the alarm thresholds of timed quests and the lists.
class IncendentConfigCollection {
public:
    float AttentionTime = 0;
    float CriticalTime = 0;
    std::vector<IncendentList> Incindents;

    static constexpr const char* kRoot = "incindent_collections";
    static constexpr const char* xmlType = "incindent_collections";
    static void xml(plat::XmlMap<IncendentConfigCollection>& m) {
        m.element("attention_time", &IncendentConfigCollection::AttentionTime)
            .element("critical_time", &IncendentConfigCollection::CriticalTime)
            .flatList("incindent_lists", &IncendentConfigCollection::Incindents);
    }

    // The document at the resource path; null when it is missing or its root is not this one. A quest
    // that does not read, or names what the game does not have, is left out with a line naming the
    // document, the line and the quest; the others load.
    static std::shared_ptr<IncendentConfigCollection> LoadFromTextAsset(const std::string& path);
    static std::shared_ptr<IncendentConfigCollection> LoadFromText(std::string_view text,
                                                                   const std::string& source,
                                                                   std::vector<std::string>& errors);
    // Developer routine: a sample document at {persistent data}/s{path}.
    static void NewTestCollections(const std::string& path);
};

// Registers every action, entity and record kind with the serializer by its "xsi:type" name. Every
// reader and writer of quest records calls it first; calling it again does nothing.
void RegisterXmlKinds();

}  // namespace Veldrin::Incendent
