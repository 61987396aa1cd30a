/*
 * Builds a terrain mesh from a picture once, in Awake. The picture's path is resolved, its pixels
 * become a row-by-row grid of heights, and the mesh made from that grid is handed to the
 * MeshFilter on the same object. Each step that fails logs a warning and leaves the filter's mesh
 * as it was.
 */
#include "engine/render/HeightMap.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Picture.h"
#include "engine/render/Primitives.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(HeightMap, Component)

void HeightMap::reflect(Reflector& r) {
    r.field("picture", &HeightMap::picture)
        .field("cellSize", &HeightMap::cellSize)
        .field("minHeight", &HeightMap::minHeight)
        .field("maxHeight", &HeightMap::maxHeight);
}

void HeightMap::Awake() {
    const std::string where = "HeightMap on " + detail::objectPath(gameObject());
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter) {
        Log::warning(where + ": the object has no MeshFilter; no terrain is made");
        return;
    }
    std::string error;
    std::optional<Picture> grey;
    // Resolving and reading share `error`, so the one check below reports whichever of the two
    // failed.
    if (auto file = Resources::resolve(picture, Picture::extensions(), error)) {
        grey = Picture::readFile(*file, error);
    }
    if (!grey) {
        Log::warning(where + ": picture \"" + picture + "\": " + error + "; no terrain is made");
        return;
    }
    const int columns = grey->width();
    const int rows = grey->height();
    std::vector<float> heights(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    // Heights from 10 to 60 give a span of 50, so a red of 51 is level 0.2 and height 20.
    const float span = maxHeight - minHeight;
    for (int row = 0; row < rows; ++row) {
        // The picture's rows are read bottom up: with 4 rows, grid row 0 takes picture row 3.
        for (int x = 0; x < columns; ++x) {
            // Red is the top byte of the packed pixel.
            const float level = static_cast<float>(grey->rgba(x, rows - 1 - row) >> 24) / 255.0f;
            heights[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                    static_cast<std::size_t>(x)] = minHeight + level * span;
        }
    }
    if (auto mesh = Primitives::terrain(heights, columns, rows, cellSize)) {
        filter->setMesh(std::move(mesh));
    } else {
        Log::warning(where + ": picture \"" + picture + "\" makes no terrain");
    }
}

}  // namespace eng
