#pragma once

#include <map>

#include "engine/core/Component.h"

namespace VeldrinClient::EditorHelper {

// Numbers the resource objects of the loaded scenes at design time: resource id x 1000 + a running
// number that goes on across the groups of one resource id.
class SetUniqueIdResources : public eng::Component {
    ENGINE_COMPONENT(SetUniqueIdResources)
public:
    static void reflect(eng::Reflector& r);

    // The size of one resource id's block of unique ids.
    static constexpr int maxCount = 1000;

    // The first and the last unique id of a resource id's block.
    static int GetMinValue(int type) { return type * maxCount; }
    static int GetMaxValue(int type) { return (type + 1) * maxCount - 1; }

    void Set();

    // The next running number of each resource id, as the last Set left it.
    std::map<int, int> counts;
};

}  // namespace VeldrinClient::EditorHelper
