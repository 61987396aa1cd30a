#pragma once

#include <map>

#include "engine/core/Component.h"

namespace VeldrinClient::EditorHelper {

// Level design: numbers the animals of the loaded scenes within their type's id range. Ids already in
// their range stay: saves name animals by id, and renumbering would move saved records onto others.
class SetUniqueIdAnimals : public eng::Component {
    ENGINE_COMPONENT(SetUniqueIdAnimals)
public:
    static void reflect(eng::Reflector& r);

    int maxCount = 10000;  // ids per animal type: type t owns t * maxCount + 1 to (t + 1) * maxCount
    std::map<int, int> dicCount;

    void Set();
    int DictGetValue(int typeId) const;
    void DictSetVlue(int typeId, int count);
};

}  // namespace VeldrinClient::EditorHelper
