/*
 * Gives animals unique ids within their type's range in two passes. The first keeps every valid id
 * and collects the other animals; the second hands those the free ids, so a new id cannot collide
 * with one kept later in the list. dicCount holds, per type, the next offset to try, and is reset
 * at each run.
 */
#include "game/devtools/SetUniqueIdAnimals.h"

#include <climits>
#include <set>
#include <vector>

#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/animals/AnimalObject.h"

ENGINE_REGISTER_COMPONENT_NAMED(VeldrinClient::EditorHelper::SetUniqueIdAnimals, eng::Component,
                                "SetUniqueIdAnimals")

namespace VeldrinClient::EditorHelper {

void SetUniqueIdAnimals::reflect(eng::Reflector& r) {
    r.field("maxCount", &SetUniqueIdAnimals::maxCount);
    r.method("Set", &SetUniqueIdAnimals::Set);
}

int SetUniqueIdAnimals::DictGetValue(int typeId) const {
    auto it = dicCount.find(typeId);
    return it == dicCount.end() ? 0 : it->second;
}

void SetUniqueIdAnimals::DictSetVlue(int typeId, int count) {
    dicCount[typeId] = count;
}

void SetUniqueIdAnimals::Set() {
    dicCount.clear();
    if (maxCount <= 0) {
        eng::Log::error("SetUniqueIdAnimals: maxCount must be above 0, not " + std::to_string(maxCount));
        return;
    }
    const std::vector<AnimalObject*> animals = eng::FindObjectsOfType<AnimalObject>(false);
    // Computed as long long, since the product can pass the int range. With maxCount 10000, type 2
    // owns 20001 to 30000, and type 214747 is the last that fits, as the next would end at
    // 2147490000.
    auto first = [&](int typeId) { return static_cast<long long>(typeId) * maxCount + 1; };
    auto fits = [&](int typeId) { return typeId >= 0 && first(typeId) + maxCount - 1 <= INT_MAX; };
    // Ids in their type's range, each once, are what saves may already hold.
    std::set<int> taken;
    std::vector<AnimalObject*> unnumbered;
    for (AnimalObject* a : animals) {
        const bool inRange =
            fits(a->typeId) && a->uniqueId >= first(a->typeId) && a->uniqueId < first(a->typeId) + maxCount;
        // Of two animals with the same id, the first in the list keeps it and the second is
        // renumbered.
        if (inRange && taken.insert(a->uniqueId).second) {
            continue;
        }
        unnumbered.push_back(a);
    }
    for (AnimalObject* a : unnumbered) {
        if (!fits(a->typeId)) {
            eng::Log::error("SetUniqueIdAnimals: type " + std::to_string(a->typeId) + " of " +
                            a->gameObject()->path() + " has no id range");
            continue;
        }
        int n = DictGetValue(a->typeId);
        // With 10001 and 10003 taken, two new animals of type 1 get 10002 and 10004.
        while (n < maxCount && taken.count(static_cast<int>(first(a->typeId) + n))) {
            ++n;
        }
        // Past the range the ids would be the next type's.
        if (n >= maxCount) {
            eng::Log::error("SetUniqueIdAnimals: type " + std::to_string(a->typeId) + " has no id left for " +
                            a->gameObject()->path() + " (maxCount " + std::to_string(maxCount) + ")");
            // Storing the full count makes later animals of this type fail without another search.
            DictSetVlue(a->typeId, n);
            continue;
        }
        a->uniqueId = static_cast<int>(first(a->typeId) + n);
        taken.insert(a->uniqueId);
        DictSetVlue(a->typeId, n + 1);
    }
}

}  // namespace VeldrinClient::EditorHelper
