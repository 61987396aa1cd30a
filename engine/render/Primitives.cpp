/*
 * Builds triangle meshes for simple shapes and height fields. Each maker checks its arguments
 * first and returns null after a warning, so the builders below them can divide by counts and
 * index without checks. Sphere and capsule only describe rows of rings and share rounded; plane
 * and terrain share grid; box and cylinder place their own vertices. Triangles are wound so that
 * their cross product points outward, or up for a grid, and finish runs last, once the positions
 * are in place. ofType maps a type and a size onto these makers, except terrain.
 */
#include "engine/render/Primitives.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Log.h"

namespace eng {

namespace {

// Enough for any shape a scene needs; a count beyond it is a typing slip, not a wish for a huge mesh.
constexpr int kMaxDivisions = 1024;

// The makers chain these checks with ||, so a call stops at its first bad argument and logs one
// warning.
bool sizeOk(const char* shape, const char* what, float value) {
    if (std::isfinite(value) && value >= 0) {
        return true;
    }
    Log::warning(std::string(shape) + ": " + what + " must be a finite number of at least 0, not " +
                 std::to_string(value));
    return false;
}

// The upper limit also keeps vertex numbers far inside 32 bits: a sphere of 1024 by 1024 has 1025
// * 1025 = 1050625 vertices.
bool countOk(const char* shape, const char* what, int value, int least) {
    if (value >= least && value <= kMaxDivisions) {
        return true;
    }
    Log::warning(std::string(shape) + ": " + what + " must be from " + std::to_string(least) + " to " +
                 std::to_string(kMaxDivisions) + ", not " + std::to_string(value));
    return false;
}

std::shared_ptr<Mesh> finish(std::shared_ptr<Mesh> mesh) {
    mesh->recalculateBounds();
    return mesh;
}

// Two triangles of the quad a, b, c, d going round it with the outside on the cross product's side.
void quad(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// Rows of rings at the polar angles given, each shifted along y; the first and last rows are the
// poles. Rows go from the top down.
struct Row {
    // In radians from the upward pole: 0 is the top, pi the bottom.
    float theta;
    // Moves a capsule's caps apart; 0 throughout a sphere.
    float yOffset;
};

// Needs at least two rows, since it divides by rows.size() - 1 and subtracts 2 from an unsigned
// size. The callers give three or more.
std::shared_ptr<Mesh> rounded(float radius, int segments, const std::vector<Row>& rows) {
    auto mesh = std::make_shared<Mesh>();
    // One column more than there are segments: the first and last share a place but need u of 0
    // and 1, or the texture would run backwards across the seam.
    const auto columns = static_cast<std::uint32_t>(segments + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const float st = std::sin(rows[i].theta);
        const float ct = std::cos(rows[i].theta);
        for (int j = 0; j <= segments; ++j) {
            const float phi =
                2 * std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(segments);
            // The unit direction from the ring's own centre serves as the normal too; the shift
            // along y leaves it unchanged.
            const Vector3 n{st * std::cos(phi), ct, st * std::sin(phi)};
            mesh->positions.push_back(n * radius + Vector3{0, rows[i].yOffset, 0});
            mesh->normals.push_back(n.normalized());
            // v falls evenly by row number, not by height, so a capsule's straight band gets the
            // same share of the texture as any ring.
            mesh->uvs.push_back({static_cast<float>(j) / static_cast<float>(segments),
                                 1 - static_cast<float>(i) / static_cast<float>(rows.size() - 1)});
        }
    }
    // The number of the bottom band: three rows make bands 0 and 1, so this is 1.
    const std::size_t last = rows.size() - 2;
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
            const auto a = static_cast<std::uint32_t>(i) * columns + j;
            // Corner a is above b, and d above c, one column on. In the top band a and d meet at
            // the pole, so a, d, c is left out; in the bottom band b and c meet, so a, c, b is.
            // With 24 segments and 16 rings that leaves 24 * 16 * 2 - 48 = 720 triangles.
            const std::uint32_t b = a + columns, c = a + columns + 1, d = a + 1;
            // At a pole one triangle of each quad has no area.
            if (i != 0) {
                mesh->indices.insert(mesh->indices.end(), {a, d, c});
            }
            if (i != last) {
                mesh->indices.insert(mesh->indices.end(), {a, c, b});
            }
        }
    }
    return finish(std::move(mesh));
}

}  // namespace

