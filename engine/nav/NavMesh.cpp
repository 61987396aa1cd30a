/*
 * Answers point and path queries from the meshes of the current NavWorld, and keeps the table of
 * area costs. The world is looked up on each query, and without one the query finds nothing.
 * SamplePosition compares the hits of all meshes, while CalculatePath snaps the source to one mesh
 * and searches that mesh alone. The costs are one static array for the whole program, put back to
 * their defaults by an engine reset hook.
 */
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavWorld.h"

namespace eng {
namespace {

// The game's media: under water, the water surface, the sea bottom.
constexpr std::array<std::string_view, 6> kAreaNames = {"Walkable", "Not Walkable", "Jump",
                                                        "Water",    "OnWater",      "Dno"};

std::array<float, NavMesh::kAreaCount> defaultCosts() {
    std::array<float, NavMesh::kAreaCount> costs;
    costs.fill(1.0f);
    costs[2] = 2.0f;
    return costs;
}

std::array<float, NavMesh::kAreaCount>& areaCosts() {
    static std::array<float, NavMesh::kAreaCount> costs = defaultCosts();
    return costs;
}

// The comma expression gives the bool a value, so its initializer can register the hook without an
// explicit call.
[[maybe_unused]] const bool resetRegistered =
    (Engine::addResetHook([] { areaCosts() = defaultCosts(); }), true);

}  // namespace

int NavMesh::GetAreaFromName(std::string_view name) {
    auto found = std::find(kAreaNames.begin(), kAreaNames.end(), name);
    if (found == kAreaNames.end()) {
        Log::warning("navigation: there is no area named \"" + std::string(name) + "\"");
        return -1;
    }
    return static_cast<int>(found - kAreaNames.begin());
}

float NavMesh::GetAreaCost(int area) {
    return area >= 0 && area < kAreaCount ? areaCosts()[static_cast<std::size_t>(area)] : 1.0f;
}

void NavMesh::SetAreaCost(int area, float cost) {
    // NaN has to be refused here, since std::max(NaN, 1.0f) would return the NaN.
    if (area < 0 || area >= kAreaCount || !std::isfinite(cost)) {
        Log::warning("navigation: cannot set cost " + std::to_string(cost) + " of area " +
                     std::to_string(area));
        return;
    }
    areaCosts()[static_cast<std::size_t>(area)] = std::max(cost, 1.0f);
}

std::optional<NavMeshHit> NavMesh::SamplePosition(Vector3 source, float maxDistance, int areaMask) {
    auto world = NavWorld::current();
    // The negated comparison refuses NaN as well as negative distances.
    if (!world || !(maxDistance >= 0) || !std::isfinite(maxDistance)) {
        return std::nullopt;
    }
    std::optional<NavMeshHit> best;
    for (NavMeshInstance* mesh : world->meshes()) {
        auto hit = mesh->sample(source, maxDistance, areaMask);
        // On equal distances the mesh listed first wins.
        if (hit && (!best || hit->distance < best->distance)) {
            best = hit;
        }
    }
    return best;
}

bool NavMesh::CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path) {
    path.ClearCorners();
    auto world = NavWorld::current();
    if (!world) {
        return false;
    }
    auto start = world->nearest(source, kNavReach, areaMask);
    if (!start) {
        return false;
    }
    path.status = start->mesh->path(start->spot, target, areaMask, path.corners);
    return path.status != NavMeshPathStatus::Invalid;
}

}  // namespace eng
