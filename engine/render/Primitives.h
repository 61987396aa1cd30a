#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

namespace eng {

// The shapes content can ask a mesh filter for without a mesh file.
enum class PrimitiveType { None, Box, Sphere, Capsule, Cylinder, Plane };
// How finely a round primitive is made: coarse is what a far object is drawn with.
enum class MeshDetail { Full, Coarse };

// Generated meshes, centred on the origin (a plane and a terrain lie on y = 0 and face up). A size
// that is negative or not finite, or a grid too small to make a triangle, is refused: a warning
// naming it and no mesh.
class Primitives {
public:
    // A box of the given edge lengths.
    static std::shared_ptr<Mesh> box(Vector3 size);
    // A sphere of `segments` slices around and `rings` bands from pole to pole.
    static std::shared_ptr<Mesh> sphere(float radius, int segments = 24, int rings = 16);
    // Total height, caps included; a height below two radii is a sphere.
    static std::shared_ptr<Mesh> capsule(float radius, float height, int segments = 24, int capRings = 8);
    static std::shared_ptr<Mesh> cylinder(float radius, float height, int segments = 24);
    // `width` along x, `depth` along z, split into `cells` squares each way.
    static std::shared_ptr<Mesh> plane(float width, float depth, int cells = 1);
    // A height field of `columns` x `rows` samples (row after row, x fastest), `cellSize` apart; the
    // first sample is at the origin's corner so the whole field is centred.
    static std::shared_ptr<Mesh> terrain(const std::vector<float>& heights, int columns, int rows,
                                         float cellSize);

    // The mesh of a primitive type with the size fields a mesh filter keeps: a box takes `size`
    // whole; a sphere takes size.x as its diameter; a capsule and a cylinder size.x as diameter and
    // size.y as height; a plane size.x by size.z. Null for None. Coarse rounds with about a quarter
    // of the triangles; a box and a plane are the same at both details.
    static std::shared_ptr<Mesh> ofType(PrimitiveType type, Vector3 size,
                                        MeshDetail detail = MeshDetail::Full);
};

template <>
struct EnumNames<PrimitiveType> {
    static constexpr std::pair<std::string_view, PrimitiveType> entries[] = {
        {"None", PrimitiveType::None},         {"Box", PrimitiveType::Box},
        {"Sphere", PrimitiveType::Sphere},     {"Capsule", PrimitiveType::Capsule},
        {"Cylinder", PrimitiveType::Cylinder}, {"Plane", PrimitiveType::Plane}};
};

}  // namespace eng
