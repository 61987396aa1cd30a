#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "game/persistence/XmlSerializableDictionary.h"
#include "game/world/DropBox.h"

class SavePlayerItems;

// The loot bags on the ground of the region, by bag id, in the order they were added, with the rules
// for filing a drop into a new bag or a near one, for bag ids and for removing emptied bags.
class DropBoxManager {
public:
    using Entries = std::vector<std::shared_ptr<SavePlayerItems>>;

    // A drop within this squared distance of a bag goes into that bag.
    static constexpr float kNearSquared = 30;

    XmlSerializableDictionary<int, std::shared_ptr<DropBox>> boxs;

    // An emptied bag is announced as gone, its id freed and the bag forgotten; a bag with entries stays.
    void CheckDestroy(const std::shared_ptr<DropBox>& box);
    // Announces every registered bag as gone, then empties ids and bags.
    void Clear();
    // Null when none.
    std::shared_ptr<DropBox> Get(int id) const;
    // After the saved bags were put into boxs: registers every bag's id and announces each bag.
    void Load();
    // Files the entries into the first bag near the position, topping up its stacks of the same kind
    // fullest first and appending the rest, or into a new bag there, which is announced. The entries
    // are consumed: their counts end at 0.
    void PlayerDropItem(const Entries& items, const eng::Vector3& position);
    // The first bag in table order within kNearSquared of the position (full 3-D distance); null when none.
    std::shared_ptr<DropBox> GetNear(const eng::Vector3& position) const;
    // One past the run of consecutive ids that starts at the smallest in use; 1 when none. Recorded.
    int GetNewObjectId();
    void ClearId(int id);

    // Drops that found no region to land in (during a region change, a late reward), kept until the
    // next region is ready for them.
    void Postpone(const Entries& items);
    // Takes the kept drops, in the order they came.
    std::vector<Entries> TakePostponed();
    const std::vector<Entries>& Postponed() const { return postponed; }

private:
    // The ids in use, as registered by Load and GetNewObjectId; Clear announces these.
    std::vector<int> pullItemId;
    std::vector<Entries> postponed;
};
