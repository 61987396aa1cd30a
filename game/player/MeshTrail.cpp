/*
 * Records where the object has been as a list of upright sections and turns them into a strip mesh
 * each frame. LateUpdate drops expired sections from the back, adds a new one at the front when
 * the object has moved far enough, then calls rebuild. init must have made the mesh before rebuild
 * uses it.
 */
#include "game/player/MeshTrail.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathFields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

ENGINE_REGISTER_COMPONENT(MeshTrail, eng::Component)

void MeshTrail::reflect(eng::Reflector& r) {
    r.field("height", &MeshTrail::height)
        .field("time", &MeshTrail::time)
        .field("alwaysUp", &MeshTrail::alwaysUp)
        .field("minDistance", &MeshTrail::minDistance)
        .field("startColor", &MeshTrail::startColor)
        .field("endColor", &MeshTrail::endColor);
}

void MeshTrail::init() {
    if (isInit) {
        return;
    }
    mesh = std::make_shared<eng::Mesh>();
    mesh->setName("TrailMesh");
    if (auto* filter = GetComponent<eng::MeshFilter>()) {
        filter->setMesh(mesh);
    }
    isInit = true;
}

void MeshTrail::Start() {
    init();
}

void MeshTrail::OnDisable() {
    sections.clear();
    // The object may be disabled before init has run, when there is no mesh to empty.
    if (mesh) {
        rebuild();
    }
}

void MeshTrail::LateUpdate() {
    init();
    const eng::Transform* t = transform();
    const eng::Vector3 p = t->position() - eng::Vector3::up() * (height * 0.5f);
    const float now = eng::Time::time();
    // Times fall from front to back, so the loop can stop at the first section still young enough.
    // With time 2, a section made at 3 goes once the clock passes 5.
    while (!sections.empty() && now > sections.back().time + time) {
        sections.pop_back();
    }
    if (sections.empty() || (sections.front().point - p).sqrMagnitude() > minDistance * minDistance) {
        sections.push_front({p, alwaysUp ? eng::Vector3::up() : t->up(), now});
    }
    // Needed even when no section changed: vertices are stored relative to the object, so its
    // movement would drag an old mesh along.
    rebuild();
}

void MeshTrail::rebuild() {
    eng::Mesh& m = *mesh;
    m.positions.clear();
    m.normals.clear();
    m.uvs.clear();
    m.colors.clear();
    m.indices.clear();
    const std::size_t n = sections.size();
    if (n >= 2) {
        const eng::Transform* t = transform();
        for (std::size_t i = 0; i < n; ++i) {
            const MeshTrailSection& s = sections[i];
            // Runs from 0 at the newest section towards the oldest without reaching 1: four
            // sections give 0, 0.25, 0.5 and 0.75.
            const float u = static_cast<float>(i) / static_cast<float>(n);
            m.positions.push_back(t->InverseTransformPoint(s.point));
            m.positions.push_back(t->InverseTransformPoint(s.point + s.upDir * height));
            m.uvs.push_back({u, 0});
            m.uvs.push_back({u, 1});
            // The colours blend from the bottom edge to the top edge, not with age.
            m.colors.push_back(startColor);
            m.colors.push_back(endColor);
        }
        for (std::uint32_t i = 0; i + 1 < n; ++i) {
            // Each section owns two vertices, bottom then top. For i = 1 the triangles are 2, 3, 4
            // and 4, 3, 5, joining sections 1 and 2.
            const std::uint32_t a = 2 * i;
            m.indices.insert(m.indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
        }
    }
    m.recalculateBounds();
    m.markChanged();
}
