#pragma once

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

namespace eng {

// A box of `size` edge lengths around the centre.
class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    static void reflect(Reflector& r);
    Vector3 size = Vector3::one();
    void appendWorldTriangles(std::vector<Vector3>& out) const override;

protected:
    std::string refusal() const override;
    std::vector<float> shapeKey(Vector3 scale) const override;
    std::unique_ptr<detail::BuiltShape> buildShape(Vector3 scale) const override;
};

// A ball; a non-uniform scale takes its largest axis.
class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    static void reflect(Reflector& r);
    float radius = 0.5f;
    void appendWorldTriangles(std::vector<Vector3>& out) const override;

protected:
    std::string refusal() const override;
    std::vector<float> shapeKey(Vector3 scale) const override;
    std::unique_ptr<detail::BuiltShape> buildShape(Vector3 scale) const override;
};

// A capsule of total `height` (caps included) along axis `direction` (0, 1, 2 = x, y, z).
class CapsuleCollider : public Collider {
    ENGINE_COMPONENT(CapsuleCollider)
public:
    static void reflect(Reflector& r);
    float radius = 0.5f;
    float height = 2;
    int direction = 1;
    void appendWorldTriangles(std::vector<Vector3>& out) const override;

protected:
    std::string refusal() const override;
    std::vector<float> shapeKey(Vector3 scale) const override;
    std::unique_ptr<detail::BuiltShape> buildShape(Vector3 scale) const override;
};

// The triangles of a mesh: the object's MeshFilter mesh unless one is set by code. `convex` makes
// it the hull of the mesh's points, which a moving body needs.
class MeshCollider : public Collider {
    ENGINE_COMPONENT(MeshCollider)
public:
    static void reflect(Reflector& r);
    bool convex = false;
    void setMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }
    std::shared_ptr<const Mesh> mesh() const;
    void appendWorldTriangles(std::vector<Vector3>& out) const override;

protected:
    std::string refusal() const override;
    std::vector<float> shapeKey(Vector3 scale) const override;
    std::unique_ptr<detail::BuiltShape> buildShape(Vector3 scale) const override;

private:
    std::shared_ptr<const Mesh> mesh_;
};

// A height field: the one a terrain mesh of the object's MeshFilter was made from, unless heights
// are set by code. Laid out as the terrain mesh is, centred on the object.
class TerrainCollider : public Collider {
    ENGINE_COMPONENT(TerrainCollider)
public:
    static void reflect(Reflector& r);
    // False (and a warning) when the samples cannot make a height field.
    bool setHeights(std::vector<float> heights, int columns, int rows, float cellSize);
    std::shared_ptr<const HeightField> heightField() const;
    void appendWorldTriangles(std::vector<Vector3>& out) const override;

protected:
    std::string refusal() const override;
    std::vector<float> shapeKey(Vector3 scale) const override;
    std::unique_ptr<detail::BuiltShape> buildShape(Vector3 scale) const override;

private:
    std::shared_ptr<const HeightField> own_;
};

}  // namespace eng
