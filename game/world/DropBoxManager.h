#pragma once

#include <memory>
#include <vector>

#include "game/persistence/XmlSerializableDictionary.h"
#include "game/world/DropBox.h"

// The loot bags on the ground of the region, by bag id, in the order they were added.
class DropBoxManager {
public:
    XmlSerializableDictionary<int, std::shared_ptr<DropBox>> boxs;

    // An emptied bag is announced as gone, its id freed and the bag forgotten; a bag with entries stays.
    void CheckDestroy(const std::shared_ptr<DropBox>& box);
    // Announces every registered bag as gone, then empties ids and bags.
    void Clear();
    // Null when none.
    std::shared_ptr<DropBox> Get(int id) const;
    // After the saved bags were put into boxs: registers every bag's id and announces each bag.
    void Load();

private:
    void ClearId(int id);

    // The ids in use, as registered by Load; Clear announces these.
    std::vector<int> pullItemId;
};
