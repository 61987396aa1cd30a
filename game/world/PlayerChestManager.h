#pragma once

#include <memory>

#include "game/persistence/SavePlayerItems.h"
#include "game/persistence/XmlSerializableDictionary.h"
#include "game/world/DropBox.h"

// The contents of the placed storage chests, by the chest's building id, and the stacking rules
// for moving entries into them.
class PlayerChestManager {
public:
    // The most stacks one chest holds.
    static constexpr int MAX_SIZE = 10;

    // Shared with the saved chest record, not copied.
    std::shared_ptr<XmlSerializableDictionary<int, std::shared_ptr<DropBox>>> boxs =
        std::make_shared<XmlSerializableDictionary<int, std::shared_ptr<DropBox>>>();

    // Puts the record's whole count into the chest: tops up the chest's stacks of that item fullest
    // first, then appends new stacks of at most the stack limit. The record itself is not stored.
    // Callers test CheckAdd first; Add does not refuse.
    void Add(int id, const SavePlayerItems& record);
    // Whether Add of the record would leave the chest within MAX_SIZE stacks.
    bool CheckAdd(int id, const SavePlayerItems& record);
    // Removes that very entry object from the chest; nothing when it is not there.
    void Delete(int id, const std::shared_ptr<SavePlayerItems>& record);
    // The chest's content; an empty one with that id is made and kept when the chest has none.
    std::shared_ptr<DropBox> Get(int id);
    // 0 for a chest without contents; makes no record.
    int GetItemsCount(int id) const;

private:
    // The stack limit of the record's item, at least 1; 0 (logged) when the record cannot be stored.
    static int StackLimit(const SavePlayerItems& record, const char* operation);
};
