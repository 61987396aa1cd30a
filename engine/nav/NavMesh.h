#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"

namespace eng {

// A point found on a navigation mesh.
struct NavMeshHit {
    Vector3 position;
    Vector3 normal;
    float distance = 0;  // from the point asked about
    int mask = 0;        // the bit of the area it lies in
    bool hit = false;
};

enum class NavMeshPathStatus { Complete, Partial, Invalid };

// The corners of a path from its start to its end (or to the point nearest the end it can reach).
struct NavMeshPath {
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::Invalid;
    }
};

// Queries over every loaded navigation mesh (each NavMeshSurface that has built or loaded one).
// Areas: 0 "Walkable", 1 "Not Walkable", 2 "Jump", 3 "Water", 4 "OnWater", 5 "Dno"; up to 32 in all,
// each with a cost that paths weigh their length by. A mask has one bit per area.
class NavMesh {
public:
    NavMesh() = delete;

    static constexpr int AllAreas = -1;
    static constexpr int kAreaCount = 32;
    static constexpr int kWalkable = 0;
    static constexpr int kNotWalkable = 1;

    // The index of a named area; -1, with a warning, for a name that is none.
    static int GetAreaFromName(std::string_view name);
    static float GetAreaCost(int area);
    // Costs below 1 would make the path search miss shorter paths, so they are raised to 1.
    static void SetAreaCost(int area, float cost);

    // The nearest point on a mesh within `maxDistance` of `source`, in one of the areas of `areaMask`.
    static std::optional<NavMeshHit> SamplePosition(Vector3 source, float maxDistance, int areaMask);
    // A path over the mesh under `source` to `target`: Complete when it reaches the target, Partial
    // when it ends at the nearest reachable point, Invalid (false, no corners) when either end is off
    // every mesh.
    static bool CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path);
};

}  // namespace eng