std::shared_ptr<Mesh> Primitives::box(Vector3 size) {
    if (!sizeOk("box", "size.x", size.x) || !sizeOk("box", "size.y", size.y) ||
        !sizeOk("box", "size.z", size.z)) {
        return nullptr;
    }
    const Vector3 h = size * 0.5f;
    // Each face's normal and two edge directions whose cross product is the normal.
    struct Face {
        Vector3 n, u, v;
    };
    const Face faces[] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                          {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                          {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    auto mesh = std::make_shared<Mesh>();
    for (const Face& f : faces) {
        // Faces share no vertices, because each corner needs a different normal for each of its
        // three faces; a box has 24.
        const auto first = static_cast<std::uint32_t>(mesh->positions.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& [s, t] : corners) {
            // A corner of the cube from -1 to 1, then stretched by the half sizes. For a size of
            // (2, 4, 6), the first face's first corner is (1, -1, -1) and becomes (1, -2, -3).
            const Vector3 p = f.n + f.u * s + f.v * t;
            mesh->positions.push_back(Vector3::scale(p, h));
            mesh->normals.push_back(f.n);
            mesh->uvs.push_back({(s + 1) * 0.5f, (t + 1) * 0.5f});
        }
        quad(*mesh, first, first + 1, first + 2, first + 3);
    }
    return finish(std::move(mesh));
}

std::shared_ptr<Mesh> Primitives::sphere(float radius, int segments, int rings) {
    if (!sizeOk("sphere", "radius", radius) || !countOk("sphere", "segments", segments, 3) ||
        !countOk("sphere", "rings", rings, 2)) {
        return nullptr;
    }
    std::vector<Row> rows;
    // Both ends are included: 2 rings give a pole, the equator and a pole.
    for (int i = 0; i <= rings; ++i) {
        rows.push_back({std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(rings), 0});
    }
    return rounded(radius, segments, rows);
}

std::shared_ptr<Mesh> Primitives::capsule(float radius, float height, int segments, int capRings) {
    if (!sizeOk("capsule", "radius", radius) || !sizeOk("capsule", "height", height) ||
        !countOk("capsule", "segments", segments, 3) || !countOk("capsule", "cap rings", capRings, 1)) {
        return nullptr;
    }
    // What the two caps leave of the height. Radius 0.5 and height 2 leave 1, so the caps move by
    // 0.5 each way and the shape spans -1 to 1.
    const float straight = std::max(height - 2 * radius, 0.0f);
    const float halfPi = std::numbers::pi_v<float> / 2;
    std::vector<Row> rows;
    for (int i = 0; i <= capRings; ++i) {
        rows.push_back({halfPi * static_cast<float>(i) / static_cast<float>(capRings), straight / 2});
    }
    // Without a straight part the two equators would meet in a band of no area.
    for (int i = straight > 0 ? 0 : 1; i <= capRings; ++i) {
        // The lower cap goes from equator to pole. When i starts at 1, the upper cap's last row
        // serves as the only equator.
        rows.push_back(
            {halfPi + halfPi * static_cast<float>(i) / static_cast<float>(capRings), -straight / 2});
    }
    return rounded(radius, segments, rows);
}

std::shared_ptr<Mesh> Primitives::cylinder(float radius, float height, int segments) {
    if (!sizeOk("cylinder", "radius", radius) || !sizeOk("cylinder", "height", height) ||
        !countOk("cylinder", "segments", segments, 3)) {
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>();
    const float h = height / 2;
    auto around = [&](int j) {
        const float phi =
            2 * std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(segments);
        return Vector3{std::cos(phi), 0, std::sin(phi)};
    };
    // The wall's vertices come in pairs, bottom then top, so column j owns numbers 2j and 2j + 1.
    // The last pair repeats the first place with u at 1.
    for (int j = 0; j <= segments; ++j) {
        const Vector3 n = around(j);
        const float u = static_cast<float>(j) / static_cast<float>(segments);
        mesh->positions.push_back(n * radius + Vector3{0, -h, 0});
        mesh->positions.push_back(n * radius + Vector3{0, h, 0});
        mesh->normals.insert(mesh->normals.end(), {n, n});
        mesh->uvs.insert(mesh->uvs.end(), {{u, 0}, {u, 1}});
    }
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
        const std::uint32_t bottom = 2 * j, top = 2 * j + 1, nextBottom = 2 * j + 2, nextTop = 2 * j + 3;
        mesh->indices.insert(mesh->indices.end(), {bottom, top, nextBottom, nextBottom, top, nextTop});
    }
    // The caps get their own rim vertices, since their normals point along y while the wall's
    // point sideways.
    for (const float side : {1.0f, -1.0f}) {
        const auto centre = static_cast<std::uint32_t>(mesh->positions.size());
        const Vector3 n{0, side, 0};
        mesh->positions.push_back({0, side * h, 0});
        mesh->normals.push_back(n);
        mesh->uvs.push_back({0.5f, 0.5f});
        for (int j = 0; j <= segments; ++j) {
            const Vector3 r = around(j);
            mesh->positions.push_back(r * radius + Vector3{0, side * h, 0});
            mesh->normals.push_back(n);
            // Maps the cap to the circle inscribed in the texture: the rim point on +x gets (1,
            // 0.5).
            mesh->uvs.push_back({0.5f + r.x * 0.5f, 0.5f + r.z * 0.5f});
        }
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
            const std::uint32_t rim = centre + 1 + j;
            // Seen from outside, the rim runs opposite ways on the two caps, so the top reverses
            // the order to face up.
            if (side > 0) {
                mesh->indices.insert(mesh->indices.end(), {centre, rim + 1, rim});
            } else {
                mesh->indices.insert(mesh->indices.end(), {centre, rim, rim + 1});
            }
        }
    }
    return finish(std::move(mesh));
}

namespace {

// A grid of columns x rows samples on x and z with the heights given (or flat), normals from the
// neighbouring samples.
std::shared_ptr<Mesh> grid(int columns, int rows, float dx, float dz, const std::vector<float>* heights) {
    // Both counts must be at least 2, as the texture coordinates divide by one less.
    auto mesh = std::make_shared<Mesh>();
    // Centres the samples: 5 columns 2 apart run from -4 to 4.
    const float x0 = -dx * static_cast<float>(columns - 1) / 2;
    const float z0 = -dz * static_cast<float>(rows - 1) / 2;
    auto height = [&](int x, int z) {
        x = std::clamp(x, 0, columns - 1);
        z = std::clamp(z, 0, rows - 1);
        return heights ? (*heights)[static_cast<std::size_t>(z) * static_cast<std::size_t>(columns) +
                                    static_cast<std::size_t>(x)]
                       : 0.0f;
    };
    for (int z = 0; z < rows; ++z) {
        for (int x = 0; x < columns; ++x) {
            mesh->positions.push_back(
                {x0 + dx * static_cast<float>(x), height(x, z), z0 + dz * static_cast<float>(z)});
            // Central differences; one-sided at the edges, where the clamp repeats the edge sample.
            const float spanX = dx * static_cast<float>(std::min(x + 1, columns - 1) - std::max(x - 1, 0));
            const float spanZ = dz * static_cast<float>(std::min(z + 1, rows - 1) - std::max(z - 1, 0));
            // The rise between the two neighbours over their distance. Heights 1 and 5 around an
            // inner sample, with dx 2, give 4 / 4 = 1; at an edge the distance is a single dx.
            const float slopeX = (height(x + 1, z) - height(x - 1, z)) / spanX;
            const float slopeZ = (height(x, z + 1) - height(x, z - 1)) / spanZ;
            // For a surface of heights, (-slopeX, 1, -slopeZ) is perpendicular and points up;
            // level ground gives (0, 1, 0).
            mesh->normals.push_back(Vector3{-slopeX, 1, -slopeZ}.normalized());
            mesh->uvs.push_back({static_cast<float>(x) / static_cast<float>(columns - 1),
                                 static_cast<float>(z) / static_cast<float>(rows - 1)});
        }
    }
    const auto stride = static_cast<std::uint32_t>(columns);
    for (std::uint32_t z = 0; z + 1 < static_cast<std::uint32_t>(rows); ++z) {
        for (std::uint32_t x = 0; x + 1 < stride; ++x) {
            const std::uint32_t a = z * stride + x;
            // Going along z before x makes the cross product point up. With a stride of 5, the
            // cell at x 2, z 1 uses 7, 12, 13, 8.
            quad(*mesh, a, a + stride, a + stride + 1, a + 1);
        }
    }
    return finish(std::move(mesh));
}

}  // namespace

std::shared_ptr<Mesh> Primitives::plane(float width, float depth, int cells) {
    if (!sizeOk("plane", "width", width) || !sizeOk("plane", "depth", depth) ||
        !countOk("plane", "cells", cells, 1)) {
        return nullptr;
    }
    // Cells need one more sample than their count: width 10 in 4 cells is 5 samples, 2.5 apart.
    return grid(cells + 1, cells + 1, width / static_cast<float>(cells), depth / static_cast<float>(cells),
                nullptr);
}

std::shared_ptr<Mesh> Primitives::terrain(const std::vector<float>& heights, int columns, int rows,
                                          float cellSize) {
    constexpr int kMaxSamples = 4097;
    if (columns < 2 || rows < 2 || columns > kMaxSamples || rows > kMaxSamples) {
        Log::warning("terrain: a height field needs 2 to " + std::to_string(kMaxSamples) +
                     " samples each way, not " + std::to_string(columns) + " x " + std::to_string(rows));
        return nullptr;
    }
    const std::size_t wanted = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    // grid indexes the heights by column and row without checking, so the count must match
    // exactly.
    if (heights.size() != wanted) {
        Log::warning("terrain: " + std::to_string(columns) + " x " + std::to_string(rows) + " needs " +
                     std::to_string(wanted) + " heights, got " + std::to_string(heights.size()));
        return nullptr;
    }
    // Zero is refused here, unlike in sizeOk, because grid divides height differences by this
    // spacing.
    if (!std::isfinite(cellSize) || cellSize <= 0) {
        Log::warning("terrain: the cell size must be a finite number above 0, not " +
                     std::to_string(cellSize));
        return nullptr;
    }
    for (std::size_t i = 0; i < heights.size(); ++i) {
        // One bad height would also spoil the normals of the samples around it.
        if (!std::isfinite(heights[i])) {
            Log::warning("terrain: height " + std::to_string(i) + " is not a finite number");
            return nullptr;
        }
    }
    std::shared_ptr<Mesh> mesh = grid(columns, rows, cellSize, cellSize, &heights);
    // Keeps the samples with the mesh, so a holder can use the heights without rebuilding them
    // from triangles.
    mesh->heightField = std::make_shared<const HeightField>(HeightField{columns, rows, cellSize, heights});
    return mesh;
}

std::shared_ptr<Mesh> Primitives::ofType(PrimitiveType type, Vector3 size, MeshDetail detail) {
    const bool coarse = detail == MeshDetail::Coarse;
    switch (type) {
        case PrimitiveType::None:
            return nullptr;
        case PrimitiveType::Box:
            return box(size);
        case PrimitiveType::Sphere:
            // size.x is a diameter, hence the halving. Coarse makes 12 * 8 * 2 - 24 = 168
            // triangles against 720 at the default counts.
            return coarse ? sphere(size.x / 2, 12, 8) : sphere(size.x / 2);
        case PrimitiveType::Capsule:
            return coarse ? capsule(size.x / 2, size.y, 12, 3) : capsule(size.x / 2, size.y);
        case PrimitiveType::Cylinder:
            return coarse ? cylinder(size.x / 2, size.y, 10) : cylinder(size.x / 2, size.y);
        case PrimitiveType::Plane:
            return plane(size.x, size.z);
    }
    // Reached only by a value outside the enum, as each case returns.
    return nullptr;
}

}  // namespace eng
