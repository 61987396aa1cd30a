#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {

class NavWorld;

enum class NavMeshObstacleShape { Capsule, Box };

template <>
struct EnumNames<NavMeshObstacleShape> {
    static constexpr std::pair<const char*, NavMeshObstacleShape> entries[] = {
        {"Capsule", NavMeshObstacleShape::Capsule}, {"Box", NavMeshObstacleShape::Box}};
};

// Something agents go around. With carving on, the tiles under it are built again with it cut out
// (widened by each surface's agent radius) when it appears, goes, or has moved by more than
// carvingMoveThreshold; paths then go around it. A capsule is cut as the box around it. Without
// carving it changes nothing (agents do not steer around each other or obstacles).
class NavMeshObstacle : public Component {
    ENGINE_COMPONENT(NavMeshObstacle)

public:
    static void reflect(Reflector& r);
    ~NavMeshObstacle() override;

    NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
    Vector3 center;
    Vector3 size{1, 1, 1};  // box
    float radius = 0.5f;    // capsule
    float height = 2;       // capsule
    bool carving = false;
    float carvingMoveThreshold = 0.1f;

    struct Box {
        Vector3 center;
        Vector3 halfSize;
        Quaternion rotation;
    };
    // The box cut out now; none unless carving and active.
    std::optional<Box> carvedBox() const;

    // The world's side: records where it is cut when that changed, putting the ground boxes to build
    // again into `dirty`; and what it left carved when it goes.
    void updateCarve(std::vector<Bounds>& dirty);
    std::optional<Bounds> takeCarved();
    std::optional<Bounds> carvedArea() const { return carved_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    std::weak_ptr<NavWorld> world_;
    std::optional<Bounds> carved_;
    Box carvedAt_;
};

}  // namespace eng
