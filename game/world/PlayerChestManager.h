#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/persistence/DropBoxTable.h"
#include "game/persistence/SavePlayerItems.h"
#include "game/persistence/XmlSerializableDictionary.h"
#include "game/world/DropBox.h"

// The contents of the placed storage chests, by region and the chest's building id, and the stacking
// rules for moving entries into them. Building ids start again in every region, so the region is part
// of a chest's key; the operations work on the chests of the current region.
class PlayerChestManager {
public:
    using Table = DropBoxTable;
    using Regions = DropBoxTablesByRegion;

    // The most stacks one chest holds.
    static constexpr int MAX_SIZE = 10;

    // Chests of older saves, keyed by building id alone: each waits until a region that has a piece
    // with its id is loaded (Claim) and then belongs to that region. Shared with the saved chest record.
    std::shared_ptr<Table> boxs = std::make_shared<Table>();
    // The chests of each region by building id. Shared with the saved chest record, not copied.
    std::shared_ptr<Regions> regions = std::make_shared<Regions>();

    // Whether the pieces made from that item are chests: their building template holds a PlayerChest.
    static bool IsChestPiece(int itemId);

    // Moves the older chests whose id is one of the given building pieces into the region; the caller
    // gives the region's chest pieces only (IsChestPiece), as a wall with the id takes no chest.
    void Claim(const std::string& region, const std::vector<int>& buildingIds);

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
    // The current region's chests; made when missing.
    Table& regionTable();
    const Table* findRegionTable() const;
    // The stack limit of the record's item, at least 1; 0 (logged) when the record cannot be stored.
    static int StackLimit(const SavePlayerItems& record, const char* operation);
};
