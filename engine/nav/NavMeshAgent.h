#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWorld.h"

namespace eng {

// Walks its object over the navigation meshes to a destination, along the corners of a path, sliding
// along walls rather than through them and turning toward where it goes at angularSpeed. Paths are
// found at once (pathPending is always false) and found again when the mesh under them changes.
class NavMeshAgent : public Component {
    ENGINE_COMPONENT(NavMeshAgent)

public:
    static void reflect(Reflector& r);
    ~NavMeshAgent() override;

    float speed = 3.5f;
    float angularSpeed = 120;  // degrees per second
    float acceleration = 8;
    float stoppingDistance = 0;
    float radius = 0.5f;
    float height = 2;
    float baseOffset = 0;  // from the mesh up to the object's position
    int areaMask = NavMesh::AllAreas;
    bool autoBraking = true;
    bool updatePosition = true;
    bool updateRotation = true;

    // False, with one warning until the agent is on a mesh again, when it is on none; false when
    // nothing near `target` can be reached.
    bool SetDestination(Vector3 target);
    bool CalculatePath(Vector3 target, NavMeshPath& path);
    bool SetPath(const NavMeshPath& path);
    void ResetPath();
    // Puts the agent on the mesh at the point nearest `position`; false (the agent stays) when there
    // is none near.
    bool Warp(Vector3 position);

    bool hasPath() const { return !path_.corners.empty(); }
    bool pathPending() const { return false; }
    float remainingDistance() const;
    Vector3 destination() const { return destination_; }
    Vector3 velocity() const { return velocity_; }
    Vector3 desiredVelocity() const { return desired_; }
    // Where the agent stands on the mesh (the object is baseOffset above it, when updatePosition).
    Vector3 nextPosition() const { return spot_.position; }
    bool isOnNavMesh();
    bool isStopped() const { return stopped_; }
    void setIsStopped(bool stopped) { stopped_ = stopped; }
    const NavMeshPath& path() const { return path_; }

    void OnEnable() override;
    void OnDisable() override;

    // One frame of walking; the world calls it.
    void step(float dt);

private:
    void refresh();
    bool attach(Vector3 feet);
    Vector3 feet() const;
    void place();
    void turn(float dt);

    std::weak_ptr<NavWorld> world_;
    NavMeshInstance* mesh_ = nullptr;  // checked against the world whenever its version moves
    NavSpot spot_;
    std::uint64_t seenVersion_ = 0;
    NavMeshPath path_;
    std::size_t corner_ = 0;  // the corner walked to
    Vector3 destination_;
    Vector3 velocity_;
    Vector3 desired_;
    Vector3 placedAt_;  // where it last put its object
    bool placed_ = false;
    bool stopped_ = false;
    bool warned_ = false;
};

}  // namespace eng
