#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {

// The samples a terrain mesh is made from: `columns` x `rows` heights, row after row with x
// fastest, `cellSize` apart, the grid centred on the origin. Colliders read them as a height field.
struct HeightField {
    int columns = 0;
    int rows = 0;
    float cellSize = 1;
    std::vector<float> heights;

    float minHeight() const;
    float maxHeight() const;
};

// Triangles in object space: one normal and one texture coordinate per position, three indices per
// triangle, each going round so that the cross product of (b - a) and (c - a) points outward.
// Colours per position are optional.
class Mesh : public Asset {
public:
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;
    // Set on terrain meshes: the height field the positions were made from.
    std::shared_ptr<const HeightField> heightField;

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    // The box around every position; recomputed by recalculateBounds after the positions change.
    const Bounds& bounds() const { return bounds_; }
    void recalculateBounds();

    // A mesh built by code goes by this name (its path's last part).
    void setName(std::string name) { setPath(std::move(name)); }
    // A mesh rebuilt in place says so, and back ends that keep a copy of its arrays take them again.
    void markChanged() { ++revision_; }
    std::uint64_t revision() const { return revision_; }

    // Mesh files are found by path; their triangles are read by the drawing back end that needs
    // them, so a loaded mesh is empty here.
    static std::vector<std::string> extensions() { return {".obj", ".mesh.xml"}; }
    static std::shared_ptr<Mesh> loadFile(const std::filesystem::path& file, std::string_view path,
                                          std::string& error);

private:
    Bounds bounds_;
    std::uint64_t revision_ = 0;
};

}  // namespace eng
