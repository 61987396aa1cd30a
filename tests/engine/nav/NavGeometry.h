#pragma once

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/nav/NavBuild.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "tests/support/HeadlessFixture.h"

namespace navtest {

// A box's twelve triangles, each turned to face out.
inline void addBox(eng::NavBuildSource& source, eng::Vector3 center, eng::Vector3 half, int area = 0) {
    using eng::Vector3;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            const Vector3 e[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
            const Vector3 n = e[axis] * sign;
            const Vector3 u = e[(axis + 1) % 3];
            const Vector3 v = e[(axis + 2) % 3];
            auto corner = [&](float a, float b) {
                const Vector3 local = n + u * a + v * b;
                return center + Vector3::scale(local, half);
            };
            auto add = [&](Vector3 a, Vector3 b, Vector3 c) {
                if (Vector3::dot(Vector3::cross(b - a, c - a), n) < 0) {
                    std::swap(b, c);
                }
                source.addTriangle(a, b, c, area);
            };
            add(corner(-1, -1), corner(1, -1), corner(1, 1));
            add(corner(-1, -1), corner(1, 1), corner(-1, 1));
        }
    }
}

// A 20 x 20 m floor, its top at y = 0, centred on the origin; with `wall`, a wall across x = 0 from
// z = -10 to z = 6, so that paths from x < 0 to x > 0 go round its end near z = 8.
inline eng::NavBuildSource floor(bool wall) {
    eng::NavBuildSource source;
    addBox(source, {0, -0.5f, 0}, {10, 0.5f, 10});
    if (wall) {
        addBox(source, {0, 1.5f, -2}, {0.5f, 1.5f, 8});
    }
    return source;
}

// A surface on a root object of the active scene, built from `source` before its first frame.
inline eng::NavMeshSurface* surface(eng::NavBuildSource source, const char* name = "Island") {
    auto* s = eng::GameObject::Create(name)->AddComponent<eng::NavMeshSurface>();
    s->buildFromSource(std::move(source));
    return s;
}

inline float pathLength(const eng::NavMeshPath& path) {
    float sum = 0;
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        sum += eng::Vector3::distance(path.corners[i - 1], path.corners[i]);
    }
    return sum;
}

}  // namespace navtest
