/*
 * Cuts the ground rectangle between two marker objects into numbered cells and finds the cell a
 * position falls in. Awake() publishes the component as the shared instance and fills the static
 * worldCell list through GenerateCell(); PositionCellId() generates the list itself if no attempt
 * has been made yet. The debug views rebuild the list from the current markers and width before
 * they log it.
 */
#include "game/world/WorldRooms.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/core/MyDebug.h"
#include "game/world/SceneIsland.h"
#include "platform/text/Numbers.h"

ENGINE_REGISTER_COMPONENT(WorldRooms, eng::Component)

namespace {
// The comma operator registers the hook while this constant is initialized, then yields true. The
// statics need the hook because they outlive any one component.
[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook([] {
                                                   WorldRooms::instance = nullptr;
                                                   WorldRooms::worldCell.clear();
                                                   WorldRooms::isGenerate = false;
                                               }),
                                               true);

std::string pointText(const eng::Vector2& p) {
    return "(" + plat::formatFloat(p.x) + ", " + plat::formatFloat(p.y) + ")";
}
}  // namespace

// The y of a stored corner carries world z, hence the comparison with z.
bool WorldCell::Holds(float x, float z) const {
    return minPosition.x < x && x < maxPosition.x && minPosition.y < z && z < maxPosition.y;
}

std::string WorldCell::ToString() const {
    return "Cell " + std::to_string(ID) + ": " + pointText(minPosition) + " " + pointText(maxPosition);
}

void WorldRooms::reflect(eng::Reflector& r) {
    r.field("ShowId", &WorldRooms::ShowId);
    r.field("minWorldPosition", &WorldRooms::minWorldPosition);
    r.field("maxWorldPosition", &WorldRooms::maxWorldPosition);
    r.field("cellWidth", &WorldRooms::cellWidth);
    r.method("ShowOneCell", &WorldRooms::ShowOneCell);
    r.method("ShowAllCell", &WorldRooms::ShowAllCell);
    r.method("ShowWorldCell", &WorldRooms::ShowWorldCell);
}

void WorldRooms::Awake() {
    instance = this;
    worldCell = GenerateCell();
}

WorldRooms::~WorldRooms() {
    // A newer component may have taken over instance in its Awake(); the older one must then leave
    // it alone.
    if (instance == this) {
        instance = nullptr;
    }
}

int WorldRooms::PositionCellId(const eng::Vector3& position) {
    if (!isGenerate) {
        worldCell = GenerateCell();
    }
    if (previousCell && previousCell->Holds(position.x, position.z)) {
        return previousCell->ID;
    }
    for (const WorldCell& cell : worldCell) {
        if (cell.Holds(position.x, position.z)) {
            // A copy, so it stays valid when a later GenerateCell() result replaces the contents
            // of worldCell.
            previousCell = cell;
            return cell.ID;
        }
    }
    return -1;
}

std::string WorldRooms::regionName() const {
    std::string region = SceneIsland::CurrentRegion();
    if (region.empty() && gameObject() && gameObject()->scene()) {
        region = gameObject()->scene()->name();
    }
    return region.empty() ? std::string("no region") : region;
}

void WorldRooms::ShowOneCell() {
    worldCell = GenerateCell();
    // Ids start at 0 and follow list order, so ShowId doubles as an index. An id out of range, or
    // an empty grid, logs nothing.
    if (ShowId >= 0 && ShowId < static_cast<int>(worldCell.size())) {
        ShowCell(worldCell[static_cast<std::size_t>(ShowId)]);
    }
}

void WorldRooms::ShowAllCell() {
    worldCell = GenerateCell();
    for (const WorldCell& cell : worldCell) {
        ShowCell(cell);
    }
}

void WorldRooms::ShowWorldCell() {
    ShowAllCell();
}

void WorldRooms::ShowCell(const WorldCell& cell) {
    MyDebug::Log(cell.ToString());
}

std::vector<WorldCell> WorldRooms::GenerateCell() {
    std::vector<WorldCell> cells;
    // Set before the checks, so a failed attempt counts too and PositionCellId() does not repeat
    // it, with its error line, on each lookup.
    isGenerate = true;
    const std::string where = regionName();
    if (!minWorldPosition || !maxWorldPosition) {
        eng::Log::error(
            where + ": WorldRooms needs both grid markers (minWorldPosition, maxWorldPosition); no cells");
        return cells;
    }
    // A width that is not a positive number would never reach the far marker.
    if (!(cellWidth > 0) || !std::isfinite(cellWidth)) {
        eng::Log::error(where + ": WorldRooms cellWidth " + plat::formatFloat(cellWidth) +
                        " is not a positive number; no cells");
        return cells;
    }
    const eng::Vector3 low = minWorldPosition->transform()->position();
    const eng::Vector3 high = maxWorldPosition->transform()->position();
    const std::string tooSmall = where + ": WorldRooms cellWidth " + plat::formatFloat(cellWidth) +
                                 " is too small for markers this far out; no cells";
    int id = 0;
    // With x from 0 to 250, z from 0 to 150 and a width of 100, there are two rows of three cells,
    // ids 0 to 5, and the last cell of a row is 50 wide. Markers in the wrong order give no cells
    // and no log line.
    for (float z = low.z; z < high.z;) {
        const float zNext = std::min(z + cellWidth, high.z);
        // Far from the origin a small width can vanish in the float's precision.
        if (zNext <= z) {
            // Near 16777216 floats lie 2 apart, so adding 0.5 gives z back and the loop would
            // never end.
            eng::Log::error(tooSmall);
            return {};
        }
        for (float x = low.x; x < high.x;) {
            const float xNext = std::min(x + cellWidth, high.x);
            if (xNext <= x) {
                eng::Log::error(tooSmall);
                // Rows already built are dropped as well: the caller gets a whole grid or none.
                return {};
            }
            cells.push_back(WorldCell{id++, {x, z}, {xNext, zNext}});
            x = xNext;
        }
        z = zNext;
    }
    return cells;
}
