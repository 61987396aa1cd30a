#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {
class GameObject;
}  // namespace eng

// One square of a region's ground plan: world x and z of its corners.
struct WorldCell {
    int ID = -1;
    eng::Vector2 minPosition;
    eng::Vector2 maxPosition;

    // Strictly inside: the borders belong to no cell, the height is ignored.
    bool Holds(float x, float z) const;
    // "Cell 3: (0, 100) (100, 200)".
    std::string ToString() const;
};

// The region's ground plan cut into square cells, for reporting where the player moves and dies.
// One per region scene.
class WorldRooms : public eng::Component {
    ENGINE_COMPONENT(WorldRooms)
public:
    // The grid of the region loaded last; null while none is loaded.
    static inline WorldRooms* instance = nullptr;
    // The generated cells in id order.
    static inline std::vector<WorldCell> worldCell;
    static inline bool isGenerate = false;

    // The cell the debug view of one cell draws.
    int ShowId = 0;
    // Opposite corners of the grid; only their x and z count.
    eng::Ref<eng::GameObject> minWorldPosition;
    eng::Ref<eng::GameObject> maxWorldPosition;
    float cellWidth = 100;
    // The cell the last successful lookup found; tested first, since the player mostly stays put.
    std::optional<WorldCell> previousCell;

    static void reflect(eng::Reflector& r);
    void Awake() override;
    ~WorldRooms() override;

    // The id of the cell holding the position, or -1.
    int PositionCellId(const eng::Vector3& position);
    // Ids run along x first, then along z; cells at the far edges are cut to the markers.
    std::vector<WorldCell> GenerateCell();

    // Debug views: regenerate the grid and write the cells (ShowId alone, or all) to the debug log.
    void ShowOneCell();
    void ShowAllCell();
    void ShowWorldCell();
    void ShowCell(const WorldCell& cell);

private:
    // The region the grid belongs to, for the log lines about its markers and width.
    std::string regionName() const;
};
