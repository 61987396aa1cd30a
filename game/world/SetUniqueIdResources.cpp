/*
 * Gives every resource object under a UniqueIdGroupResources its type id and a unique id. Set
 * walks the groups in the order the search returns them and carries the running number of each
 * type from group to group in counts.
 */
#include "game/world/SetUniqueIdResources.h"

#include <string>

#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/world/UniqueIdGroupResources.h"
#include "game/world/ResourceObject.h"

ENGINE_REGISTER_COMPONENT_NAMED(VeldrinClient::EditorHelper::SetUniqueIdResources, eng::Component,
                                "SetUniqueIdResources")

namespace VeldrinClient::EditorHelper {

void SetUniqueIdResources::reflect(eng::Reflector& r) {
    r.method("Set", &SetUniqueIdResources::Set);
}

void SetUniqueIdResources::Set() {
    // Starting from empty counts makes a repeated run number from zero again instead of
    // continuing.
    counts.clear();
    for (UniqueIdGroupResources* group : eng::FindObjectsOfType<UniqueIdGroupResources>()) {
        const int start = counts[group->Type];
        int j = 0;
        for (ResourceObject* resource : group->gameObject()->GetComponentsInChildren<ResourceObject>()) {
            resource->typeId = group->Type;
            // With type 12, a first group of three objects gets 12000 to 12002, and the next group
            // of that type starts at 12003.
            resource->uniqueId = group->Type * maxCount + start + j;
            ++j;
        }
        counts[group->Type] = start + j;
        // Past the block the ids run into the next resource id's block; the designer must split the kind.
        if (start + j > maxCount) {
            eng::Log::warning("SetUniqueIdResources: " + std::to_string(start + j) + " objects of resource " +
                              std::to_string(group->Type) + " overflow its " + std::to_string(maxCount) +
                              " ids (" + group->gameObject()->path() + ")");
        }
    }
}

}  // namespace VeldrinClient::EditorHelper
