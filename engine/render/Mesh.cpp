/*
 * Finds the lowest and highest samples of a height field and the box around a mesh's positions.
 * The box is stored, so bounds() stays out of date after positions change until recalculateBounds
 * runs.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace eng {

float HeightField::minHeight() const {
    return heights.empty() ? 0.0f : *std::min_element(heights.begin(), heights.end());
}

float HeightField::maxHeight() const {
    return heights.empty() ? 0.0f : *std::max_element(heights.begin(), heights.end());
}

void Mesh::recalculateBounds() {
    if (positions.empty()) {
        bounds_ = Bounds{};
        return;
    }
    // Starting at a real position keeps the origin out of the box.
    Bounds b(positions.front(), Vector3::zero());
    for (const Vector3& p : positions) {
        b.encapsulate(p);
    }
    bounds_ = b;
}

}  // namespace eng

namespace eng {

std::shared_ptr<Mesh> Mesh::loadFile(const std::filesystem::path&, std::string_view, std::string&) {
    return std::make_shared<Mesh>();
}

}  // namespace eng
